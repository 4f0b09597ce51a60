#include "trends/trend_plot_pointer.h"

#include "platform/vb/vbformat.h"
#include "support/locale_guard.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <limits>

using namespace TrendPointer;

namespace {

// A plot whose area starts 600 twips in, four records in 4000 twips (one slot 1000 twips).
TrendPlot::Geometry plotOf(int count = 4)
{
    TrendPlot::Geometry g;
    g.surfaceWidth = 8600;
    g.surfaceHeight = 3000;
    g.MarginLeft = 600;
    g.MarginRight = 4000;
    g.MarginTop = 300;
    g.MarginBottom = 700;
    g.PlotWidth = 4000;
    g.PlotHeight = 2000;
    g.PointsPerTwip = float(count) / 4000;
    g.ValuePerTwip = 10.0f / 2000;
    return g;
}

TEST(TrendPointerClick, SlotsRoundHalfToEvenAndFarClicksStayWithin16Bits)
{
    // Slots of 1024 twips, so that halves are exact.
    TrendPlot::Geometry g = plotOf();
    g.PointsPerTwip = 1.0f / 1024;
    const struct {
        double x;
        qint32 position;
    } cases[] = {
        {600 + 2560, 2},    // the drawn point of record 3: 2.5 slots, to the even 2
        {600 + 3584, 4},    // the drawn point of record 4: 3.5 slots, to the even 4
        {600 + 1535, 1},
        {600 + 1537, 2},
        {600 + 512, 0},     // half a slot: 0, which the cursor takes as the oldest
        {0, -1},            // left of the plot area
        {1e12, 32767},      // far right: the largest 16-bit index
        {-1e12, -32768},    // far left: the smallest
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClickPosition(c.x, g), c.position) << c.x;

    // A window narrower than its margins: a huge scale, the index kept to 16 bits.
    TrendPlot::Geometry narrow = plotOf();
    narrow.PointsPerTwip = 1e9f;
    EXPECT_EQ(ClickPosition(700, narrow), 32767);
    EXPECT_EQ(ClickPosition(500, narrow), -32768);
    narrow.PointsPerTwip = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ClickPosition(700, narrow), 32767);
}

TEST(TrendPointerLink, StoredLevelsAndWhoFollows)
{
    const struct {
        const char *text;
        std::optional<std::uint8_t> level;
    } levels[] = {{"0", 0}, {"1", 1}, {" 2 ", 2}, {"5", 5}, {"2.5", 2}, {"3.5", 4}, {"255", 255},
                  {"256", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt}, {"two", std::nullopt}};
    for (const auto &c : levels)
        EXPECT_EQ(ParseLinkLevel(QString::fromLatin1(c.text)), c.level) << c.text;

    // This window: machine 2, point 3.
    const struct {
        std::uint8_t level;
        qint32 machine, point;
        bool follows;
    } links[] = {
        {0, 9, 9, true},                                        // all windows
        {1, 2, 8, true},  {1, 9, 3, false},                     // the same machine
        {2, 2, 3, true},  {2, 2, 8, false},                     // the same point
        {3, 2, 3, false}, {5, 2, 3, false}, {255, 2, 3, false}, // no such level: none
    };
    for (const auto &c : links)
        EXPECT_EQ(Linked(c.level, 2, 3, c.machine, c.point), c.follows)
            << int(c.level) << " " << c.machine << " " << c.point;
}

TEST(TrendPointerRangeDrag, DownTakesTheValueThereUpGrowsWithTheSquare)
{
    // Range 10 on a plot 2000 twips high: 0.005 per twip.
    const TrendPlot::Geometry g = plotOf();
    const double perTwip = double(0.005f);
    const struct {
        float range;
        double drag;
        std::optional<double> value;
    } cases[] = {
        {10, 1000, 5},             // halfway down: the value there
        {10, 0, 10},               // released where it started
        {10, 1999.6, 0},           // rounded to 2000 twips: the bottom
        {10, 2000.4, 0},           // rounded back to 2000: still taken
        {10, 2001, std::nullopt},  // below the plot: ignored
        {10, -50, 10},             // 2500 x 0.005 = 12.5 < 2 R: the range stays
        {10, -100, 40},            // 10000 x 0.005 = 50: |10 - 50|
        {10, -1e6, 1e12 * perTwip - 10},   // far above the window: no overflow
        {10, -1e15, 1e30 * perTwip},
    };
    for (const auto &c : cases) {
        const auto v = DraggedRange(c.range, c.drag, g);
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.drag;
        if (v) {
            EXPECT_NEAR(*v, *c.value, 1e-6 * std::max(1.0, *c.value)) << c.drag;
        }
    }
}

TEST(TrendPointerRangeDrag, GuideStaysOnThePlotAndTheLabelBesideThePointer)
{
    // Picture 8600 x 3000: the plot area runs 600 .. 4600 and 300 .. 2300.
    const TrendPlot::Geometry g = plotOf();
    const struct {
        double x, y;
        double lineY, labelLeft;
    } cases[] = {
        {2000, 700, 1000, 600 + 2000 - 500},
        {100, -500, 300, 600},     // above the plot and left of it: top edge, left edge
        {9000, 5000, 2300, 4100},  // below and right: bottom edge, label ends at the right edge
    };
    for (const auto &c : cases) {
        const RangeGuide guide = PlaceRangeGuide(c.x, c.y, 500, 200, 8600, 3000, g);
        EXPECT_DOUBLE_EQ(guide.lineY, c.lineY) << c.x;
        EXPECT_DOUBLE_EQ(guide.lineLeft, 600) << c.x;
        EXPECT_DOUBLE_EQ(guide.lineRight, 4600) << c.x;
        EXPECT_DOUBLE_EQ(guide.labelLeft, c.labelLeft) << c.x;
        EXPECT_DOUBLE_EQ(guide.labelTop, c.lineY - 100) << c.x;
    }
}

class TrendPointerTip : public EnglishLocaleTest {};

TEST_F(TrendPointerTip, TextHasDateValueAndBaseline)
{
    const double date = 46000.5;
    const QString when = VB::formatDate(date, "Long Date") + ' ' + VB::formatDate(date, "Long Time");
    EXPECT_EQ(MarkerTipText(1, date, 2.5f, 5, "mm/s", false), when + "\r\nOverall = 2.500 mm/s");
    EXPECT_EQ(MarkerTipText(2, date, 0.25f, 0.5f, "g", true),
              when + "\r\nBearing condition = 0.2500 g\r\nBaseLine");
    EXPECT_EQ(MarkerTipText(3, date, 12, 100, "gE", false), when + "\r\nEnvelope = 12.0 gE");
    EXPECT_EQ(MarkerTipText(4, date, 1, 5, "mm/s", true), QString());
}

TEST(TrendPointerTipPlace, PulledBackAtTheLimitsGreaterOrEqual)
{
    // Plot 4000 x 2000 (as coordinates); marker 120 x 120; tooltip 1000 x 400.
    const TrendPlot::Geometry g = plotOf();
    const struct {
        double markerLeft, markerTop;
        double left, top;
    } cases[] = {
        {1000, 500, 1220, 720},
        {2779, 1379, 2999, 1599},   // ends one twip before both limits: stays
        {2780, 1380, 3000, 1600},   // ends exactly on them
        {3500, 1900, 3000, 1600},
    };
    for (const auto &c : cases) {
        const TipPlace p = PlaceMarkerTip(c.markerLeft, c.markerTop, 120, 120, 1000, 400, g);
        EXPECT_DOUBLE_EQ(p.left, c.left) << c.markerLeft;
        EXPECT_DOUBLE_EQ(p.top, c.top) << c.markerLeft;
    }
}

TEST(TrendPointerZoom, DoubleClicksToggleMaximisedAndNormal)
{
    const qint16 cases[][2] = {{0, 2}, {1, 2}, {2, 0}, {3, 3}, {-1, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(NextZoomState(c[0]), c[1]) << c[0];
}

} // namespace
