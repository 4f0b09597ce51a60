#include "trends/trend_plot.h"

#include "platform/views/picture_box.h"
#include "fixed_text_metrics.h"
#include "support/locale_guard.h"

#include <gtest/gtest.h>

using namespace TrendPlot;

namespace {

constexpr quint32 AxisBack = 0xE0E0E0;
constexpr quint32 TrendBack = 0xFFFFF0;
constexpr quint32 AxisFont = 0x400000;

class TrendPlotImage : public EnglishLocaleTest {
protected:
    TrendPlotImage()
    {
        box.setSize(10380, 4320);
        input.points = {{46000, 1, false}, {46001, 3, true}, {46002, 5, false}};
        input.range = 5;
        input.largest = 5;
        input.limits = OverallLimits(2, 4, true);
        input.unitText = "mm/s";
        input.detectorText = "RMS";
        input.showGrid = false;
        input.colours.axisBack = AxisBack;
        input.colours.trendBack = TrendBack;
        input.colours.axisFont = AxisFont;
    }

    qint64 at(double x, double y) const { return box.Point(x, y); }

    PictureBox box;
    PlotInput input;
    const FixedTextMetrics metrics{90, 195};
};

TEST_F(TrendPlotImage, ZonesMarkersMarginsAndFrameWhereTheGeometrySaysSo)
{
    const PlotResult r = Draw(box, input, metrics);
    const Geometry &g = r.geometry;
    EXPECT_FLOAT_EQ(g.MarginLeft, 630);
    EXPECT_EQ(g.PlotHeight, 3442);
    EXPECT_TRUE(r.alarmLimitsSet);
    EXPECT_FALSE(r.rangeFixed);

    // Zones: danger above the value 4, warning between 2 and 4, OK below 2, in a column
    // between the first two slots where no line or marker passes.
    const double x = (g.x(1) + g.x(2)) / 2 + 300;
    EXPECT_EQ(at(x + 1500, g.y(4.5f)), ZoneDanger);
    EXPECT_EQ(at(x + 1500, g.y(3.0f) + 200), ZoneWarning);
    EXPECT_EQ(at(x - 600, g.y(0.5f)), ZoneOk);

    // Margins in their colour, the frame in the text colour.
    EXPECT_EQ(at(100, 2000), AxisBack);
    EXPECT_EQ(at(g.right() + 1000, 2000), AxisBack);
    EXPECT_EQ(at(3000, g.bottom() + 300), AxisBack);
    EXPECT_EQ(at(g.MarginLeft, 2000), AxisFont);
    EXPECT_EQ(at(g.right(), 2000), AxisFont);

    // One marker per measurement, coloured by its zone, 120 twips wide around its point.
    ASSERT_EQ(r.markers.size(), 3u);
    const quint32 colours[] = {MarkerOk, MarkerWarning, MarkerDanger};
    for (size_t i = 0; i < 3; ++i) {
        const PlotMarker &m = r.markers[i];
        EXPECT_TRUE(m.inside) << i;
        EXPECT_EQ(m.colour, colours[i]) << i;
        EXPECT_NEAR(m.x, g.x(int(i) + 1), 1e-9);
        EXPECT_EQ(at(m.x + 40, m.y + 40), colours[i]) << i;
        EXPECT_NE(at(m.x + 120, m.y + 120), colours[i]) << i;
    }
    EXPECT_TRUE(r.markers[1].baseline);
    // Every date fits: the short dates are written under each point.
    EXPECT_EQ(r.datedPositions, (std::vector<int>{1, 2, 3}));
}

TEST_F(TrendPlotImage, AlarmZonesOffKeepTheMarkerColours)
{
    input.showAlarm = false;
    const PlotResult r = Draw(box, input, metrics);
    const Geometry &g = r.geometry;
    const double x = (g.x(1) + g.x(2)) / 2 + 300;
    EXPECT_EQ(at(x + 1500, g.y(4.5f)), TrendBack);
    EXPECT_EQ(at(x - 600, g.y(0.5f)), TrendBack);
    EXPECT_EQ(at(r.markers[2].x + 40, r.markers[2].y + 40), MarkerDanger);
}

TEST_F(TrendPlotImage, OneLimitDrawsNoZones)
{
    input.limits = OverallLimits(0, 4, true);
    const PlotResult r = Draw(box, input, metrics);
    EXPECT_FALSE(r.alarmLimitsSet);
    const double x = (r.geometry.x(1) + r.geometry.x(2)) / 2 + 300;
    EXPECT_EQ(at(x + 1500, r.geometry.y(4.5f)), TrendBack);
    EXPECT_EQ(r.markers[0].colour, MarkerOk);
    EXPECT_EQ(r.markers[2].colour, MarkerDanger);
}

TEST_F(TrendPlotImage, ValueAboveAFixedRangeHasNoMarker)
{
    input.range = 2;
    const PlotResult r = Draw(box, input, metrics);
    EXPECT_TRUE(r.rangeFixed);
    EXPECT_TRUE(r.markers[0].inside);
    EXPECT_FALSE(r.markers[1].inside);
    EXPECT_FALSE(r.markers[2].inside);
    // Limits at or above the range give zones of no height: the OK zone fills the plot area.
    EXPECT_EQ(at((r.geometry.x(1) + r.geometry.x(2)) / 2 + 300, r.geometry.MarginTop + 100), ZoneOk);
}

TEST_F(TrendPlotImage, NegativeBearingValuesAreLeftOut)
{
    input.measure = BearingCondition;
    input.limits = StoredLimits(0, 0);
    input.points = {{46000, -1, false}, {46001, 2, false}, {46002, -1, false}, {46003, 4, false}};
    const PlotResult r = Draw(box, input, metrics);
    ASSERT_EQ(r.markers.size(), 2u);
    EXPECT_EQ(r.markers[0].position, 2);
    EXPECT_EQ(r.markers[1].position, 4);
    EXPECT_EQ(r.markers[0].colour, MarkerNoLimit);
    // The line runs straight from position 2 to position 4 over the left-out one.
    const Geometry &g = r.geometry;
    const double midX = g.x(3), midY = (g.y(2) + g.y(4)) / 2;
    EXPECT_EQ(at(midX, midY), input.colours.trendLine);
    // An overall plot draws negative values.
    input.measure = Overall;
    EXPECT_EQ(Draw(box, input, metrics).markers.size(), 4u);
}

} // namespace

TEST_F(TrendPlotImage, NoDateOrTimeLabelRunsIntoTheNext)
{
    // 24 weekly measurements: "12:00:00 PM" (11 characters) is wider than "1/9/2026".
    input.points.clear();
    for (int week = 0; week < 24; ++week)
        input.points.push_back({46000 + 7.0 * week + 0.5, 1, false});
    const PlotResult r = Draw(box, input, metrics);
    ASSERT_GE(r.datedPositions.size(), 2u);
    const double timeWidth = metrics.width(QStringLiteral("12:00:00 PM"));
    for (size_t k = 1; k < r.datedPositions.size(); ++k) {
        const double gap = r.geometry.x(r.datedPositions[k]) - r.geometry.x(r.datedPositions[k - 1]);
        EXPECT_GT(gap, timeWidth) << k;
    }
}
