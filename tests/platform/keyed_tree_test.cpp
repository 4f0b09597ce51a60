/*
 * Exercises KeyedTree, a store of nodes found by unique key, where each node has a parent key,
 * text, image number and tag. add and insert report a KeyedTreeAdd result, and handles from node()
 * keep pointing at their node. The tree sends signals for additions, removals, changes, selection,
 * expansion and wrapped rows, and it exposes a QAbstractItemModel with a selection model that
 * views bind to. Most tests start from the six-node fixture below. keysSent records the keys that
 * one signal carries, so a test can check which signals fired and in what order.
 */
#include "platform/views/keyed_tree.h"
#include "support/qstring_printer.h"

#include <QIcon>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// The keys a key-carrying signal of the tree was sent with, in order.
template <typename Signal>
std::shared_ptr<QStringList> keysSent(KeyedTree &tree, Signal signal)
{
    // Shared, so the list lives on inside the connected lambda after this function returns, and
    // the test reads it through the returned pointer.
    auto sent = std::make_shared<QStringList>();
    QObject::connect(&tree, signal, [sent](const QString &key) { sent->append(key); });
    return sent;
}

// R > I1 > (M1 > S1, M2), I2
class KeyedTreeFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // Each add is asserted so a broken add fails here rather than in a later expectation; the
        // last argument is the image number that image() reads back.
        ASSERT_EQ(tree.add({}, "R", "Plants", 1), KeyedTreeAdd::Added);
        ASSERT_EQ(tree.add("R", "I1", "Plant one", 3), KeyedTreeAdd::Added);
        ASSERT_EQ(tree.add("I1", "M1", "Pump", 4), KeyedTreeAdd::Added);
        ASSERT_EQ(tree.add("M1", "S1", "1A", 5), KeyedTreeAdd::Added);
        ASSERT_EQ(tree.add("I1", "M2", "Fan", 4), KeyedTreeAdd::Added);
        ASSERT_EQ(tree.add("R", "I2", "Plant two", 3), KeyedTreeAdd::Added);
    }
    // gtest builds the fixture anew for every test, so no test sees another's changes.
    KeyedTree tree;
};

} // namespace

TEST_F(KeyedTreeFixture, KeepsChildrenInAddOrderAndTheCollectionInAddOrder)
{
    EXPECT_EQ(tree.children("R"), QStringList({"I1", "I2"}));
    EXPECT_EQ(tree.children("I1"), QStringList({"M1", "M2"}));
    // keys() is in add order across the whole tree, not per parent: I2 is last because it was
    // added last, after M2 under I1.
    EXPECT_EQ(tree.keys(), QStringList({"R", "I1", "M1", "S1", "M2", "I2"}));
    EXPECT_EQ(tree.topLevelKeys(), QStringList({"R"}));
    const KeyedTreeNode pump = tree.node("M1");
    ASSERT_TRUE(pump);
    EXPECT_EQ(pump.key(), "M1");
    EXPECT_EQ(pump.text(), "Pump");
    EXPECT_EQ(pump.image(), 4);
    EXPECT_EQ(pump.parentKey(), "I1");
    EXPECT_EQ(pump.childCount(), 1);
    // An unknown key gives a handle that tests false and reads empty text instead of failing.
    EXPECT_FALSE(tree.node("X9"));
    EXPECT_EQ(tree.node("X9").text(), "");
}

TEST_F(KeyedTreeFixture, InsertPlacesANodeAmongItsSiblings)
{
    // Position 1 puts M3 between M1 and M2; a position past the end (7) or a negative one (-1)
    // appends, like position 2.
    const struct {
        int position;
        QStringList children;
    } cases[] = {
        {0, {"M3", "M1", "M2"}},
        {1, {"M1", "M3", "M2"}},
        {2, {"M1", "M2", "M3"}},
        {7, {"M1", "M2", "M3"}},
        {-1, {"M1", "M2", "M3"}},
    };
    for (const auto &c : cases) {
        // Each case builds its own tree, so every position starts from the same two children.
        KeyedTree placed;
        placed.add({}, "I1", "Plant");
        placed.add("I1", "M1", "Pump");
        placed.add("I1", "M2", "Fan");
        EXPECT_EQ(placed.insert("I1", c.position, "M3", "Mixer", 4), KeyedTreeAdd::Added);
        EXPECT_EQ(placed.children("I1"), c.children) << c.position;
        EXPECT_EQ(placed.node("M3").image(), 4);
        // insert sets only the sibling order; in the collection M3 is still last because it was
        // added last.
        EXPECT_EQ(placed.keys().last(), QStringLiteral("M3")) << "the collection is in add order";
    }
    // Failed inserts on the fixture tree leave I1's children as they were.
    EXPECT_EQ(tree.insert("I1", 0, "M1", "Again"), KeyedTreeAdd::DuplicateKey);
    EXPECT_EQ(tree.insert("I9", 0, "M9", "Lost"), KeyedTreeAdd::MissingParent);
    EXPECT_EQ(tree.children("I1"), QStringList({"M1", "M2"}));
}

TEST_F(KeyedTreeFixture, RefusesABadAddAndChangesNothing)
{
    struct Case {
        const char *parent;
        const char *key;
        KeyedTreeAdd expected;
    };
    // Keys are unique across the whole tree, not per parent. S1 clashes under M2 because M1
    // already has an S1, and an empty parent means the top level, where R already exists.
    const Case cases[] = {
        {"M9", "S9", KeyedTreeAdd::MissingParent},
        {"M2", "S1", KeyedTreeAdd::DuplicateKey},
        {"", "R", KeyedTreeAdd::DuplicateKey},
        {"M2", "", KeyedTreeAdd::EmptyKey},
    };
    // No refused add may send nodeAdded.
    const auto added = keysSent(tree, &KeyedTree::nodeAdded);
    for (const Case &c : cases) {
        EXPECT_EQ(tree.add(c.parent, c.key, "x", 6), c.expected) << c.parent << "/" << c.key;
        // describe gives a message for each failure result.
        EXPECT_FALSE(describe(c.expected).isEmpty());
    }
    EXPECT_TRUE(added->isEmpty());
    // Still the fixture's six nodes, with S1 untouched under M1.
    EXPECT_EQ(tree.count(), 6);
    EXPECT_EQ(tree.childCount("M2"), 0);
    EXPECT_EQ(tree.node("S1").parentKey(), "M1");
    EXPECT_EQ(tree.node("S1").text(), "1A");
}

TEST_F(KeyedTreeFixture, RemovingANodeTakesItsSubtreeAndFreesTheKeys)
{
    const auto removed = keysSent(tree, &KeyedTree::nodeRemoved);
    // nodeRemoved carries only M1, although S1 goes with it.
    EXPECT_TRUE(tree.remove("M1"));
    EXPECT_EQ(*removed, QStringList({"M1"}));
    EXPECT_FALSE(tree.contains("M1"));
    EXPECT_FALSE(tree.contains("S1"));
    EXPECT_EQ(tree.children("I1"), QStringList({"M2"}));
    EXPECT_EQ(tree.keys(), QStringList({"R", "I1", "M2", "I2"}));
    // A second removal of the same key finds nothing and returns false.
    EXPECT_FALSE(tree.remove("M1"));

    // A removed key may be used again, and the node then goes last.
    EXPECT_EQ(tree.add("I1", "M1", "Pump", 4), KeyedTreeAdd::Added);
    // A new child goes after its existing siblings, so the re-added M1 follows M2.
    EXPECT_EQ(tree.children("I1"), QStringList({"M2", "M1"}));
}

TEST_F(KeyedTreeFixture, RemoveChildrenKeepsTheNode)
{
    // M1, S1 and M2 go, which leaves R, I1 and I2: a count of 3.
    tree.removeChildren("I1");
    EXPECT_TRUE(tree.contains("I1"));
    EXPECT_EQ(tree.childCount("I1"), 0);
    EXPECT_EQ(tree.count(), 3);
}

TEST_F(KeyedTreeFixture, SelectionFollowsRemovalOfTheSelectedSubtree)
{
    EXPECT_TRUE(tree.select("S1"));
    EXPECT_EQ(tree.selectedKey(), "S1");
    // A failed select keeps the old selection.
    EXPECT_FALSE(tree.select("nope"));
    EXPECT_EQ(tree.selectedKey(), "S1");

    // Recording starts after the first select, so only the change that removal causes is seen.
    const auto selection = keysSent(tree, &KeyedTree::selectionChanged);
    tree.remove("I2");   // not above the selection
    EXPECT_EQ(tree.selectedKey(), "S1");
    // Removing I1 takes S1 with it, so the selection clears, and selectionChanged fires once with
    // an empty key.
    tree.remove("I1");   // above it
    EXPECT_EQ(tree.selectedKey(), "");
    EXPECT_EQ(*selection, QStringList({""}));
}

TEST_F(KeyedTreeFixture, SelectedChildCountCountsTheSelectedNodesChildren)
{
    // With nothing selected the count is 0; I1 then has M1 and M2, and M2 has none.
    EXPECT_EQ(tree.selectedChildCount(), 0);
    tree.select("I1");
    EXPECT_EQ(tree.selectedChildCount(), 2);
    tree.select("M2");
    EXPECT_EQ(tree.selectedChildCount(), 0);
}

TEST_F(KeyedTreeFixture, FullPathJoinsTheTextsFromTheTop)
{
    // Texts, not keys, are joined with backslashes from the top node down; an unknown key gives an
    // empty path.
    EXPECT_EQ(tree.fullPath("S1"), "Plants\\Plant one\\Pump\\1A");
    EXPECT_EQ(tree.fullPath("R"), "Plants");
    EXPECT_EQ(tree.fullPath("nope"), "");
}

TEST_F(KeyedTreeFixture, EnsureVisibleExpandsEveryAncestorOnly)
{
    QStringList expanded;
    QObject::connect(&tree, &KeyedTree::expandedChanged,
                     [&expanded](const QString &key, bool) { expanded.append(key); });
    // The node itself and nodes off its path (S1, M2) stay collapsed.
    EXPECT_TRUE(tree.ensureVisible("S1"));
    EXPECT_TRUE(tree.node("M1").expanded());
    EXPECT_TRUE(tree.node("I1").expanded());
    EXPECT_TRUE(tree.node("R").expanded());
    EXPECT_FALSE(tree.node("S1").expanded());
    EXPECT_FALSE(tree.node("M2").expanded());
    // expandedChanged fires for each ancestor from the nearest upward, only for nodes it actually
    // expands.
    EXPECT_EQ(expanded, QStringList({"M1", "I1", "R"}));
}

TEST_F(KeyedTreeFixture, ChangesReportOnlyRealChanges)
{
    const auto changed = keysSent(tree, &KeyedTree::nodeChanged);
    // setImage returns true both times, but the second sets the same 44, so nodeChanged fires only
    // for the first.
    EXPECT_TRUE(tree.setImage("M1", 44));
    EXPECT_TRUE(tree.setImage("M1", 44));
    EXPECT_TRUE(tree.setText("M1", "Pump 2"));
    EXPECT_FALSE(tree.setImage("nope", 1));
    // setTag returns true without sending nodeChanged, which leaves two M1 entries: the first
    // setImage and the setText.
    EXPECT_TRUE(tree.setTag("M1", 17));
    EXPECT_EQ(*changed, QStringList({"M1", "M1"}));
    EXPECT_EQ(tree.node("M1").image(), 44);
    EXPECT_EQ(tree.node("M1").tag().toInt(), 17);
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
    // After clear the old keys are gone, so M1 is no longer a parent, while a top-level add works
    // again.
    EXPECT_EQ(tree.add("M1", "S1", "x"), KeyedTreeAdd::MissingParent);
    EXPECT_EQ(tree.add({}, "R", "again"), KeyedTreeAdd::Added);
}

// Handles stay on their node while many others come and go: the node store never hands out
// memory that a later add may move.
TEST_F(KeyedTreeFixture, AHandleFollowsItsNodeWhileOthersAreAddedAndRemoved)
{
    const KeyedTreeNode pump = tree.node("M1");
    const KeyedTreeNode fan = tree.node("M2");
    const KeyedTreeNode plantTwo = tree.node("I2");
    // Adds S100 to S599 under M1. The loop below removes the even ones from S100 to S598, which
    // leaves 250 odd ones plus S1: 251 children.
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(tree.add("M1", "S" + QString::number(100 + i), "point", 5),
                  KeyedTreeAdd::Added);
    tree.remove("I2");
    tree.setText("M1", "Big pump");
    for (int i = 0; i < 250; ++i)
        tree.remove("S" + QString::number(100 + 2 * i));

    EXPECT_EQ(pump.key(), "M1");
    EXPECT_EQ(pump.text(), "Big pump");
    EXPECT_EQ(pump.childCount(), 251);
    EXPECT_EQ(fan.text(), "Fan");
    EXPECT_EQ(fan.parent().text(), "Plant one");
    // The handle of I2, removed above, tests false and reads empty text.
    EXPECT_FALSE(plantTwo) << "the handle of a removed node reads as gone";
    EXPECT_EQ(plantTwo.text(), "");

    tree.clear();
    // clear leaves every handle taken earlier reading as gone.
    EXPECT_FALSE(pump);
    EXPECT_FALSE(fan);
}

TEST_F(KeyedTreeFixture, ANodeWithPendingChildrenShowsThatItOpens)
{
    const QAbstractItemModel *model = tree.model();
    const QModelIndex fan = tree.indexOf("M2");
    EXPECT_FALSE(model->hasChildren(fan));
    // Pending makes the model report children while rowCount is 0, so a view can offer an expander
    // before loading.
    EXPECT_TRUE(tree.setChildrenPending("M2", true));
    EXPECT_TRUE(model->hasChildren(fan)) << "before its children are loaded";
    EXPECT_EQ(model->rowCount(fan), 0);
    EXPECT_TRUE(tree.node("M2").childrenPending());

    tree.add("M2", "S2", "2A", 5);
    tree.setChildrenPending("M2", false);
    EXPECT_TRUE(model->hasChildren(fan));
    // Once pending is off, hasChildren follows the real rows: true with S2, false once S2 is
    // removed.
    tree.remove("S2");
    EXPECT_FALSE(model->hasChildren(fan)) << "loaded, and none there";
    EXPECT_FALSE(tree.setChildrenPending("nope", true));
}

TEST_F(KeyedTreeFixture, TheNodesAddedSinceAMarkAreThoseStillThere)
{
    // addMark returns a counter; keysAddedSince lists the nodes added after it that still exist,
    // in add order.
    const quint64 mark = tree.addMark();
    tree.add("M2", "S2", "2A", 5);
    tree.add("S2", "D1", "H", 6);
    tree.add("I2", "M3", "Mixer", 4);
    // D1 was added after the mark but removed, so only S2 and M3 remain listed.
    tree.remove("D1");
    EXPECT_EQ(tree.keysAddedSince(mark), QStringList({"S2", "M3"}));
    EXPECT_EQ(tree.keysAddedSince(tree.addMark()), QStringList());
    // Mark 0 lists every node, which equals keys().
    EXPECT_EQ(tree.keysAddedSince(0), tree.keys());
}

// A key removed and added again counts once, where it was added last, however many removals
// came between.
TEST_F(KeyedTreeFixture, AKeyAddedAgainIsListedOnceAtItsNewPlace)
{
    // Forty keys S100 to S139 are added under M2 and M3 under I2; removeChildren and remove then
    // drop them all, and only S100 and M3 come back.
    const quint64 mark = tree.addMark();
    for (int i = 0; i < 40; ++i)
        tree.add("M2", QStringLiteral("S%1").arg(100 + i), "point", 5);
    tree.add("I2", "M3", "Mixer", 4);
    tree.removeChildren("M2");
    tree.remove("M3");
    tree.add("M2", "S100", "again", 5);
    tree.add("I2", "M3", "Mixer", 4);
    // Each re-added key is listed once, in the order of its last add.
    EXPECT_EQ(tree.keysAddedSince(mark), QStringList({"S100", "M3"}));
    EXPECT_EQ(tree.keys().count("S100"), 1);
}

TEST_F(KeyedTreeFixture, TheModelShowsTextsKeysAndPictures)
{
    // ImageListTree is a name that ImageList::named knows; after switching to an unknown name,
    // DecorationRole yields a null icon.
    tree.setImageList("ImageListTree");
    const QModelIndex pump = tree.indexOf("M1");
    ASSERT_TRUE(pump.isValid());
    EXPECT_EQ(pump.data().toString(), "Pump");
    EXPECT_EQ(KeyedTree::keyOf(pump), "M1");
    EXPECT_EQ(pump.parent(), tree.indexOf("I1"));
    EXPECT_FALSE(pump.data(Qt::DecorationRole).value<QIcon>().isNull());
    tree.setImageList("Other");
    EXPECT_TRUE(pump.data(Qt::DecorationRole).value<QIcon>().isNull())
        << "an unknown image list shows no pictures";
    EXPECT_FALSE(tree.indexOf("nope").isValid());
}

TEST_F(KeyedTreeFixture, TheSelectionIsTheSelectionModelsCurrentNode)
{
    const auto selection = keysSent(tree, &KeyedTree::selectionChanged);
    tree.select("M2");
    EXPECT_EQ(tree.selectionModel()->currentIndex(), tree.indexOf("M2"));
    // A view that moves the current node moves the tree's selection.
    tree.selectionModel()->setCurrentIndex(tree.indexOf("S1"),
                                           QItemSelectionModel::ClearAndSelect);
    // Moving the selection model's current index moves the tree's selection and sends
    // selectionChanged.
    EXPECT_EQ(tree.selectedKey(), "S1");
    // An empty key clears the selection and leaves the current index invalid; the signal has
    // recorded M2, S1, then empty.
    tree.select({});
    EXPECT_EQ(tree.selectedKey(), "");
    EXPECT_FALSE(tree.selectionModel()->currentIndex().isValid());
    EXPECT_EQ(*selection, QStringList({"M2", "S1", ""}));
}

TEST_F(KeyedTreeFixture, OrderingChildrenMovesWholeSubtreesAndKeepsTheSelectionAndHandles)
{
    tree.select("M1");
    tree.setChildrenPending("M2", true);
    const KeyedTreeNode pump = tree.node("M1");
    const KeyedTreeNode sensor = tree.node("S1");
    const auto removed = keysSent(tree, &KeyedTree::nodeRemoved);
    const auto selected = keysSent(tree, &KeyedTree::selectionChanged);

    // M2 and M1 swap rows and their subtrees move with them: S1 stays under M1, and M2 keeps its
    // pending flag.
    ASSERT_TRUE(tree.orderChildren("I1", {"M2", "M1"}));
    EXPECT_EQ(tree.children("I1"), QStringList({"M2", "M1"}));
    EXPECT_EQ(tree.children("M1"), QStringList({"S1"})) << "the point moved with its machine";
    EXPECT_TRUE(tree.node("M2").childrenPending());
    EXPECT_EQ(tree.selectedKey(), "M1");
    EXPECT_EQ(KeyedTree::keyOf(tree.selectionModel()->currentIndex()), "M1");
    // The pump handle now reads row 1 of I1.
    EXPECT_EQ(pump.key(), "M1") << "a handle follows its row";
    EXPECT_EQ(pump.index().row(), 1);
    EXPECT_EQ(sensor.parentKey(), "M1");
    // Rows are moved, not removed and added again, so neither nodeRemoved nor selectionChanged
    // fires.
    EXPECT_TRUE(removed->isEmpty()) << "nothing is removed and added again";
    EXPECT_TRUE(selected->isEmpty());
}

TEST_F(KeyedTreeFixture, OrderingChildrenPutsUnnamedOnesAfterTheNamedOnes)
{
    ASSERT_TRUE(tree.add("R", "I3", "Plant three", 3) == KeyedTreeAdd::Added);
    // Named keys come first in the given order, unknown X7 is skipped, and the unnamed I1 and I2
    // follow in their old relative order.
    ASSERT_TRUE(tree.orderChildren("R", {"I3", "X7"}));
    EXPECT_EQ(tree.children("R"), QStringList({"I3", "I1", "I2"}));
    ASSERT_TRUE(tree.orderChildren({}, {"R"})) << "the top level has its order too";
    // An unknown parent returns false and changes nothing.
    EXPECT_FALSE(tree.orderChildren("X7", {"I1"}));
    EXPECT_EQ(tree.children("R"), QStringList({"I3", "I1", "I2"}));
}

// A node whose children could not be read: the remark row in their place is no child node, stays
// the node's last row, and goes when the children are read; the node is read again once through
// what it was told, which a refill of the tree or the node's removal forgets.
TEST_F(KeyedTreeFixture, AnUnreadNodeShowsItsRemarkInPlaceOfItsChildren)
{
    const QAbstractItemModel *model = tree.model();
    int reads = 0;
    // markUnread takes the key, the remark row's text, its tooltip and the callback that readAgain
    // runs.
    tree.markUnread("I2", "Locked by another program: Plants", "The database is locked.",
                    [&reads] { ++reads; });
    EXPECT_TRUE(tree.isUnread("I2"));
    EXPECT_TRUE(tree.node("I2").childrenPending());
    const QModelIndex plantTwo = tree.indexOf("I2");
    // I2 has no child nodes, yet the model shows one row under it: the remark.
    ASSERT_EQ(model->rowCount(plantTwo), 1);
    const QModelIndex remark = model->index(0, 0, plantTwo);
    EXPECT_EQ(remark.data().toString(), "Locked by another program: Plants");
    EXPECT_EQ(remark.data(Qt::ToolTipRole).toString(), "The database is locked.");
    EXPECT_EQ(KeyedTree::keyOf(remark), "");
    // The remark is neither enabled nor selectable, and keyOf gives it no key.
    EXPECT_FALSE(model->flags(remark) & (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    // A remark row counts as a wrapped row.
    EXPECT_TRUE(tree.hasWrappedRows());
    // No child node, however asked.
    tree.select("I2");
    // Every child query skips the remark, and keys() is unchanged.
    EXPECT_EQ(tree.selectedChildCount(), 0);
    EXPECT_EQ(tree.childCount("I2"), 0);
    EXPECT_EQ(tree.node("I2").childCount(), 0);
    EXPECT_EQ(tree.children("I2"), QStringList());
    EXPECT_EQ(tree.keys(), QStringList({"R", "I1", "M1", "S1", "M2", "I2"}));

    // A node added meanwhile comes before the remark, wherever it is put.
    tree.add("I2", "M3", "Mixer", 4);
    // Position 5 is past the end; like add, it lands before the remark, so the remark becomes row
    // 3 of the four rows.
    tree.insert("I2", 5, "M4", "Press", 4);
    tree.insert("I2", 0, "M5", "Saw", 4);
    EXPECT_EQ(tree.children("I2"), QStringList({"M5", "M3", "M4"}));
    EXPECT_TRUE(model->index(3, 0, plantTwo).data(KeyedRole::Remark).toBool());

    // The first readAgain runs the callback and drops it, so the second finds nothing, and reads
    // stays at 1.
    EXPECT_TRUE(tree.readAgain("I2"));
    EXPECT_FALSE(tree.readAgain("I2")) << "told once, read once";
    EXPECT_EQ(reads, 1);
    // unreadChanges grows on clearUnread, so a caller can tell that the unread set changed.
    const quint64 changes = tree.unreadChanges();
    tree.clearUnread("I2");
    EXPECT_GT(tree.unreadChanges(), changes);
    EXPECT_FALSE(tree.isUnread("I2"));
    // With the remark gone, I2 shows just its three children and the tree has no wrapped rows
    // left.
    EXPECT_EQ(model->rowCount(plantTwo), 3);
    EXPECT_FALSE(tree.hasWrappedRows());

    // Forgotten with the node, with its children and with the whole tree.
    const std::function<void()> forgetting[] = {
        [this] { tree.remove("M2"); },
        [this] { tree.removeChildren("M2"); },
        [this] { tree.clear(); },
    };
    // Each case marks M2 unread with a counting callback, then forgets it in its own way;
    // readAgain must then find no callback.
    for (const auto &forget : forgetting) {
        // remove and clear drop M2, so the following case puts it back at the top level first.
        if (!tree.contains("M2"))
            tree.add({}, "M2", "Fan", 4);
        tree.markUnread("M2", "locked", {}, [&reads] { ++reads; });
        forget();
        EXPECT_FALSE(tree.readAgain("M2"));
        EXPECT_FALSE(tree.hasWrappedRows());
    }
    // Still 1: none of the forgotten callbacks ran.
    EXPECT_EQ(reads, 1);
}

// A node whose own text tells why its children are missing shows no remark row; rows shown
// whole are counted, and the views told when the first comes and the last goes.
TEST_F(KeyedTreeFixture, ANodeThatSaysItselfThatItIsUnreadHasNoRemarkRow)
{
    int changes = 0;
    QObject::connect(&tree, &KeyedTree::wrappedRowsChanged, [&changes] { ++changes; });
    // With an empty remark text, no remark row is shown, yet the node is still unread.
    tree.markUnread("R", {}, "The database is locked.", {});
    EXPECT_TRUE(tree.isUnread("R"));
    EXPECT_EQ(tree.model()->rowCount(tree.indexOf("R")), 2) << "its two plants, no remark";
    // With an empty callback there is nothing to read again.
    EXPECT_FALSE(tree.readAgain("R")) << "told no way to read it";
    EXPECT_EQ(changes, 0);

    // R's own wrap is the first wrapped row, and it sends the one wrappedRowsChanged seen below.
    EXPECT_TRUE(tree.setWrapped("R", true));
    EXPECT_TRUE(tree.indexOf("R").data(KeyedRole::Wrapped).toBool());
    tree.markUnread("M1", "locked", {}, {});
    // M1's remark is a second wrapped row, and it sends nothing more.
    EXPECT_EQ(changes, 1);
    tree.setWrapped("R", false);
    EXPECT_TRUE(tree.hasWrappedRows());
    tree.remove("I1");
    // Removing I1 takes M1 and its remark, the last wrapped row, which sends the second signal.
    EXPECT_FALSE(tree.hasWrappedRows());
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(tree.setWrapped("nope", true));
}
