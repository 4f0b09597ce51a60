/*
 * Checks three window-arrangement helpers against fixed inputs and expected outputs.
 * MachinePlotOrder sorts plot indexes by their order numbers, TileBands splits a rectangle into
 * bands along one direction, and MachinePlotSize gives the size of one plot in a stack of three.
 * Each case table runs in a loop that prints its input on failure, so a failing row identifies
 * itself.
 */
#include "shell/child_window_arrangement.h"

#include "support/qstring_printer.h"

#include <gtest/gtest.h>

using MainCommands::MachinePlotOrder;
using MainCommands::MachinePlotSize;
using MainCommands::TileBands;

TEST(ChildWindowArrangement, PlotsGoInTheOrderOfTheirNumbersTheLaterLoadedFirstAmongEquals)
{
    struct Case {
        std::vector<std::int32_t> nrOrders;
        std::vector<int> order;
    };
    // Ties go to the later index: {1,1} gives {1,0}, and in {2,1,2,1,2} the 1s at indexes 1 and 3
    // come out as 3, 1, then the 2s as 4, 2, 0. Negative numbers sort before zero.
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
    // 50 rows over 3 bands is 16 each with 2 left over, so the first two bands get 17 and start at
    // 10, 27 and 44. Across, 100 is 33 each with 1 left over, giving widths 34, 33, 33 at x 5, 39,
    // 72.
    EXPECT_EQ(TileBands(area, 3, Qt::Horizontal),
              (QList<QRect>{{5, 10, 100, 17}, {5, 27, 100, 17}, {5, 44, 100, 16}}));
    EXPECT_EQ(TileBands(area, 3, Qt::Vertical),
              (QList<QRect>{{5, 10, 34, 50}, {39, 10, 33, 50}, {72, 10, 33, 50}}));
    EXPECT_TRUE(TileBands(area, 0, Qt::Vertical).isEmpty());
}

TEST(ChildWindowArrangement, ThreePlotsFillTheAreaHeightWithoutPassingIt)
{
    const struct {
        QSize area, plot;
    } cases[] = {
        {{1600, 900}, {768, 300}},
        {{1584, 920}, {760, 306}},   // 920 / 3 rounded would make three plots of 921
        {{1008, 662}, {484, 220}},
        {{1000, 2}, {480, 0}},
        {{0, 0}, {0, 0}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MachinePlotSize(c.area), c.plot) << c.area.width() << "x" << c.area.height();
        // For every row, three plot heights together must fit inside the area height.
        EXPECT_LE(3 * MachinePlotSize(c.area).height(), c.area.height());
    }
}
