#include "trends/trend_plot_geometry.h"

#include "fixed_text_metrics.h"

#include <gtest/gtest.h>
#include <string>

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
    const Geometry g = ComputeGeometry(900, 500, zero90x195, Overall, 3, 1);
    EXPECT_FALSE(g.linesTable);
    EXPECT_EQ(g.PlotWidth, 1);
    EXPECT_EQ(g.PlotHeight, 1);
    EXPECT_TRUE(std::isfinite(g.x(3)));
    const Geometry noRange = ComputeGeometry(10380, 4320, zero90x195, Overall, 3, 0);
    EXPECT_EQ(noRange.y(5), noRange.bottom());
}

TEST(TrendPlotGeometry, TheOverallPlotKeepsItsTableMarginOnlyWhereTheTableFits)
{
    // Margins 630 left, 360 right without the table, 292.5 top and 585 bottom; the smallest plot
    // area is 720 x 292.5, the table's frame at least 345 high (a row 285 high and its gaps).
    const SurfaceSize smallest = SmallestSurface(zero90x195);
    EXPECT_DOUBLE_EQ(smallest.width, 630 + 360 + 720);
    EXPECT_DOUBLE_EQ(smallest.height, 292.5 + 585 + 292.5);
    const struct {
        double width, height;
        bool table;
    } surfaces[] = {
        {10380, 4320, true},
        {630 + 4000 + 720, 4320, true},
        {630 + 4000 + 719, 4320, false},
        {10380, 292.5 + 585 + 345, true},
        {10380, 292.5 + 585 + 344, false},
    };
    for (const auto &s : surfaces) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        EXPECT_EQ(TableFits(s.width, s.height, zero90x195), s.table);
        const Geometry overall = ComputeGeometry(s.width, s.height, zero90x195, Overall, 10, 1);
        EXPECT_EQ(overall.linesTable, s.table);
        EXPECT_FLOAT_EQ(overall.MarginRight, s.table ? 4000 : 360);
        // The other plots never leave room for a table.
        EXPECT_FALSE(ComputeGeometry(s.width, s.height, zero90x195, Envelope, 10, 1).linesTable);
    }
}

TEST(TrendPlotGeometry, ValueLabelsOnlyWhereTheyDoNotOverlap)
{
    const struct {
        double plotHeight;
        std::vector<int> ticks;
    } cases[] = {
        {800, {0, 1, 2, 3, 4}}, {780, {0, 1, 2, 3, 4}}, {779, {0, 2, 4}}, {390, {0, 2, 4}},
        {389, {0, 4}},          {195, {0, 4}},          {194, {4}},       {1, {4}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LabelledValueTicks(c.plotHeight, 195), c.ticks) << c.plotHeight;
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
    const std::vector<int> dated = DatedPositions(g, std::vector<double>(24, 600), 90);
    // Every third position has room; the newest is written too, in the place of the one before
    // it, which would touch it.
    const std::vector<int> expected = {1, 4, 7, 10, 13, 16, 19, 24};
    EXPECT_EQ(dated, expected);
    // Narrow dates are written at every position.
    EXPECT_EQ(DatedPositions(g, std::vector<double>(24, 200), 30).size(), 24u);
}

TEST(TrendPlotGeometry, DatesEndBeforeTheRightEdge)
{
    // Four slots 1437.5 twips wide; labels 2000 wide. The last one, centred, would end at 6661
    // twips, past the lines table's left edge at 6480: it ends there instead, and the dates
    // before it that it would touch are left out.
    const Geometry g = ComputeGeometry(10380, 4320, zero90x195, Overall, 4, 5);
    const struct {
        const char *what;
        int position;
        double width;
        double edge;
        double left;
    } labels[] = {
        {"centred where it fits", 2, 2000, 6480, 2786.25 - 1000},
        {"ending at the edge", 4, 2000, 6480, 4480},
        {"without an edge", 4, 2000, std::numeric_limits<double>::infinity(), 5661.25 - 1000},
        {"never left of the picture", 1, 3000, 6480, 0},
        {"wider than the room: from the left", 1, 7000, 6480, 0},
    };
    for (const auto &l : labels)
        EXPECT_NEAR(LabelLeft(g, l.position, l.width, l.edge), l.left, 1e-3) << l.what;

    const std::vector<double> widths(4, 2000);
    EXPECT_EQ(DatedPositions(g, widths, 0, 6480), (std::vector<int>{1, 4}));
    EXPECT_EQ(DatedPositions(g, widths, 0, 5700), (std::vector<int>{1, 4})) << "the newest pulled further left";
}

TEST(TrendPlotGeometry, WrittenLabelsNeverOverlapAndTheNewestIsAlwaysOne)
{
    // Labels as (left, width), oldest first, and the gap two written labels keep.
    const struct {
        const char *what;
        std::vector<LabelSpan> labels;
        double gap;
        std::vector<int> written;
    } cases[] = {
        {"none", {}, 0, {}},
        {"one", {{100, 50}}, 0, {1}},
        {"room for all", {{0, 50}, {100, 50}, {200, 50}}, 10, {1, 2, 3}},
        // "25 Mar 2021" is wider than "1 Apr 2021" after it: the narrower one, though its own
        // width fits between the two left edges, would run into the wider one.
        {"a wide date before a narrow one", {{0, 110}, {105, 100}, {300, 100}}, 0, {1, 3}},
        {"a gap too small", {{0, 100}, {105, 100}, {300, 100}}, 10, {1, 3}},
        {"a gap just large enough", {{0, 100}, {111, 100}, {300, 100}}, 10, {1, 2, 3}},
        {"the newest takes the place of the one before it", {{0, 100}, {150, 100}, {240, 100}}, 0, {1, 3}},
        {"the newest wider than all the others", {{0, 50}, {60, 50}, {0, 400}}, 0, {3}},
        // Labels pulled against the right edge stand left of where their order would put them.
        {"pulled against the edge", {{0, 100}, {300, 100}, {350, 100}, {400, 100}}, 0, {1, 4}},
        {"pulled further than an older one", {{0, 100}, {500, 200}, {400, 300}}, 0, {1, 3}},
    };
    for (const auto &c : cases) {
        const std::vector<int> written = LabelledPositions(c.labels, c.gap);
        EXPECT_EQ(written, c.written) << c.what;
        if (!c.labels.empty()) {
            ASSERT_FALSE(written.empty()) << c.what;
            EXPECT_EQ(written.back(), int(c.labels.size())) << c.what;
        }
        for (size_t a = 0; a < written.size(); ++a)
            for (size_t b = a + 1; b < written.size(); ++b) {
                const LabelSpan &first = c.labels[size_t(written[a] - 1)], &second = c.labels[size_t(written[b] - 1)];
                EXPECT_TRUE(first.right() + c.gap < second.left || second.right() + c.gap < first.left)
                    << c.what << ": " << written[a] << " and " << written[b];
            }
    }
}

} // namespace
