#include "trends/trend_plot_geometry.h"

#include "fixed_text_metrics.h"

#include <gtest/gtest.h>

using namespace TrendPlot;

namespace {

const FixedTextMetrics zero90x195(90, 195);

TEST(TrendPlotGeometry, OverallPlotFromTheSizeOfZero)
{
    const Geometry g = ComputeGeometry(10380, 4320, zero90x195, Overall, 24, 5);
    EXPECT_FLOAT_EQ(g.MarginLeft, 630);
    EXPECT_FLOAT_EQ(g.MarginRight, 4000);
    EXPECT_FLOAT_EQ(g.MarginTop, 292.5f);
    EXPECT_FLOAT_EQ(g.MarginBottom, 585);
    EXPECT_EQ(g.PlotWidth, 5750);
    EXPECT_EQ(g.PlotHeight, 3442);   // 3442.5 rounds to even
    EXPECT_NEAR(g.x(2) - g.x(1), 239.58, 0.01);
    EXPECT_NEAR(g.x(1), 749.8, 0.05);
    EXPECT_FLOAT_EQ(g.ValuePerTwip, 5.0f / 3442);
}

TEST(TrendPlotGeometry, BearingAndEnvelopeLeaveANarrowRightMargin)
{
    for (Measure m : {BearingCondition, Envelope}) {
        const Geometry g = ComputeGeometry(10380, 4320, zero90x195, m, 10, 1);
        EXPECT_FLOAT_EQ(g.MarginRight, 360) << int(m);
        EXPECT_EQ(g.PlotWidth, 10380 - 630 - 360) << int(m);
    }
}

TEST(TrendPlotGeometry, ValuesAndSlots)
{
    const Geometry g = ComputeGeometry(10380, 4320, zero90x195, Overall, 1, 2);
    // One measurement stands in the middle of the plot area.
    EXPECT_NEAR(g.x(1), 630 + 5750 / 2.0, 1e-3);
    EXPECT_NEAR(g.y(0), 4320 - 585, 1e-6);
    EXPECT_NEAR(g.y(2), 292.5, 1.0);   // the range is on the top edge, up to the rounding
    EXPECT_NEAR(g.y(1), 4320 - 585 - 3442 / 2.0, 1e-3);
    EXPECT_EQ(g.positionAt(g.x(1)), 1);
}

TEST(TrendPlotGeometry, ZoneEdgesStopAtTheTop)
{
    const Geometry g = ComputeGeometry(10380, 4320, zero90x195, Overall, 5, 4);
    EXPECT_NEAR(g.zoneEdge(2), 292.5 + 3442 / 2.0, 1e-3);
    EXPECT_FLOAT_EQ(float(g.zoneEdge(4)), 292.5f);
    EXPECT_FLOAT_EQ(float(g.zoneEdge(9999)), 292.5f);
}

TEST(TrendPlotGeometry, SurfaceSmallerThanItsMarginsStaysFinite)
{
    const Geometry g = ComputeGeometry(3000, 500, zero90x195, Overall, 3, 1);
    EXPECT_EQ(g.PlotWidth, 1);
    EXPECT_EQ(g.PlotHeight, 1);
    EXPECT_TRUE(std::isfinite(g.x(3)));
    const Geometry noRange = ComputeGeometry(10380, 4320, zero90x195, Overall, 3, 0);
    EXPECT_EQ(noRange.y(5), noRange.bottom());
}

TEST(TrendPlotLimits, FormationAndMarkerColours)
{
    const struct {
        const char *name;
        Limits limits;
        float value;
        quint32 colour;
        bool zones;
    } cases[] = {
        {"no limits", OverallLimits(0, 0, true), 100, MarkerNoLimit, false},
        {"below warning", OverallLimits(2, 4, true), 1.9f, MarkerOk, true},
        {"on warning", OverallLimits(2, 4, true), 2, MarkerWarning, true},
        {"on danger", OverallLimits(2, 4, true), 4, MarkerDanger, true},
        {"danger only, below", OverallLimits(0, 5, true), 4.9f, MarkerOk, false},
        {"danger only, above", OverallLimits(0, 5, true), 5, MarkerDanger, false},
        {"imperial", OverallLimits(50.8f, 101.6f, false), 2.5f, MarkerWarning, true},
        {"imperial below", OverallLimits(50.8f, 101.6f, false), 1.9f, MarkerOk, true},
        // A bearing-condition warning limit of 0 is not set: it does not turn every marker yellow.
        {"bearing condition, warning 0", StoredLimits(0, 5), 1, MarkerOk, false},
        {"bearing condition, both 0", StoredLimits(0, 0), 1, MarkerNoLimit, false},
        {"envelope not set", StoredLimits(9999, 9999), 1, MarkerNoLimit, false},
        {"envelope", StoredLimits(1, 2), 3, MarkerDanger, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MarkerColour(c.value, c.limits), c.colour) << c.name;
        EXPECT_EQ(c.limits.bothSet(), c.zones) << c.name;
    }
    const Limits imperial = OverallLimits(50.8f, 101.6f, false);
    EXPECT_FLOAT_EQ(imperial.warning, 2);
    EXPECT_FLOAT_EQ(imperial.danger, 4);
}

TEST(TrendPlotGeometry, DatesOnlyWhereTheyHaveRoom)
{
    const Geometry g = ComputeGeometry(10380, 4320, zero90x195, Overall, 24, 5);
    const std::vector<int> dated = DatedPositions(g, std::vector<double>(24, 600));
    const std::vector<int> expected = {1, 4, 7, 10, 13, 16, 19, 22};
    EXPECT_EQ(dated, expected);
    // Narrow dates are written at every position.
    EXPECT_EQ(DatedPositions(g, std::vector<double>(24, 200)).size(), 24u);
}

TEST(TrendPlotGeometry, DatesEndBeforeTheRightEdge)
{
    // Four slots 1437.5 twips wide; labels 2000 wide. The last one, centred, would end at 6661
    // twips, past the lines table's left edge at 6480: it ends there instead, and is left out
    // when that brings it too close to the date before.
    const Geometry g = ComputeGeometry(10380, 4320, zero90x195, Overall, 4, 5);
    const struct {
        const char *what;
        int position;
        double edge;
        double left;
    } labels[] = {
        {"centred where it fits", 2, 6480, 2786.25 - 1000},
        {"ending at the edge", 4, 6480, 4480},
        {"without an edge", 4, std::numeric_limits<double>::infinity(), 5661.25 - 1000},
    };
    for (const auto &l : labels)
        EXPECT_NEAR(LabelLeft(g, l.position, 2000, l.edge), l.left, 1e-3) << l.what;

    const std::vector<double> widths(4, 2000);
    EXPECT_EQ(DatedPositions(g, widths, 6480), (std::vector<int>{2, 4}));
    EXPECT_EQ(DatedPositions(g, widths, 5700), (std::vector<int>{2})) << "pulled onto the date before";
}

} // namespace
