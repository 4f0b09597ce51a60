// The manual-entry trend plot: where its values stand (equal slots by index, newest at the
// right), its value axis, its alarm bands, and the drawing of it all onto a picture box.
#pragma once

#include "manualentry/me_alarm.h"
#include "trends/trend_plot_geometry.h"

#include <functional>
#include <QString>
#include <QtGlobal>
#include <vector>

class PictureBox;

namespace METrendPlot {

// A range narrower than this (flat, inverted, or too fine for the smallest division) is drawn
// this wide, upwards from its low end.
constexpr float NarrowestSpan = 0.05f;
constexpr float MinimalSpan = 0.1f;

// The value axis as drawn: low and high end, never inverted and never narrower than
// MinimalSpan.
struct AxisRange {
    float low = 0, high = 0;
};
AxisRange UsableRange(float rangeLO, float rangeHI);
// The value axis a trend is drawn on: its range, swapped when inverted; a range narrower than
// NarrowestSpan (a point without stored settings reads 0 to 0) follows the values instead,
// from a whole division below the lowest to one above the highest.
AxisRange DrawnRange(const modManualEntry::METrend &trend);

struct Geometry {
    double ScaleWidth = 0, ScaleHeight = 0;
    float LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;
    float PlotWidth = 0, PlotHeight = 0;
    float RangeLO = 0, ValueSpan = 0;
    double TimeSpan = 1;      // days between the oldest and the newest value, 1 when 0
    float DaysPerTwip = 1, ValuePerTwip = 1;
    float SlotOffset = 0;     // minus half a slot
    int NrRecords = 0;

    // Centre of the marker of value i (0 newest).
    double x(int index) const;
    // Height of a value: RangeLO on the bottom edge of the plot, RangeHI on its top edge.
    double y(double value) const;
    double right() const { return ScaleWidth - RightMargin; }
    double bottom() const { return ScaleHeight - BottomMargin; }
    // The value a left click at x selects: the nearest marker centre to the left of it. Not
    // kept within the values (the caller hides the cursor for an index outside them).
    int indexAt(double xTwips) const;
};

// Margins from the text sizes, the slots of `count` values spanning `timeSpan` days and the
// value scale of the range. A surface the margins leave no room on is taken as one twip.
Geometry ComputeGeometry(double scaleWidth, double scaleHeight, const TextMetrics &metrics, int count,
                         double timeSpan, AxisRange range);

// The division step of the value axis and the number format of the values, by the span.
struct Division {
    float step = 0;
    QString valueFormat;
};
Division DivisionOf(float valueSpan);
// How many parts the value axis is cut into: span / step, halves to the even number, at least 1.
int DivisionCount(float valueSpan, float step);

// One alarm band, painted in order; a later band covers an earlier one where they overlap.
struct Band {
    float from = 0, to = 0;   // values
    quint32 colour = 0;
};
// The five bands between the limits and the range ends. An unset high limit stands at the top
// of the range and an unset low limit at its bottom, so that it paints no band of its own.
std::vector<Band> AlarmBands(const modManualEntry::MELimits &limits, AxisRange range);

// Marker colour and alarm text of an alarm code.
quint32 CheckAlarm(quint8 code);
QString GetAlarmTXT(quint8 code);

// The index a new cursor date chooses among dates newest first: an exact date at once,
// otherwise the nearest within 50000 days, the older of two equally near; `count` when none.
int NearestIndex(const std::vector<double> &datesNewestFirst, double date);

struct Colours {
    quint32 trendLine = 0xFF0000;   // ColorTrendRMS
    quint32 trendBack = 0xFFFFFF;
    quint32 axisBack = 0xFFFFFF;
    quint32 axisFont = 0x000000;
    quint32 grid = 0xC0C0C0;
};

struct Input {
    const modManualEntry::METrend *trend = nullptr;
    bool showAlarm = true;
    bool showGrid = true;
    Colours colours;
    // Paint the markers as squares (the off-screen picture); on the screen they are controls.
    bool paintMarkers = false;
};

struct Marker {
    int index = 0;
    double x = 0, y = 0;
    quint32 colour = 0;
};

struct Result {
    Geometry geometry;
    QString valueFormat;
    std::vector<Marker> markers;
};

// Draws the trend (at least one value) onto the box, which it clears first, in the trend
// windows' plot font.
Result Draw(PictureBox &box, const Input &input, const TextMetrics &metrics);

// The window title: the path Plant\Machine\Point, shortened to "...\Machine\Point" and then
// "...\Point" while it is not narrower than `room`.
QString Caption(const QString &plant, const QString &machine, const QString &point, double room,
                const std::function<double(const QString &)> &textWidth);

} // namespace METrendPlot
