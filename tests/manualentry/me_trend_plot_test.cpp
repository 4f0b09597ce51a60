// Where the manual-entry trend puts its values, axis and alarm bands, from known text sizes,
// and that a flat or inverted range still draws.
#include "manualentry/me_trend_plot.h"
#include "platform/views/picture_box.h"
#include "trends/trend_plot.h"
#include "support/locale_guard.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace METrendPlot;
using modManualEntry::MELimits;
using modManualEntry::METrend;

namespace {

// Every character 100 twips wide, every text 200 twips high.
class FixedMetrics : public TextMetrics {
public:
    double width(const QString &text) const override { return 100.0 * text.size(); }
    double height(const QString &) const override { return 200; }
};

METrend trendOf(std::vector<float> values, float low, float high, MELimits limits = {})
{
    METrend trend;
    for (size_t i = 0; i < values.size(); ++i) {
        trend.values.push_back({45000.0 - double(i), values[i], int(i) + 1});
        trend.codes.push_back(modManualEntry::CodeOk);
    }
    trend.RangeLO = low;
    trend.RangeHI = high;
    trend.limits = limits;
    trend.UnitStr = QStringLiteral("bar");
    return trend;
}

TEST(METrendGeometry, ValuesStandInEqualSlotsNewestAtTheRight)
{
    const Geometry g = ComputeGeometry(7000, 3000, FixedMetrics(), 4, 300, {0, 100});
    EXPECT_FLOAT_EQ(g.LeftMargin, 600);
    EXPECT_FLOAT_EQ(g.RightMargin, 300);
    EXPECT_FLOAT_EQ(g.TopMargin, 200);
    EXPECT_FLOAT_EQ(g.BottomMargin, 300);
    EXPECT_FLOAT_EQ(g.PlotWidth, 6100);
    // Slots by index, whatever the dates: SW - R - (i + 0.5) x PlotWidth / n.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(g.x(i), 7000 - 300 - (i + 0.5) * 6100 / 4, 0.05) << i;
    EXPECT_NEAR(g.y(0), 2700, 1e-3);
    EXPECT_NEAR(g.y(100), 200, 1e-3);
    // A click between two marker centres selects the left one; the left margin none.
    EXPECT_EQ(g.indexAt((g.x(1) + g.x(2)) / 2), 2);
    EXPECT_EQ(g.indexAt(100), 4);

    const Geometry one = ComputeGeometry(7000, 3000, FixedMetrics(), 1, 0, {0, 100});
    EXPECT_NEAR(one.x(0), 7000 / 2.0 + 600 - 300, 1e-3);
}

TEST(METrendGeometry, AFlatOrInvertedRangeGetsAUsableAxis)
{
    struct Case {
        float low, high, expectLow, expectHigh;
    };
    for (const Case &c : {Case{50, 50, 50, 50.1f}, Case{100, 0, 0, 100}, Case{5, 4.99f, 4.99f, 5.09f},
                          Case{0, 0.05f, 0, 0.1f}, Case{0, 0.06f, 0, 0.06f}}) {
        SCOPED_TRACE(testing::Message() << c.low << " to " << c.high);
        const AxisRange range = UsableRange(c.low, c.high);
        EXPECT_NEAR(range.low, c.expectLow, 1e-5);
        EXPECT_NEAR(range.high, c.expectHigh, 1e-5);
        const Geometry g = ComputeGeometry(7000, 3000, FixedMetrics(), 3, 2, range);
        EXPECT_GT(g.ValuePerTwip, 0);
        EXPECT_GE(DivisionCount(g.ValueSpan, DivisionOf(g.ValueSpan).step), 1);
        EXPECT_NEAR(g.y(range.low), g.bottom(), 1e-3);
    }
}

TEST(METrendGeometry, DivisionsOfTheValueAxis)
{
    struct Case {
        float span;
        float step;
        const char *format;
        int count;
    };
    for (const Case &c : {Case{5, 0.2f, "0.00", 25}, Case{150, 100, "0", 2}, Case{250, 100, "0", 2},
                          Case{350, 100, "0", 4}, Case{1, 0.1f, "0.000", 10}, Case{200000, 100000, "0", 2}}) {
        SCOPED_TRACE(c.span);
        const Division d = DivisionOf(c.span);
        EXPECT_FLOAT_EQ(d.step, c.step);
        EXPECT_EQ(d.valueFormat, QString::fromLatin1(c.format));
        EXPECT_EQ(DivisionCount(c.span, d.step), c.count);
    }
}

TEST(METrendGeometry, AnUnsetLimitStandsAtTheEdgeOfTheRange)
{
    MELimits high;
    high.AlertHI = 60;
    high.DangerHI = 80;
    const std::vector<Band> highBands = AlarmBands(high, {0, 100});
    ASSERT_EQ(highBands.size(), 5u);
    EXPECT_FLOAT_EQ(highBands[0].from, 60);   // green down to the bottom
    EXPECT_FLOAT_EQ(highBands[0].to, 0);
    EXPECT_FLOAT_EQ(highBands[3].from, 100);  // red above the danger limit
    EXPECT_FLOAT_EQ(highBands[3].to, 80);

    MELimits low;   // a low warning limit alone
    low.AlertLO = 20;
    const std::vector<Band> lowBands = AlarmBands(low, {0, 100});
    EXPECT_FLOAT_EQ(lowBands[0].from, 100);   // green above it, not red
    EXPECT_FLOAT_EQ(lowBands[0].to, 20);
    EXPECT_FLOAT_EQ(lowBands[3].from, lowBands[3].to);   // no red band at the top

    // Drawn: the top of the plot is green, its bottom yellow.
    const LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    PictureBox box;
    box.setSize(7000, 3000);
    const METrend trend = trendOf({50, 40}, 0, 100, low);
    Input input;
    input.trend = &trend;
    input.showGrid = false;
    const Result result = Draw(box, input, TrendPlot::PictureTextMetrics(box));
    const Geometry &g = result.geometry;
    EXPECT_EQ(box.Point(g.LeftMargin + 200, g.TopMargin + 100), 0xC0FFC0);
    EXPECT_EQ(box.Point(g.LeftMargin + 200, g.y(10)), 0xC0FFFF);
}

TEST(METrendDrawing, AFlatAndAnInvertedRangeDrawTheirValuesInsideThePicture)
{
    const LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        float low, high;
        double heightOf50;   // where the value 50 stands: 0 the bottom edge, 1 the top edge
    };
    // A flat range follows the values (heightOf50 -1: well inside the plot, off its edges).
    for (const Case &c : {Case{50, 50, -1}, Case{100, 0, 0.5}}) {
        SCOPED_TRACE(testing::Message() << c.low << " to " << c.high);
        PictureBox box;
        box.setSize(7000, 3000);
        const METrend trend = trendOf({50, 50.05f, 50.02f}, c.low, c.high);
        Input input;
        input.trend = &trend;
        input.paintMarkers = true;
        const Result result = Draw(box, input, TrendPlot::PictureTextMetrics(box));
        ASSERT_EQ(result.markers.size(), 3u);
        const Geometry &g = result.geometry;
        for (const Marker &m : result.markers) {
            EXPECT_GE(m.y, g.TopMargin - 1);
            EXPECT_LE(m.y, g.bottom() + 1);
        }
        if (c.heightOf50 < 0) {
            EXPECT_GT(result.markers[0].y, g.TopMargin + 0.1 * g.PlotHeight);
            EXPECT_LT(result.markers[0].y, g.bottom() - 0.1 * g.PlotHeight);
        } else {
            EXPECT_NEAR(result.markers[0].y, g.bottom() - c.heightOf50 * g.PlotHeight, 1);
        }
    }
}

TEST(METrendGeometry, ARangeLeftUnsetFollowsTheValues)
{
    struct Case {
        const char *what;
        float low, high;
        std::vector<float> values;
        float expectLow, expectHigh;
    };
    const Case cases[] = {
        // A point without stored settings reads 0 to 0: the values decide, one division beyond.
        {"no settings", 0, 0, {5, 6.5f, 8, 9.5f, 11}, 4, 12},
        {"one value", 0, 0, {50}, 45, 55},
        {"values at 0", 0, 0, {0, 0}, -0.1f, 0.1f},
        {"negative values", 0, 0, {-20, -12}, -21, -11},
        {"too narrow to draw", 7, 7.01f, {7.2f, 7.5f}, 7.1f, 7.6f},
        // A range that draws is kept, whatever the values.
        {"a stored range", 0, 100, {5, 11}, 0, 100},
        {"inverted", 100, 0, {5, 11}, 0, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const AxisRange range = DrawnRange(trendOf(c.values, c.low, c.high));
        EXPECT_NEAR(range.low, c.expectLow, 1e-4);
        EXPECT_NEAR(range.high, c.expectHigh, 1e-4);
        for (float v : c.values) {
            EXPECT_LE(range.low, v);
            EXPECT_GE(range.high, v);
        }
    }
}

TEST(METrendCursor, ACursorDateTakesTheExactOrNearestOlderValue)
{
    const std::vector<double> dates = {45010, 45005, 45000};   // newest first
    EXPECT_EQ(NearestIndex(dates, 45005), 1);
    EXPECT_EQ(NearestIndex(dates, 45007.5), 1);   // halfway: the older one
    EXPECT_EQ(NearestIndex(dates, 45009), 0);
    EXPECT_EQ(NearestIndex(dates, -10000), 3);    // none within 50000 days
    EXPECT_EQ(NearestIndex({}, 45000), 0);
}

TEST(METrendCaption, ThePathShortensToTheRoomGiven)
{
    const auto width = [](const QString &text) { return 100.0 * text.size(); };
    EXPECT_EQ(Caption("Mill", "Fan", "Oil", 2000, width), QStringLiteral("Mill\\Fan\\Oil"));
    EXPECT_EQ(Caption("Mill", "Fan", "Oil", 1200, width), QStringLiteral("...\\Fan\\Oil"));
    EXPECT_EQ(Caption("Mill", "Fan", "Oil", 800, width), QStringLiteral("...\\Oil"));
    EXPECT_EQ(CheckAlarm(3), 0x0000FFu);
    EXPECT_EQ(CheckAlarm(7), 0u);
    EXPECT_EQ(GetAlarmTXT(2), QStringLiteral("Warning"));
    EXPECT_EQ(GetAlarmTXT(0), QString());
}

} // namespace
