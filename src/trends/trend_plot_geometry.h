// Where a trend plot puts things: margins from the text size, the slots of the points, the
// value scale, the alarm limits and marker colours, and which positions get their date.
#pragma once

#include <QString>
#include <QtGlobal>
#include <limits>
#include <vector>

// The size of texts in the font a plot draws with, in twips; injectable so the geometry can be
// checked with known sizes.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual double width(const QString &text) const = 0;
    virtual double height(const QString &text) const = 0;
};

namespace TrendPlot {

// The measures a trend window shows (TrendMeasure).
enum Measure : quint8 { Overall = 1, BearingCondition = 2, Envelope = 3 };

// A limit that is not set, as the comparisons see it.
constexpr float NoLimit = 9999.0f;
// The right margin that the overall plot leaves for the spectrum-lines table.
constexpr double OverallMarginRight = 4000;
constexpr double MarkerHalfSize = 60;
constexpr double TickLength = 60;
constexpr double LongTickLength = 120;

// Colours 0x00BBGGRR.
constexpr quint32 MarkerNoLimit = 0x000000;
constexpr quint32 MarkerOk = 0x00FF00;
constexpr quint32 MarkerWarning = 0x00FFFF;
constexpr quint32 MarkerDanger = 0x0000FF;
constexpr quint32 ZoneDanger = 0xB4B4FF;
constexpr quint32 ZoneWarning = 0xB4FFFF;
constexpr quint32 ZoneOk = 0xB4FFB4;

struct Geometry {
    double surfaceWidth = 0;    // SW
    double surfaceHeight = 0;   // SH
    float MarginLeft = 0;
    float MarginRight = 0;
    float MarginTop = 0;
    float MarginBottom = 0;
    qint32 PlotWidth = 0;
    qint32 PlotHeight = 0;
    float PointsPerTwip = 0;
    float ValuePerTwip = 0;

    // Centre of the slot of position i (1 to count).
    double x(int position) const;
    // Height of a value: 0 on the bottom edge, the range on the top edge.
    double y(float value) const;
    double bottom() const { return surfaceHeight - MarginBottom; }
    double right() const { return surfaceWidth - MarginRight; }
    // Edge of an alarm zone at a limit, never above the plot area.
    double zoneEdge(float limit) const;
    // The position whose slot holds x, not kept within 1 and count.
    int positionAt(double xTwips) const;
};

// Margins from the size of the text "0"; a plot area that the margins leave no room for is
// taken as one twip wide or high, so that the scale factors stay finite.
Geometry ComputeGeometry(double surfaceWidth, double surfaceHeight, const TextMetrics &metrics,
                         Measure measure, int count, float range);

// The warning and danger limit of a measure as its plot compares them.
struct Limits {
    float warning = NoLimit;
    float danger = NoLimit;
    // Both limits set: the alarm zones can be drawn.
    bool bothSet() const { return warning != NoLimit && danger != NoLimit; }
};
// A stored limit of 0 is not set for every measure (a bearing-condition value is never
// compared with an unset limit); overall limits are stored metric and are divided by the mm per inch for
// an imperial plot.
Limits OverallLimits(float overallW, float overallD, bool metric);
Limits StoredLimits(float warning, float danger);

// Black without limits, else green, yellow from the warning limit, red from the danger limit.
quint32 MarkerColour(float value, const Limits &limits);

// The left edge of a label `width` wide under a position: centred under it, or ending at
// `rightEdge` where it would run past it (into the lines table or out of the picture).
double LabelLeft(const Geometry &geometry, int position, double width, double rightEdge);

// The positions (1 to count) whose date and time are written: a date only where its left edge
// (LabelLeft) lies more than one date width right of the last date written.
std::vector<int> DatedPositions(const Geometry &geometry, const std::vector<double> &dateWidths,
                                double rightEdge = std::numeric_limits<double>::infinity());

} // namespace TrendPlot
