// The tests' clicks reach the controls as a person's do: a node under closed nodes is reached by
// opening them with their arrows, a check box or option button takes the click on its mark, a
// combo box reports a choice once, and what is not shown is not clicked.
#include "platform/views/forms/keyed_tree_view.h"
#include "support/qstring_printer.h"
#include "support/window_clicks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace window_clicks_test {

// A database-like tree, every node closed: R > I1 > M1 > D1, and I2 beside I1.
void fillClosed(KeyedTree &tree)
{
    tree.add({}, "R", "Database");
    tree.add("R", "I1", "Plant");
    tree.add("I1", "M1", "Pump");
    tree.add("M1", "D1", "Horizontal");
    tree.add("R", "I2", "Yard");
}

} // namespace window_clicks_test

TEST(WindowClicks, ANodeUnderClosedNodesIsReachedThroughTheirArrows)
{
    KeyedTreeView view;
    window_clicks_test::fillClosed(view.tree());
    view.resize(300, 300);
    ASSERT_TRUE(WindowClicks::showWindow(&view));
    ASSERT_FALSE(view.isExpanded("R"));
    QStringList opened, clicked;
    QObject::connect(&view, &KeyedTreeView::nodeExpanded,
                     [&opened](const QString &key) { opened << key; });
    QObject::connect(&view, &KeyedTreeView::nodeClicked,
                     [&clicked](const QString &key) { clicked << key; });

    ASSERT_TRUE(WindowClicks::clickNode(&view, "D1"));
    EXPECT_EQ(opened, QStringList({"R", "I1", "M1"})) << "opened by the user, top down";
    EXPECT_EQ(clicked, QStringList({"D1"})) << "the arrows select nothing";
    EXPECT_EQ(view.tree().selectedKey(), "D1");

    // Open nodes are left open; a node beside them is clicked at once.
    ASSERT_TRUE(WindowClicks::clickNode(&view, "I2"));
    EXPECT_EQ(opened, QStringList({"R", "I1", "M1"}));
    EXPECT_EQ(clicked, QStringList({"D1", "I2"}));
}

// A short caption in a wide box: the middle of the box is empty room, which takes no click.
TEST(WindowClicks, ACheckBoxOrOptionButtonTakesTheClickOnItsMark)
{
    QWidget window;
    auto *check = new QCheckBox("On", &window);
    auto *option = new QRadioButton("A", &window);
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(check),
                                    static_cast<QAbstractButton *>(option)})
        button->setGeometry(0, button == check ? 0 : 40, 400, 30);
    ASSERT_TRUE(WindowClicks::showWindow(&window));

    ASSERT_TRUE(WindowClicks::click(check));
    EXPECT_TRUE(check->isChecked());
    ASSERT_TRUE(WindowClicks::click(check));
    EXPECT_FALSE(check->isChecked());
    ASSERT_TRUE(WindowClicks::click(option));
    EXPECT_TRUE(option->isChecked());
}

// The list opened with the keys reports only the item taken, not the ones passed on the way.
TEST(WindowClicks, AComboBoxReportsAChoiceOnce)
{
    QComboBox box;
    box.addItems({"800", "1600", "3200", "6400", "12800"});
    ASSERT_TRUE(WindowClicks::showWindow(&box));
    QSignalSpy changes(&box, &QComboBox::currentIndexChanged);
    QSignalSpy activations(&box, &QComboBox::activated);

    ASSERT_TRUE(WindowClicks::chooseItem(&box, 3));
    EXPECT_EQ(box.currentText(), "6400");
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().first().toInt(), 3);
    EXPECT_EQ(activations.size(), 1);

    // The item shown already is still reported as chosen, though nothing changes.
    ASSERT_TRUE(WindowClicks::chooseItem(&box, 3));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(activations.size(), 2);
}

TEST(WindowClicks, WhatIsNotShownIsNotClicked)
{
    KeyedTreeView view;
    window_clicks_test::fillClosed(view.tree());
    QCheckBox check("On");
    QComboBox box;
    box.addItems({"a", "b"});
    bool done = true;
    EXPECT_NONFATAL_FAILURE(done = WindowClicks::clickNode(&view, "I1"), "not shown");
    EXPECT_FALSE(done);
    EXPECT_TRUE(view.tree().selectedKey().isEmpty());
    EXPECT_NONFATAL_FAILURE(done = WindowClicks::click(&check), "not shown");
    EXPECT_FALSE(done);
    EXPECT_FALSE(check.isChecked());
    EXPECT_NONFATAL_FAILURE(done = WindowClicks::chooseItem(&box, 1), "not shown");
    EXPECT_FALSE(done);
    EXPECT_EQ(box.currentIndex(), 0);

    // Shown, a key the tree does not have is named in the failure.
    view.resize(300, 300);
    ASSERT_TRUE(WindowClicks::showWindow(&view));
    EXPECT_NONFATAL_FAILURE(done = WindowClicks::clickNode(&view, "M9"), "no node M9");
    EXPECT_FALSE(done);
}
