#include "shell/child_window_arrangement.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using MainCommands::MachinePlotOrder;
using MainCommands::TileBands;

TEST(ChildWindowArrangement, PlotsGoInTheOrderOfTheirNumbersTheLaterLoadedFirstAmongEquals)
{
    struct Case {
        std::vector<std::int32_t> nrOrders;
        std::vector<int> order;
    };
    const Case cases[] = {
        {{}, {}},
        {{7}, {0}},
        {{3, 1, 5, 2, 4}, {1, 3, 0, 4, 2}},
        {{1, 1}, {1, 0}},
        {{2, 1, 2, 1, 2}, {3, 1, 4, 2, 0}},
        {{-1, 0, -1}, {2, 0, 1}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MachinePlotOrder(c.nrOrders), c.order) << testing::PrintToString(c.nrOrders);
}

TEST(ChildWindowArrangement, BandsFillTheAreaWithTheRemainderOnTheFirstOnes)
{
    const QRect area(5, 10, 100, 50);
    EXPECT_EQ(TileBands(area, 3, Qt::Horizontal),
              (QList<QRect>{{5, 10, 100, 17}, {5, 27, 100, 17}, {5, 44, 100, 16}}));
    EXPECT_EQ(TileBands(area, 3, Qt::Vertical),
              (QList<QRect>{{5, 10, 34, 50}, {39, 10, 33, 50}, {72, 10, 33, 50}}));
    EXPECT_TRUE(TileBands(area, 0, Qt::Vertical).isEmpty());
}
