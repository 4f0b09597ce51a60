// The list model: unique keys, sub-items, the kept sort order and the selection.
#include "platform/list_items.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

QStringList keysOf(const ListItems &list)
{
    QStringList keys;
    for (const ListRow &row : list.rows())
        keys << row.key;
    return keys;
}

} // namespace

TEST(ListItems, KeysAreUniqueAndNotEmpty)
{
    ListItems list;
    EXPECT_TRUE(list.add("A1", "first", 3));
    EXPECT_FALSE(list.add("A1", "again"));
    EXPECT_FALSE(list.add(QString(), "no key"));
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.find("A1")->text, QStringLiteral("first"));
    EXPECT_EQ(list.find("A1")->smallIcon, 3);
    EXPECT_EQ(list.find("B2"), nullptr);
    EXPECT_FALSE(list.setSubItem("B2", 1, "x"));
}

TEST(ListItems, SubItemsCountFromOneAndUnsetOnesReadEmpty)
{
    ListItems list;
    list.add("A", "text");
    EXPECT_TRUE(list.setSubItem("A", 3, "third"));
    EXPECT_FALSE(list.setSubItem("A", 0, "the text is not a sub-item"));
    const ListRow &row = *list.find("A");
    EXPECT_EQ(row.columnText(0), QStringLiteral("text"));
    EXPECT_EQ(row.columnText(1), QString());
    EXPECT_EQ(row.columnText(3), QStringLiteral("third"));
    EXPECT_EQ(row.columnText(9), QString());
}

TEST(ListItems, ASortedListPlacesRowsByTheTextOfTheSortColumn)
{
    ListItems list;
    list.add("a", "1");
    list.setSubItem("a", 1, "beta");
    list.add("b", "2");
    list.setSubItem("b", 1, "Alpha");
    list.add("c", "3");
    list.setSubItem("c", 1, "beta");
    EXPECT_EQ(keysOf(list), (QStringList{"a", "b", "c"}));

    list.setSort(1, Qt::AscendingOrder);
    EXPECT_EQ(keysOf(list), (QStringList{"b", "a", "c"})) << "case ignored, equal rows kept in order";

    list.add("d", "4");
    list.setSubItem("d", 1, "alpha");
    EXPECT_EQ(keysOf(list), (QStringList{"b", "d", "a", "c"}));

    list.setSort(0, Qt::DescendingOrder);
    EXPECT_EQ(keysOf(list), (QStringList{"d", "c", "b", "a"}));

    list.setSort(0, Qt::DescendingOrder, false);
    list.add("e", "9");
    EXPECT_EQ(keysOf(list).last(), QStringLiteral("e")) << "unsorted lists append";
}

TEST(ListItems, SelectionIsPerRow)
{
    ListItems list;
    list.add("a", "1");
    list.add("b", "2");
    list.add("c", "3");
    list.select("a");
    list.select("c");
    EXPECT_EQ(list.selectedKeys(), (QStringList{"a", "c"}));
    list.select("a", false);
    EXPECT_EQ(list.selectedKeys(), QStringList{"c"});
    list.clearSelection();
    EXPECT_TRUE(list.selectedKeys().isEmpty());
    EXPECT_FALSE(list.select("z"));
}

TEST(ListItems, EveryChangeIsAnnounced)
{
    ListItems list;
    int changes = 0;
    QObject::connect(&list, &ListItems::changed, [&changes] { ++changes; });
    list.addColumn("Date", 1800);
    list.add("a", "1");
    list.setSmallIcon("a", 5);
    list.setToolTip("a", "tip");
    list.setVisible(false);
    list.Refresh();
    list.remove("a");
    list.clearColumns();
    EXPECT_EQ(changes, 8);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(list.columns().isEmpty());
}
