#include "platform/keyed_tree.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The keys a key-carrying signal of the tree was sent with, in order.
template <typename Signal>
std::shared_ptr<QStringList> keysSent(KeyedTree &tree, Signal signal)
{
    auto sent = std::make_shared<QStringList>();
    QObject::connect(&tree, signal, [sent](const QString &key) { sent->append(key); });
    return sent;
}

// R > I1 > (M1 > S1, M2), I2
class KeyedTreeFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(tree.add({}, "R", "Plants", 1), KeyedTreeAdd::Added);
        ASSERT_EQ(tree.add("R", "I1", "Plant one", 3), KeyedTreeAdd::Added);
        ASSERT_EQ(tree.add("I1", "M1", "Pump", 4), KeyedTreeAdd::Added);
        ASSERT_EQ(tree.add("M1", "S1", "1A", 5), KeyedTreeAdd::Added);
        ASSERT_EQ(tree.add("I1", "M2", "Fan", 4), KeyedTreeAdd::Added);
        ASSERT_EQ(tree.add("R", "I2", "Plant two", 3), KeyedTreeAdd::Added);
    }
    KeyedTree tree;
};

} // namespace

TEST_F(KeyedTreeFixture, KeepsChildrenInAddOrderAndTheCollectionInAddOrder)
{
    EXPECT_EQ(tree.children("R"), QStringList({"I1", "I2"}));
    EXPECT_EQ(tree.children("I1"), QStringList({"M1", "M2"}));
    EXPECT_EQ(tree.keys(), QStringList({"R", "I1", "M1", "S1", "M2", "I2"}));
    EXPECT_EQ(tree.topLevelKeys(), QStringList({"R"}));
    const KeyedTreeNode *pump = tree.find("M1");
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(pump->text, "Pump");
    EXPECT_EQ(pump->image, 4);
    EXPECT_EQ(pump->parentKey, "I1");
    EXPECT_EQ(tree.find("X9"), nullptr);
}

TEST_F(KeyedTreeFixture, RefusesABadAddAndChangesNothing)
{
    struct Case {
        const char *parent;
        const char *key;
        KeyedTreeAdd expected;
    };
    const Case cases[] = {
        {"M9", "S9", KeyedTreeAdd::MissingParent},
        {"M2", "S1", KeyedTreeAdd::DuplicateKey},
        {"", "R", KeyedTreeAdd::DuplicateKey},
        {"M2", "", KeyedTreeAdd::EmptyKey},
    };
    const auto added = keysSent(tree, &KeyedTree::nodeAdded);
    for (const Case &c : cases) {
        EXPECT_EQ(tree.add(c.parent, c.key, "x", 6), c.expected) << c.parent << "/" << c.key;
        EXPECT_FALSE(describe(c.expected).isEmpty());
    }
    EXPECT_TRUE(added->isEmpty());
    EXPECT_EQ(tree.count(), 6);
    EXPECT_EQ(tree.childCount("M2"), 0);
    EXPECT_EQ(tree.find("S1")->parentKey, "M1");
    EXPECT_EQ(tree.find("S1")->text, "1A");
}

TEST_F(KeyedTreeFixture, RemovingANodeTakesItsSubtreeAndFreesTheKeys)
{
    const auto removed = keysSent(tree, &KeyedTree::nodeRemoved);
    EXPECT_TRUE(tree.remove("M1"));
    EXPECT_EQ(*removed, QStringList({"M1"}));
    EXPECT_FALSE(tree.contains("M1"));
    EXPECT_FALSE(tree.contains("S1"));
    EXPECT_EQ(tree.children("I1"), QStringList({"M2"}));
    EXPECT_EQ(tree.keys(), QStringList({"R", "I1", "M2", "I2"}));
    EXPECT_FALSE(tree.remove("M1"));

    // A removed key may be used again, and the node then goes last.
    EXPECT_EQ(tree.add("I1", "M1", "Pump", 4), KeyedTreeAdd::Added);
    EXPECT_EQ(tree.children("I1"), QStringList({"M2", "M1"}));
}

TEST_F(KeyedTreeFixture, RemoveChildrenKeepsTheNode)
{
    tree.removeChildren("I1");
    EXPECT_TRUE(tree.contains("I1"));
    EXPECT_EQ(tree.childCount("I1"), 0);
    EXPECT_EQ(tree.count(), 3);
}

TEST_F(KeyedTreeFixture, SelectionFollowsRemovalOfTheSelectedSubtree)
{
    EXPECT_TRUE(tree.select("S1"));
    EXPECT_EQ(tree.selectedKey(), "S1");
    EXPECT_FALSE(tree.select("nope"));
    EXPECT_EQ(tree.selectedKey(), "S1");

    const auto selection = keysSent(tree, &KeyedTree::selectionChanged);
    tree.remove("I2");   // not above the selection
    EXPECT_EQ(tree.selectedKey(), "S1");
    tree.remove("I1");   // above it
    EXPECT_EQ(tree.selectedKey(), "");
    EXPECT_EQ(*selection, QStringList({""}));
}

TEST_F(KeyedTreeFixture, SelectedChildCountCountsTheSelectedNodesChildren)
{
    EXPECT_EQ(tree.selectedChildCount(), 0);
    tree.select("I1");
    EXPECT_EQ(tree.selectedChildCount(), 2);
    tree.select("M2");
    EXPECT_EQ(tree.selectedChildCount(), 0);
}

TEST_F(KeyedTreeFixture, FullPathJoinsTheTextsFromTheTop)
{
    EXPECT_EQ(tree.fullPath("S1"), "Plants\\Plant one\\Pump\\1A");
    EXPECT_EQ(tree.fullPath("R"), "Plants");
    EXPECT_EQ(tree.fullPath("nope"), "");
}

TEST_F(KeyedTreeFixture, EnsureVisibleExpandsEveryAncestorOnly)
{
    QStringList expanded;
    QObject::connect(&tree, &KeyedTree::expandedChanged,
                     [&expanded](const QString &key, bool) { expanded.append(key); });
    EXPECT_TRUE(tree.ensureVisible("S1"));
    EXPECT_TRUE(tree.find("M1")->expanded);
    EXPECT_TRUE(tree.find("I1")->expanded);
    EXPECT_TRUE(tree.find("R")->expanded);
    EXPECT_FALSE(tree.find("S1")->expanded);
    EXPECT_FALSE(tree.find("M2")->expanded);
    EXPECT_EQ(expanded, QStringList({"M1", "I1", "R"}));
}

TEST_F(KeyedTreeFixture, ChangesReportOnlyRealChanges)
{
    const auto changed = keysSent(tree, &KeyedTree::nodeChanged);
    EXPECT_TRUE(tree.setImage("M1", 44));
    EXPECT_TRUE(tree.setImage("M1", 44));
    EXPECT_TRUE(tree.setText("M1", "Pump 2"));
    EXPECT_FALSE(tree.setImage("nope", 1));
    EXPECT_TRUE(tree.setTag("M1", 17));
    EXPECT_EQ(*changed, QStringList({"M1", "M1"}));
    EXPECT_EQ(tree.find("M1")->image, 44);
    EXPECT_EQ(tree.find("M1")->tag.toInt(), 17);
}

TEST_F(KeyedTreeFixture, ClearEmptiesEverything)
{
    tree.select("M1");
    int cleared = 0;
    QObject::connect(&tree, &KeyedTree::cleared, [&cleared] { ++cleared; });
    tree.clear();
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(tree.count(), 0);
    EXPECT_TRUE(tree.selectedKey().isEmpty());
    EXPECT_EQ(tree.add("M1", "S1", "x"), KeyedTreeAdd::MissingParent);
    EXPECT_EQ(tree.add({}, "R", "again"), KeyedTreeAdd::Added);
}
