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

// The smallest plot area a plot is drawn in, in widths and heights of the text "0": in a
// narrower or lower one the texts of its axes would run into each other.
constexpr double SmallestPlotZeroWidths = 8;
constexpr double SmallestPlotZeroHeights = 1.5;

// The smallest surface a plot is drawn on, in twips: its margins (the narrow right one) around
// the smallest plot area.
struct SurfaceSize {
    double width = 0;
    double height = 0;
};
SurfaceSize SmallestSurface(const TextMetrics &metrics);
// Whether a surface of this size holds the overall plot with the lines table in its right
// margin (the table scrolls in a frame as low as the smallest plot area, where one of its parts
// shows whole). A narrower or lower one shows the overall plot without the table, in the narrow
// margin of the other plots.
bool TableFits(double surfaceWidth, double surfaceHeight, const TextMetrics &metrics);

// The height of the lowest surface, in twips, whose overall plot shows the lines table whole:
// its title, heads, TOTAL and every line row without scrolling.
double WholeTableSurfaceHeight(const TextMetrics &metrics);

struct Geometry {
    double surfaceWidth = 0;    // SW
    double surfaceHeight = 0;   // SH
    // The overall plot leaves its wide right margin to the lines table.
    bool linesTable = false;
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

// Margins from the size of the text "0" (the overall plot's wide right margin only where the
// lines table fits); a plot area that the margins leave no room for is taken as one twip wide or
// high, so that the scale factors stay finite.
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

// The ticks of the value axis (k = 0 to 4 for the value k x range / 4) whose label is written,
// so that labels as high as `textHeight` never overlap: all five where the plot area is high
// enough, else every second one, else the bottom and the top, else the top.
std::vector<int> LabelledValueTicks(double plotHeight, double textHeight);

// The left edge of a label `width` wide under a position: centred under it, or ending at
// `rightEdge` where it would run past it (into the lines table or out of the picture), and never
// starting left of the picture.
double LabelLeft(const Geometry &geometry, int position, double width, double rightEdge);

// A label of the time axis as it would stand: its left edge and its width, in twips.
struct LabelSpan {
    double left = 0;
    double width = 0;
    double right() const { return left + width; }
};

// Which labels are written, as positions 1 to the count (oldest first): the newest always, and
// from the oldest on every label that stays more than `gap` clear of the label written before it
// and of the newest one. Written labels never overlap, whatever their widths.
std::vector<int> LabelledPositions(const std::vector<LabelSpan> &labels, double gap);

// The positions (1 to count) whose date and time are written, with labels `dateWidths` wide
// placed by LabelLeft (LabelledPositions).
std::vector<int> DatedPositions(const Geometry &geometry, const std::vector<double> &dateWidths, double gap,
                                double rightEdge = std::numeric_limits<double>::infinity());

} // namespace TrendPlot
