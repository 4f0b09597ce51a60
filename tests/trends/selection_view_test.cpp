/*
 * Tests the selection view's pure helpers: which tree nodes become trend list items and with what
 * text and picture, which listed keys get opened, and where the drag label is placed relative to
 * the pointer. Each test runs a table of cases through one helper, compares the result with the
 * expected value and prints the key or case name on failure.
 */
#include "trends/selection_view.h"

#include "support/qstring_printer.h"

#include <QSize>
#include <gtest/gtest.h>

using namespace SelectionView;

TEST(SelectionItems, WhatEachTreeNodeAdds)
{
    struct Case {
        TreeNodeTexts node;
        std::optional<NodeItem> item;
    };
    // Only keys starting D, H, T or Z with a decimal id no larger than 2147483647 give an item.
    // The text joins grandparent, parent and node with backslashes. Pictures 6 and 19 both become
    // 25, while 53, 65 and 70 stay as they are.
    const Case cases[] = {
        {{"D7", 6, "H", "1A", "Fan"}, NodeItem{"D7", "Fan\\1A\\H", 25}},
        // A direction in alarm shows another picture in the tree; the list has its own.
        {{"D8", 19, "V", "1A", "Fan"}, NodeItem{"D8", "Fan\\1A\\V", 25}},
        {{"H3", 53, "Gauge", "Fan", "Mill"}, NodeItem{"H3", "Mill\\Fan\\Gauge", 53}},
        {{"T4", 65, "Oil", "Fan", "Mill"}, NodeItem{"T4", "Mill\\Fan\\Oil", 65}},
        {{"Z5", 70, "Speed", "Fan", "Mill"}, NodeItem{"Z5", "Mill\\Fan\\Speed", 70}},
        // Ids past 16 bits up to the largest 32-bit id.
        {{"D40000", 6, "A", "2A", "Pump"}, NodeItem{"D40000", "Pump\\2A\\A", 25}},
        {{"D2147483647", 6, "A", "2A", "Pump"}, NodeItem{"D2147483647", "Pump\\2A\\A", 25}},
        {{"R", 1, "Demo", "", ""}, std::nullopt},
        {{"I1", 3, "Mill", "Demo", ""}, std::nullopt},
        {{"M2", 4, "Fan", "Mill", "Demo"}, std::nullopt},
        {{"S6", 5, "1A", "Fan", "Mill"}, std::nullopt},
        {{"D2147483648", 6, "A", "2A", "Pump"}, std::nullopt},
        {{"D-1", 6, "A", "2A", "Pump"}, std::nullopt},
        {{"Dx", 6, "A", "2A", "Pump"}, std::nullopt},
        {{"", 0, "", "", ""}, std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<NodeItem> item = ItemOfNode(c.node);
        ASSERT_EQ(item.has_value(), c.item.has_value()) << c.node.key.toStdString();
        // IsTrendNodeKey must agree with ItemOfNode on every key, so the two checks cannot drift
        // apart.
        EXPECT_EQ(IsTrendNodeKey(c.node.key), c.item.has_value()) << c.node.key.toStdString();
        if (item) {
            EXPECT_EQ(item->key, c.item->key);
            EXPECT_EQ(item->text, c.item->text);
            EXPECT_EQ(item->smallImage, c.item->smallImage) << c.node.key.toStdString();
        }
    }
}

TEST(SelectionItems, ShowOpensTheTrendItemsNotShownYetInListOrder)
{
    struct Case {
        const char *name;
        QStringList keys;
        QList<int> images;
        QStringList open;
    };
    // Picture 27 marks a trend already shown, so its key is skipped. Keys of no trend kind are
    // skipped whatever their picture, and the rest keep their list order.
    const Case cases[] = {
        {"all new", {"D1", "H2", "T3", "Z4"}, {25, 53, 65, 70}, {"D1", "H2", "T3", "Z4"}},
        {"shown ones skipped", {"D1", "D2", "H3"}, {27, 25, 27}, {"D2"}},
        {"all shown", {"D1", "T3"}, {27, 27}, {}},
        {"no trend kind", {"S1", "M2", "X3", "D99999999999"}, {25, 25, 25, 25}, {}},
        {"large ids", {"D2147483647", "D40000"}, {25, 25}, {"D2147483647", "D40000"}},
        {"empty list", {}, {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ItemsToOpen(c.keys, c.images), c.open) << c.name;
}

TEST(SelectionDragLabel, FollowsThePointerUnlessACoordinateIsZero)
{
    const QPointF offset = DragLabelOffset(QSize(40, 10));
    EXPECT_EQ(offset, QPointF(-20, -11));
    struct Case {
        QPoint partTopLeft, pointer;
        std::optional<QPoint> place;
    };
    // The place is partTopLeft + pointer + offset, e.g. (272,28) + (10,20) + (-20,-11) = (262,37).
    // A pointer x or y of exactly 0 gives no place, but negative coordinates still do.
    const Case cases[] = {
        {{0, 0}, {100, 50}, QPoint(80, 39)},        // over the window itself
        {{272, 28}, {10, 20}, QPoint(262, 37)},     // over a part: its corner counts
        {{272, 28}, {0, 20}, std::nullopt},
        {{272, 28}, {10, 0}, std::nullopt},
        {{0, 0}, {0, 0}, std::nullopt},
        {{8, 300}, {-5, 4}, QPoint(-17, 293)},      // left of the part: still placed
    };
    for (const Case &c : cases)
        EXPECT_EQ(DragLabelPlace(c.partTopLeft, c.pointer, offset), c.place)
            << c.partTopLeft.x() << "," << c.pointer.x() << "," << c.pointer.y();
}
