// Margins, scale, limits and date placement of a trend plot.
#include "trends/trend_plot_geometry.h"

#include <algorithm>

#include "platform/vb/vb_numbers.h"
#include "shared/units.h"

#include <cmath>

namespace TrendPlot {

double Geometry::x(int position) const
{
    return double(MarginLeft) + (position - 0.5) / double(PointsPerTwip);
}

double Geometry::y(float value) const
{
    if (ValuePerTwip <= 0)
        return bottom();
    return bottom() - double(value / ValuePerTwip);
}

double Geometry::zoneEdge(float limit) const
{
    double edge = double(MarginTop) + PlotHeight - (ValuePerTwip > 0 ? double(limit / ValuePerTwip) : 0.0);
    return edge < MarginTop ? double(MarginTop) : edge;
}

int Geometry::positionAt(double xTwips) const
{
    return int(std::floor((xTwips - MarginLeft) * double(PointsPerTwip))) + 1;
}

Geometry ComputeGeometry(double surfaceWidth, double surfaceHeight, const TextMetrics &metrics,
                         Measure measure, int count, float range)
{
    const QString zero = QStringLiteral("0");
    const double zeroWidth = metrics.width(zero), zeroHeight = metrics.height(zero);
    Geometry g;
    g.surfaceWidth = surfaceWidth;
    g.surfaceHeight = surfaceHeight;
    g.MarginLeft = float(7 * zeroWidth);
    g.MarginRight = float(measure == Overall ? OverallMarginRight : 4 * zeroWidth);
    g.MarginTop = float(1.5 * zeroHeight);
    g.MarginBottom = float(3 * zeroHeight);
    g.PlotWidth = qint32(VB::roundHalfEven(surfaceWidth - g.MarginLeft - g.MarginRight));
    g.PlotHeight = qint32(VB::roundHalfEven(surfaceHeight - g.MarginTop - g.MarginBottom));
    if (g.PlotWidth < 1)
        g.PlotWidth = 1;
    if (g.PlotHeight < 1)
        g.PlotHeight = 1;
    g.PointsPerTwip = float(count) / float(g.PlotWidth);
    g.ValuePerTwip = range / float(g.PlotHeight);
    return g;
}

Limits OverallLimits(float overallW, float overallD, bool metric)
{
    auto form = [metric](float stored) {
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
    if (limits.warning == NoLimit && limits.danger == NoLimit)
        return MarkerNoLimit;
    quint32 colour = MarkerOk;
    if (value >= limits.warning)
        colour = MarkerWarning;
    if (value >= limits.danger)
        colour = MarkerDanger;
    return colour;
}

double LabelLeft(const Geometry &geometry, int position, double width, double rightEdge)
{
    return std::min(geometry.x(position) - width / 2, rightEdge - width);
}

std::vector<int> DatedPositions(const Geometry &geometry, const std::vector<double> &dateWidths,
                                double rightEdge)
{
    std::vector<int> dated;
    double lastLeft = -double(geometry.MarginLeft);
    for (int i = 1; i <= int(dateWidths.size()); ++i) {
        const double width = dateWidths[size_t(i - 1)];
        const double left = LabelLeft(geometry, i, width, rightEdge);
        if (lastLeft + width < left) {
            dated.push_back(i);
            lastLeft = left;
        }
    }
    return dated;
}

} // namespace TrendPlot
