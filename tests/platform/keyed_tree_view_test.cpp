/*
 * Checks KeyedTreeView, a widget with QTreeWidgetItem items that mirrors a KeyedTree node for node
 * and is looked up through itemOf and keyOf. Adds, text changes, removals and clear on the tree
 * show up in the items. Selection and expansion pass both ways between tree and view. A view built
 * over a filled tree takes on its existing selection and expansion, and the ImageListTree list has
 * its fixed positions.
 */
#include "platform/forms/keyed_tree_view.h"
#include "platform/forms/tree_image_list.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

TEST(KeyedTreeView, MirrorsAddsChangesAndRemovals)
{
    KeyedTreeView view;
    KeyedTree &tree = view.tree();
    tree.setImageList("ImageListTree");
    tree.add({}, "R", "Database", 1);
    tree.add("R", "I1", "Plant", 3);
    tree.add("I1", "M1", "Pump", 4);

    ASSERT_EQ(view.topLevelItemCount(), 1);
    QTreeWidgetItem *plant = view.itemOf("I1");
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->text(0), "Plant");
    EXPECT_EQ(plant->childCount(), 1);
    EXPECT_EQ(view.keyOf(plant->child(0)), "M1");
    // The picture comes from the image list set on the tree above.
    EXPECT_FALSE(plant->icon(0).isNull());

    tree.setText("M1", "Big pump");
    EXPECT_EQ(view.itemOf("M1")->text(0), "Big pump");

    tree.remove("I1");
    EXPECT_EQ(view.itemOf("I1"), nullptr);
    EXPECT_EQ(view.itemOf("M1"), nullptr);
    // R is still there, now with no children.
    EXPECT_EQ(view.topLevelItem(0)->childCount(), 0);

    tree.clear();
    EXPECT_EQ(view.topLevelItemCount(), 0);
}

TEST(KeyedTreeView, SelectionAndExpansionGoBothWays)
{
    KeyedTreeView view;
    KeyedTree &tree = view.tree();
    tree.add({}, "R", "Database", 1);
    tree.add("R", "I1", "Plant", 3);
    tree.add("I1", "M1", "Pump", 4);

    QStringList selected;
    QObject::connect(&view, &KeyedTreeView::selectedNodeChanged,
                     [&selected](const QString &key) { selected.append(key); });
    tree.select("I1");
    EXPECT_EQ(view.keyOf(view.currentItem()), "I1");
    EXPECT_EQ(selected, QStringList({"I1"}));

    // Moving the view's current item selects that node in the tree.
    view.setCurrentItem(view.itemOf("M1"));
    EXPECT_EQ(tree.selectedKey(), "M1");

    tree.ensureVisible("M1");
    EXPECT_TRUE(view.itemOf("I1")->isExpanded());

    QStringList collapsed;
    QObject::connect(&view, &KeyedTreeView::nodeCollapsed,
                     [&collapsed](const QString &key) { collapsed.append(key); });
    // Collapsing the item updates the node's expanded flag and sends nodeCollapsed with its key.
    view.itemOf("I1")->setExpanded(false);   // as the user's click on the expander does
    EXPECT_FALSE(tree.find("I1")->expanded);
    EXPECT_EQ(collapsed, QStringList({"I1"}));
}

TEST(KeyedTreeView, AViewOfAFilledTreeShowsItWhole)
{
    KeyedTree tree;
    tree.add({}, "R", "Database", 1);
    tree.add("R", "I1", "Plant", 3);
    tree.ensureVisible("I1");
    tree.select("I1");
    // The view is built after the tree has its selection and expansion, and takes both on.
    KeyedTreeView view(&tree);
    EXPECT_EQ(view.keyOf(view.currentItem()), "I1");
    EXPECT_TRUE(view.itemOf("R")->isExpanded());
}

TEST(TreeImageList, HoldsEveryPositionOfTheTreePictures)
{
    const ImageList &list = ImageList::ImageListTree();
    // Positions run from 1 to 70, so 71 gives a null icon, and named returns this same instance.
    EXPECT_EQ(list.count(), 70);
    for (int position : {1, 2, 3, 4, 5, 6, 25, 41, 52, 53, 56, 63, 65, 67, 69, 70})
        EXPECT_FALSE(list.icon(position).isNull()) << position;
    EXPECT_TRUE(list.icon(71).isNull());
    EXPECT_EQ(ImageList::named("ImageListTree"), &list);
    EXPECT_EQ(ImageList::named("Other"), nullptr);
}
