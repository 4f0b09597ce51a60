// The list model: unique keys, sub-items, the kept sort order, the selection, and row handles
// that follow their rows.
#include "platform/views/list_items.h"
#include "support/qstring_printer.h"

#include <QIcon>
#include <gtest/gtest.h>

TEST(ListItems, KeysAreUniqueAndNotEmpty)
{
    ListItems list;
    // A duplicate or empty key is refused with false, and nothing is added.
    EXPECT_TRUE(list.add("A1", "first", 3));
    EXPECT_FALSE(list.add("A1", "again"));
    EXPECT_FALSE(list.add(QString(), "no key"));
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.row("A1").text(), QStringLiteral("first"));
    EXPECT_EQ(list.row("A1").smallIcon(), 3);
    // An unknown key gives a handle that tests false; setSubItem on it fails, and indexOf gives
    // -1.
    EXPECT_FALSE(list.row("B2"));
    EXPECT_FALSE(list.setSubItem("B2", 1, "x"));
    EXPECT_EQ(list.indexOf("B2"), -1);
}

TEST(ListItems, SubItemsCountFromOneAndUnsetOnesReadEmpty)
{
    ListItems list;
    list.add("A", "text");
    EXPECT_TRUE(list.setSubItem("A", 3, "third"));
    // Column 0 is the row's text, so sub-items start at 1.
    EXPECT_FALSE(list.setSubItem("A", 0, "the text is not a sub-item"));
    const ListRow row = list.row("A");
    EXPECT_EQ(row.columnText(0), QStringLiteral("text"));
    // Columns never set, below or past the last one set, read empty.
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
    // Unsorted, rows stay in add order.
    EXPECT_EQ(list.keys(), (QStringList{"a", "b", "c"}));

    // Column 1 compares without case, so "Alpha" comes before "beta"; a and c tie on "beta" and
    // keep their add order.
    list.setSort(1, Qt::AscendingOrder);
    EXPECT_EQ(list.keys(), (QStringList{"b", "a", "c"})) << "case ignored, equal rows kept in order";

    list.add("d", "4");
    list.setSubItem("d", 1, "alpha");
    // "alpha" equals b's "Alpha" when case is ignored, so d goes after b.
    EXPECT_EQ(list.keys(), (QStringList{"b", "d", "a", "c"})) << "behind the rows equal to it";

    list.setSort(0, Qt::DescendingOrder);
    // Column 0 sorts as text, character by character: descending gives "4", "3", "2", "1", and
    // "25" falls between "3" and "2".
    EXPECT_EQ(list.keys(), (QStringList{"d", "c", "b", "a"}));
    list.add("e", "25");
    EXPECT_EQ(list.keys(), (QStringList{"d", "c", "e", "b", "a"})) << "an add takes its place";
    // A text change moves the row: "0" is lowest, so e goes last.
    list.setText("e", "0");
    EXPECT_EQ(list.keys(), (QStringList{"d", "c", "b", "a", "e"}));

    // The false argument turns sorting off and keeps the current order; f is appended at index 5.
    list.setSort(0, Qt::DescendingOrder, false);
    list.add("f", "9");
    EXPECT_EQ(list.keys().last(), QStringLiteral("f")) << "unsorted lists append";
    EXPECT_EQ(list.indexOf("f"), 5);
}

TEST(ListItems, RowHandlesAndTheSelectionFollowTheirRowsThroughSortsAndRemovals)
{
    ListItems list;
    // Keys K0 to K299 have texts 1000 to 1299, so a descending sort reverses them, putting K0 at
    // 299 and K299 at 0.
    for (int i = 0; i < 300; ++i)
        list.add("K" + QString::number(i), QString::number(1000 + i));
    const ListRow first = list.row("K0");
    const ListRow last = list.row("K299");
    list.select("K299");
    list.setSort(0, Qt::DescendingOrder);
    EXPECT_EQ(first.position(), 299);
    EXPECT_EQ(last.position(), 0);
    EXPECT_TRUE(last.selected());
    EXPECT_EQ(list.selectedKeys(), QStringList{"K299"});

    // Removes the odd keys and leaves 150 even ones; K0 has the lowest text, so it sits last at
    // 149.
    for (int i = 1; i < 300; i += 2)
        list.remove("K" + QString::number(i));
    EXPECT_EQ(first.text(), QStringLiteral("1000"));
    EXPECT_EQ(first.position(), 149);
    EXPECT_FALSE(last) << "its row is gone";
    // K299 was odd and is gone: its handle reads position -1, and the selection it held is
    // emptied.
    EXPECT_EQ(last.position(), -1);
    EXPECT_TRUE(list.selectedKeys().isEmpty());

    list.clear();
    EXPECT_FALSE(first);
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
    EXPECT_TRUE(list.row("c").selected());
    // currentKey is the first selected row in list order.
    EXPECT_EQ(list.currentKey(), QStringLiteral("a")) << "the first row selected";
    // A second argument of false deselects.
    list.select("a", false);
    EXPECT_EQ(list.selectedKeys(), QStringList{"c"});
    // A later column, and a sub-item in it, leave the selection alone.
    list.addColumn("late", 100);
    list.setSubItem("b", 4, "a column that came after the selection");
    EXPECT_EQ(list.selectedKeys(), QStringList{"c"});
    list.clearSelection();
    EXPECT_TRUE(list.selectedKeys().isEmpty());
    EXPECT_FALSE(list.select("z"));
}

TEST(ListItems, TheModelCarriesHeadersAlignmentsTipsAndPictures)
{
    ListItems list;
    list.setImageList("ImageListTree");
    list.addColumn("Date", 1800);
    list.addColumn("Value", 660, ListAlignment::Right);
    list.add("a", "today", 20);
    list.setSubItem("a", 1, "2.00");
    list.setToolTip("a", "Spectrum BaseLine");

    const QAbstractItemModel *model = list.model();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Value"));
    const QModelIndex value = model->index(0, 1);
    EXPECT_EQ(value.data().toString(), QStringLiteral("2.00"));
    EXPECT_TRUE(Qt::Alignment(value.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
    EXPECT_EQ(value.data(Qt::ToolTipRole).toString(), QStringLiteral("Spectrum BaseLine"));
    // Only column 0 carries the row's picture.
    EXPECT_FALSE(model->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(value.data(Qt::DecorationRole).isValid()) << "the picture is the row's, once";
    EXPECT_EQ(ListItems::keyOf(value), QStringLiteral("a"));

    // Icon number 0 means no picture, so DecorationRole becomes invalid.
    list.setSmallIcon("a", 0);
    EXPECT_FALSE(model->index(0, 0).data(Qt::DecorationRole).isValid());
}

TEST(ListItems, TheControlsChangesAreAnnounced)
{
    ListItems list;
    int columns = 0, visible = 0, refresh = 0;
    QObject::connect(&list, &ListItems::columnsChanged, [&columns] { ++columns; });
    QObject::connect(&list, &ListItems::visibleChanged, [&visible] { ++visible; });
    QObject::connect(&list, &ListItems::refreshRequested, [&refresh] { ++refresh; });
    list.addColumn("Date", 1800);
    // The second setVisible(false) changes nothing and sends nothing; addColumn and clearColumns
    // each send columnsChanged.
    list.setVisible(false);
    list.setVisible(false);
    list.Refresh();
    list.clearColumns();
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(visible, 1) << "only a real change";
    EXPECT_EQ(refresh, 1);
    EXPECT_TRUE(list.columns().isEmpty());
}

TEST(ListItems, AColumnThatSortsByNumberOrdersByTheNumberItShows)
{
    ListItems list;
    list.addColumn(ListColumn{"Date", 1800});
    list.addColumn(ListColumn{"Value", 660, ListAlignment::Right, ListSort::Number});
    list.addColumn(ListColumn{"Day", 0, ListAlignment::Left, ListSort::Number});
    // Day numbers of 2026 have five digits, of 2999 six; values of one, two and three digits.
    const struct {
        const char *key, *value, *day;
    } rows[] = {{"A", "10.00", "46006.5"}, {"B", "2.50", "401000"}, {"C", "---", "46005"},
                {"D", "100.00", "46006.25"}};
    for (const auto &row : rows) {
        list.add(row.key, row.key);
        list.setSubItem(row.key, 1, row.value);
        list.setSubItem(row.key, 2, row.day);
    }
    // Day compares as numbers: 401000 > 46006.5 > 46006.25 > 46005. Compared as text, "401000"
    // would sort last.
    list.setSort(2, Qt::DescendingOrder);
    EXPECT_EQ(list.keys(), QStringList({"B", "A", "D", "C"}));
    // "---" holds no number and goes first. Then 2.50 < 10.00 < 100.00, whereas text would give
    // "10.00", "100.00", "2.50".
    list.setSort(1, Qt::AscendingOrder);
    EXPECT_EQ(list.keys(), QStringList({"C", "B", "A", "D"})) << "no number first";
    // A row added or changed later takes its place by number too.
    list.add("E", "E");
    // 9.99 falls between 2.50 and 10.00.
    list.setSubItem("E", 1, "9.99");
    EXPECT_EQ(list.keys(), QStringList({"C", "B", "E", "A", "D"}));
    // 99.00 falls between 10.00 and 100.00.
    list.setSubItem("E", 1, "99.00");
    EXPECT_EQ(list.keys(), QStringList({"C", "B", "A", "E", "D"}));
    // A text column still sorts as text.
    list.setSort(0, Qt::DescendingOrder);
    // Column 0 has no ListSort::Number, so it sorts by its key texts E to A.
    EXPECT_EQ(list.keys(), QStringList({"E", "D", "C", "B", "A"}));
}
