// Margins, scale, limits and date placement of a trend plot.
#include "trends/trend_plot_geometry.h"

#include <algorithm>

#include "platform/vb/vb_numbers.h"
#include "trends/peak_lines_layout.h"
#include "shared/units.h"

#include <cmath>

namespace TrendPlot {

double Geometry::x(int position) const
{
    // Slot i spans (i - 1) to i slots from the left margin, so its centre is at i - 0.5 slots.
    // With 100 points over a 5000-twip plot (0.02 per twip), position 1 sits 25 twips right of the
    // margin.
    return double(MarginLeft) + (position - 0.5) / double(PointsPerTwip);
}

double Geometry::y(float value) const
{
    // A zero or negative scale (a range of 0) puts every value on the bottom edge instead of
    // dividing by it.
    if (ValuePerTwip <= 0)
        return bottom();
    // With a range of 10 over 2000 twips (0.005 per twip), the value 5 stands 1000 twips above the
    // bottom.
    return bottom() - double(value / ValuePerTwip);
}

double Geometry::zoneEdge(float limit) const
{
    // Measured up from MarginTop + PlotHeight, the rounded bottom of the plot area; an unset scale
    // gives that bottom itself.
    double edge = double(MarginTop) + PlotHeight - (ValuePerTwip > 0 ? double(limit / ValuePerTwip) : 0.0);
    // A limit above the range would land in the top margin, so the edge stops at MarginTop.
    return edge < MarginTop ? double(MarginTop) : edge;
}

int Geometry::positionAt(double xTwips) const
{
    // Inverse of x: with 0.02 per twip, a point 25 twips right of the margin gives floor(0.5) + 1
    // = 1, and a point left of the margin gives 0 or less.
    return int(std::floor((xTwips - MarginLeft) * double(PointsPerTwip))) + 1;
}

namespace {

struct Margins {
    double left, right, top, bottom;
};

// The margins of a plot from the size of "0", with the wide right margin of the lines table or
// the narrow one.
Margins MarginsFor(const TextMetrics &metrics, bool linesTable)
{
    const QString zero = QStringLiteral("0");
    const double zeroWidth = metrics.width(zero), zeroHeight = metrics.height(zero);
    // With "0" 120 wide and 240 high: left 840, right 480 (or the fixed 4000 for the table), top
    // 360, bottom 720.
    return {7 * zeroWidth, linesTable ? OverallMarginRight : 4 * zeroWidth, 1.5 * zeroHeight, 3 * zeroHeight};
}

} // namespace

SurfaceSize SmallestSurface(const TextMetrics &metrics)
{
    // Uses the narrow right margin, since the smallest surface is that of a plot without the lines
    // table.
    const Margins m = MarginsFor(metrics, false);
    const QString zero = QStringLiteral("0");
    return {m.left + m.right + SmallestPlotZeroWidths * metrics.width(zero),
            m.top + m.bottom + SmallestPlotZeroHeights * metrics.height(zero)};
}

bool TableFits(double surfaceWidth, double surfaceHeight, const TextMetrics &metrics)
{
    const Margins m = MarginsFor(metrics, true);
    const QString zero = QStringLiteral("0");
    const double frameHeight = surfaceHeight - m.top - m.bottom;
    // The width and the frame height must both hold; the height must reach the larger of the
    // smallest plot area and the table's smallest frame.
    return surfaceWidth >= m.left + m.right + SmallestPlotZeroWidths * metrics.width(zero)
        && frameHeight >= std::max(SmallestPlotZeroHeights * metrics.height(zero),
                                   TrendSpectrum::SmallestFrame(metrics.height(zero)));
}

double WholeTableSurfaceHeight(const TextMetrics &metrics)
{
    const Margins m = MarginsFor(metrics, true);
    const double zeroHeight = metrics.height(QStringLiteral("0"));
    return m.top + m.bottom
           + std::max(SmallestPlotZeroHeights * zeroHeight, TrendSpectrum::WholeFrame(zeroHeight));
}

Geometry ComputeGeometry(double surfaceWidth, double surfaceHeight, const TextMetrics &metrics,
                         Measure measure, int count, float range)
{
    Geometry g;
    g.surfaceWidth = surfaceWidth;
    g.surfaceHeight = surfaceHeight;
    // Only the overall measure ever gets the wide margin, and only when the table fits.
    g.linesTable = measure == Overall && TableFits(surfaceWidth, surfaceHeight, metrics);
    const Margins m = MarginsFor(metrics, g.linesTable);
    g.MarginLeft = float(m.left);
    g.MarginRight = float(m.right);
    g.MarginTop = float(m.top);
    g.MarginBottom = float(m.bottom);
    // Plot sizes are whole twips, rounded half to even.
    g.PlotWidth = qint32(VB::roundHalfEven(surfaceWidth - g.MarginLeft - g.MarginRight));
    g.PlotHeight = qint32(VB::roundHalfEven(surfaceHeight - g.MarginTop - g.MarginBottom));
    // Kept at 1 or more so that the divisions below never divide by zero or turn negative.
    if (g.PlotWidth < 1)
        g.PlotWidth = 1;
    if (g.PlotHeight < 1)
        g.PlotHeight = 1;
    // 100 points on 5000 twips gives 0.02 points per twip.
    g.PointsPerTwip = float(count) / float(g.PlotWidth);
    g.ValuePerTwip = range / float(g.PlotHeight);
    return g;
}

Limits OverallLimits(float overallW, float overallD, bool metric)
{
    auto form = [metric](float stored) {
        // A stored 0 becomes NoLimit, so that ordinary values never reach it in MarkerColour.
        if (stored == 0)
            return NoLimit;
        return metric ? stored : stored / ModShare::MillimetresPerInchF;
    };
    return {form(overallW), form(overallD)};
}

Limits StoredLimits(float warning, float danger)
{
    return {warning == 0 ? NoLimit : warning, danger == 0 ? NoLimit : danger};
}

quint32 MarkerColour(float value, const Limits &limits)
{
    // Black only when both limits are unset; with one set, the unset one stays at NoLimit and is
    // reached only by values of 9999 or more.
    if (limits.warning == NoLimit && limits.danger == NoLimit)
        return MarkerNoLimit;
    quint32 colour = MarkerOk;
    if (value >= limits.warning)
        colour = MarkerWarning;
    // Tested after the warning limit so that the danger colour wins: with warning 4 and danger 7,
    // the value 5 is yellow and 8 is red.
    if (value >= limits.danger)
        colour = MarkerDanger;
    return colour;
}

std::vector<int> LabelledValueTicks(double plotHeight, double textHeight)
{
    // Labels centred on ticks one step apart touch at most when the step is one text high.
    for (const int step : {1, 2, 4})
        if (plotHeight * step / 4 >= textHeight) {
            // The first step whose spacing (a quarter of the plot height times the step) holds a
            // label wins: a height of 1000 with labels 300 high fails step 1 (250) and takes step
            // 2 (500), giving ticks 0, 2 and 4.
            std::vector<int> ticks;
            for (int k = 0; k <= 4; k += step)
                ticks.push_back(k);
            return ticks;
        }
    // Not even the whole height holds a label, so only the top tick is labelled.
    return {4};
}

double LabelLeft(const Geometry &geometry, int position, double width, double rightEdge)
{
    // The limit at 0 is applied last, so a label wider than rightEdge starts at the picture's left
    // edge and runs past rightEdge.
    return std::max(0.0, std::min(geometry.x(position) - width / 2, rightEdge - width));
}

std::vector<int> LabelledPositions(const std::vector<LabelSpan> &labels, double gap)
{
    std::vector<int> written;
    // With no labels there are no positions; the code below needs labels.back().
    if (labels.empty())
        return written;
    const int newest = int(labels.size());
    const LabelSpan &last = labels.back();
    // A label pulled against the picture's right edge may stand left of an older one: each is
    // checked against the written one before it and against the newest, not only by its order.
    const LabelSpan *before = nullptr;
    // i is the 1-based position; the newest one is left out here and added after the loop.
    for (int i = 1; i < newest; ++i) {
        const LabelSpan &label = labels[size_t(i - 1)];
        // The gap must be strictly exceeded; the first candidate has nothing before it.
        const bool clearOfBefore = !before || label.left > before->right() + gap;
        const bool clearOfNewest = label.right() + gap < last.left;
        if (clearOfBefore && clearOfNewest) {
            written.push_back(i);
            before = &label;
        }
    }
    // With gap 50 and spans [0, 100], [120, 220], [300, 400], the first is written (100 + 50 <
    // 300) and the second is not (120 does not pass 150), giving 1 and 3.
    written.push_back(newest);
    return written;
}

std::vector<int> DatedPositions(const Geometry &geometry, const std::vector<double> &dateWidths, double gap,
                                double rightEdge)
{
    std::vector<LabelSpan> labels;
    // Positions are 1-based while the widths are indexed from 0.
    for (int i = 1; i <= int(dateWidths.size()); ++i) {
        const double width = dateWidths[size_t(i - 1)];
        labels.push_back({LabelLeft(geometry, i, width, rightEdge), width});
    }
    return LabelledPositions(labels, gap);
}

} // namespace TrendPlot
