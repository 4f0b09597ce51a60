/*
 * Draws a manual-entry point's trend into a PictureBox and supplies the geometry that maps between
 * twips, values and value indexes. DrawnRange picks the value axis, and ComputeGeometry turns the
 * box size, text metrics, value count and time span into margins and scales. Draw then paints in a
 * fixed order: background or alarm bands, markers and lines, margin covers, value axis, date axis,
 * frame and unit. Its Result hands back the geometry and each marker's position and colour, so
 * callers work with the numbers the drawing used. The newest value is index 0, at the right.
 */
#include "manualentry/me_trend_plot.h"

#include "platform/views/picture_box.h"
#include "platform/vb/vb_numbers.h"
#include "platform/vb/vbformat.h"
#include "shared/translation.h"
#include "shared/units.h"
#include "trends/trend_plot.h"

#include <algorithm>
#include <cmath>

namespace METrendPlot {

namespace {

constexpr quint32 BandOk = 0xC0FFC0;
constexpr quint32 BandWarning = 0xC0FFFF;
constexpr quint32 BandDanger = 0xC0C0FF;
constexpr quint32 Black = 0x000000;
// Half the side of a painted marker, in twips; used only when paintMarkers is set.
constexpr double OffScreenMarkerHalf = 50;

} // namespace

AxisRange UsableRange(float rangeLO, float rangeHI)
{
    AxisRange range{std::min(rangeLO, rangeHI), std::max(rangeLO, rangeHI)};
    // The negated test also catches a NaN span. A span at or below NarrowestSpan widens to
    // MinimalSpan above the lower bound, and swapped bounds are ordered first: 100 and 0 give 0 to
    // 100.
    if (!(range.high - range.low > NarrowestSpan))
        range.high = range.low + MinimalSpan;
    return range;
}

AxisRange DrawnRange(const modManualEntry::METrend &trend)
{
    const AxisRange stored = UsableRange(trend.RangeLO, trend.RangeHI);
    // The stored range is used when it is wide enough or there are no values; only a flat stored
    // range makes the axis fit the values.
    if (std::abs(trend.RangeHI - trend.RangeLO) > NarrowestSpan || trend.values.isEmpty())
        return stored;
    double lowest = trend.values.front().Value, highest = lowest;
    for (const modManualEntry::MEValueRecord &value : trend.values) {
        lowest = std::min(lowest, double(value.Value));
        highest = std::max(highest, double(value.Value));
    }
    double low = lowest, high = highest;
    if (high - low <= NarrowestSpan) {
        // A single level gets room around it: a tenth of its size each way, at least the
        // narrowest axis in all.
        const double middle = (low + high) / 2;
        // Example: if every value is 50, half is 5 unless MinimalSpan / 2 is larger, giving 45 to
        // 55 before the rounding below.
        const double half = std::max(std::abs(middle) * 0.1, MinimalSpan / 2.0);
        low = middle - half;
        high = middle + half;
    }
    // Whole divisions of the axis the span asks for, the extreme values inside; a single's
    // step (0.1f, 0.2f) is taken at its decimal value.
    const double step = std::round(double(DivisionOf(float(high - low)).step) * 1e6) / 1e6;
    const double fuzz = 1e-4;
    // fuzz stops floating-point error from pushing a bound that is already a multiple one step too
    // far.
    double kLow = std::floor(low / step + fuzz), kHigh = std::ceil(high / step - fuzz);
    // A bound that reaches an extreme value moves one step out, so no value lies on the frame.
    // Example: values 45 to 55 give span 10 and step 1, so kLow 45 becomes 44 and kHigh 55 becomes
    // 56, an axis of 44 to 56.
    if (kLow * step >= lowest - fuzz * step)
        kLow -= 1;
    if (kHigh * step <= highest + fuzz * step)
        kHigh += 1;
    return {float(kLow * step), float(kHigh * step)};
}

double Geometry::x(int index) const
{
    // Slots are equal, PlotWidth / NrRecords wide, and are not placed by date. Index 0 lies half a
    // slot (SlotOffset) left of the right margin, and each older index one slot further left.
    return ScaleWidth - RightMargin - (index * TimeSpan / NrRecords) / DaysPerTwip + SlotOffset;
}

double Geometry::y(double value) const
{
    // The inverse of DraggedValue: RangeLO sits on the bottom margin, with ValuePerTwip per twip
    // upwards. Values outside the axis land outside the plot.
    return ScaleHeight - BottomMargin - (value - RangeLO) / ValuePerTwip;
}

int Geometry::indexAt(double xTwips) const
{
    const double k = (xTwips - LeftMargin) * NrRecords / (ScaleWidth - LeftMargin - RightMargin);
    // k counts slots from the left margin, and ties round to even. Example: NrRecords 10, a plot
    // 1000 twips wide and xTwips 850 past the left margin give k 8.5, rounded to 8, so index 2.
    return NrRecords - int(VB::roundHalfEven(k));
}

Geometry ComputeGeometry(double scaleWidth, double scaleHeight, const TextMetrics &metrics, int count,
                         double timeSpan, AxisRange range)
{
    Geometry g;
    g.ScaleWidth = scaleWidth;
    g.ScaleHeight = scaleHeight;
    g.LeftMargin = float(metrics.width(QStringLiteral("000000")));
    g.RightMargin = float(metrics.width(QStringLiteral("000")));
    g.TopMargin = float(metrics.height(QStringLiteral("0")));
    g.BottomMargin = float(1.5 * metrics.height(QStringLiteral("0")));
    // At least one twip each way, so the scales below never divide by zero in a tiny box.
    g.PlotWidth = std::max(1.0f, float(scaleWidth - g.LeftMargin - g.RightMargin));
    g.PlotHeight = std::max(1.0f, float(scaleHeight - g.TopMargin - g.BottomMargin));
    g.RangeLO = range.low;
    g.ValueSpan = range.high - range.low;
    g.NrRecords = std::max(count, 1);
    // A zero span, as with one value or all values at one date, becomes 1 day so that DaysPerTwip
    // stays finite.
    g.TimeSpan = timeSpan == 0 ? 1 : std::abs(timeSpan);
    g.DaysPerTwip = float(g.TimeSpan / g.PlotWidth);
    g.ValuePerTwip = g.ValueSpan / g.PlotHeight;
    g.SlotOffset = float(-0.5 * (g.TimeSpan / g.NrRecords) / g.DaysPerTwip);
    // With one value, x(0) works out to ScaleWidth / 2 + LeftMargin - RightMargin, whatever its
    // date.
    if (g.NrRecords == 1) {
        g.DaysPerTwip = 1.0f;
        g.SlotOffset = float(g.LeftMargin - scaleWidth / 2);
    }
    return g;
}

Division DivisionOf(float valueSpan)
{
    struct Row {
        float upTo, step;
        const char *format;
    };
    static const Row rows[] = {{1, 0.1f, "0.000"},  {5, 0.2f, "0.00"},     {10, 1, "0.0"},
                               {20, 5, "0.0"},      {100, 10, "0.0"},      {1000, 100, "0"},
                               {2500, 400, "0"},    {5000, 500, "0"},      {10000, 1000, "0"},
                               {100000, 10000, "0"}};
    // The first row whose bound holds the span wins. Example: span 7 takes step 1 with "0.0", and
    // span 3000 takes step 500; spans past 100000 take step 100000.
    for (const Row &row : rows)
        if (valueSpan <= row.upTo)
            return {row.step, QString::fromLatin1(row.format)};
    return {100000, QStringLiteral("0")};
}

int DivisionCount(float valueSpan, float step)
{
    // Example: span 12 with step 1 gives 12 divisions; there is never fewer than 1.
    return std::max(1, int(VB::roundHalfEven(double(valueSpan) / double(step))));
}

std::vector<Band> AlarmBands(const modManualEntry::MELimits &limits, AxisRange range)
{
    // An unset limit (0) moves to the axis edge on its side, which leaves the bands it bounds
    // empty.
    const auto high = [&](float limit) { return limit != 0 ? limit : range.high; };
    const auto low = [&](float limit) { return limit != 0 ? limit : range.low; };
    const float alertHI = high(limits.AlertHI), dangerHI = high(limits.DangerHI);
    const float alertLO = low(limits.AlertLO), dangerLO = low(limits.DangerLO);
    // Draw paints the bands in this order, so a later band covers an earlier one wherever they
    // overlap.
    return {{alertHI, alertLO, BandOk},
            {dangerHI, alertHI, BandWarning},
            {dangerLO, alertLO, BandWarning},
            {range.high, dangerHI, BandDanger},
            {range.low, dangerLO, BandDanger}};
}

quint32 CheckAlarm(quint8 code)
{
    switch (code) {
    case modManualEntry::CodeDanger: return 0x0000FF;
    case modManualEntry::CodeWarning: return 0x00FFFF;
    case modManualEntry::CodeOk: return 0x00FF00;
    default: return Black;
    }
}

QString GetAlarmTXT(quint8 code)
{
    switch (code) {
    case modManualEntry::CodeDanger: return ModShare::TranslateMessage(QStringLiteral("Danger"), 133);
    case modManualEntry::CodeWarning: return ModShare::TranslateMessage(QStringLiteral("Warning"), 132);
    case modManualEntry::CodeOk: return ModShare::TranslateMessage(QStringLiteral("OK"), 91);
    default: return {};
    }
}

int NearestIndex(const std::vector<double> &datesNewestFirst, double date)
{
    const int count = int(datesNewestFirst.size());
    int best = count;
    // Only dates within 50000 days count. With none that close, the result is count, one past the
    // last index; <= lets a later index at an equal distance win.
    double smallest = 50000;
    for (int i = 0; i < count; ++i) {
        const double difference = date - datesNewestFirst[size_t(i)];
        if (difference == 0)
            return i;
        if (std::abs(difference) <= smallest) {
            best = i;
            smallest = std::abs(difference);
        }
    }
    return best;
}

Result Draw(PictureBox &box, const Input &input, const TextMetrics &metrics)
{
    const modManualEntry::METrend &trend = *input.trend;
    const Colours &c = input.colours;
    Result result;
    const int count = int(trend.values.size());
    box.setFont(TrendPlot::PlotFont());
    box.setDrawWidth(1);
    box.setDrawStyle(PictureBox::Solid);
    const AxisRange range = DrawnRange(trend);
    // Newest minus oldest date, as the values run newest first.
    const double timeSpan = count > 0 ? trend.values.front().MeasDate - trend.values.back().MeasDate : 0;
    const Geometry g = ComputeGeometry(box.ScaleWidth(), box.ScaleHeight(), metrics, count, timeSpan, range);
    result.geometry = g;
    const Division division = DivisionOf(g.ValueSpan);
    result.valueFormat = division.valueFormat;
    const double sw = g.ScaleWidth, sh = g.ScaleHeight, left = g.LeftMargin, top = g.TopMargin;

    box.setForeColor(c.axisFont);
    box.setBackColor(c.axisBack);   // clears the picture
    box.Cls();

    // Plot background.
    if (input.showAlarm && trend.limits.anySet()) {
        // Alarm bands replace the plain background only when they are asked for and at least one
        // limit is set.
        for (const Band &band : AlarmBands(trend.limits, range))
            box.Line(left, g.y(band.from), g.right(), g.y(band.to), band.colour, true, true);
    } else {
        box.Line(left, top, g.right(), g.bottom(), c.trendBack, true, true);
    }

    // Markers and the line from each value to the next older one.
    for (int i = 0; i < count; ++i) {
        const double x = g.x(i), y = g.y(trend.values[size_t(i)].Value);
        // A value with no code at its index draws in the default colour.
        const quint32 colour = CheckAlarm(i < trend.codes.size() ? trend.codes[i] : 0);
        // Every marker goes into the result, painted or not.
        result.markers.push_back({i, x, y, colour});
        if (input.paintMarkers)
            box.Line(x - OffScreenMarkerHalf, y - OffScreenMarkerHalf, x + OffScreenMarkerHalf,
                     y + OffScreenMarkerHalf, colour, true, true);
        // The oldest value has no older one to join.
        if (i == count - 1)
            break;
        // Only trend segments are drawn two wide; the width goes back to 1 for the next marker.
        box.setDrawWidth(2);
        box.Line(x, y, g.x(i + 1), g.y(trend.values[size_t(i + 1)].Value), c.trendLine);
        box.setDrawWidth(1);
    }

    // The margins cover what ran outside the plot.
    box.Line(0, 0, left, sh, c.axisBack, true, true);
    box.Line(0, 0, sw, top, c.axisBack, true, true);
    box.Line(0, g.bottom(), sw, sh, c.axisBack, true, true);
    box.Line(g.right(), 0, sw, sh, c.axisBack, true, true);

    // Value axis: labels from RangeLO to RangeHI in equal parts.
    const int n = DivisionCount(g.ValueSpan, division.step);
    for (int k = 0; k <= n; ++k) {
        const double part = double(k) / n;
        const float value = float(g.RangeLO + part * g.ValueSpan);
        const QString text = ModShare::FormatAmplitude(value, std::abs(g.ValueSpan));
        const double y = g.bottom() - part * g.ValueSpan / g.ValuePerTwip;
        // Each label is right-aligned one space short of the left margin and centred on its tick.
        box.setCurrentX(left - metrics.width(text + QLatin1Char(' ')));
        box.setCurrentY(y - metrics.height(text) / 2);
        box.Print(text);
        box.Line(left - 30, y, left + 30, y, c.axisFont);
        if (input.showGrid)
            box.Line(left, y, g.right(), y, c.grid);
    }

    // Date axis: labels from the newest value leftwards, left out where they would crowd.
    double lastLabel = 0;
    for (int i = 0; i < count; ++i) {
        const double x = g.x(i), b = g.bottom();
        // A value whose slot falls outside the plot gets no label, grid line or tick.
        if (x < left || x > g.right())
            continue;
        const QString text = VB::formatDate(trend.values[size_t(i)].MeasDate, QStringLiteral("Short Date"));
        // A label prints only when its distance from the last printed label exceeds its own width
        // plus two zeros. lastLabel starts at 0, so the first label is measured from the box's
        // left edge.
        if (std::abs(x - lastLabel) > metrics.width(QStringLiteral("00") + text)) {
            box.setCurrentX(x - metrics.width(text) / 2);
            box.setCurrentY(b + 0.2 * metrics.height(text));
            box.Print(text);
            lastLabel = x;
        }
        if (input.showGrid)
            box.Line(x, top, x, b, c.grid);
        box.Line(x, b - 30, x, b + 60, Black);
        // A short tick at the slot boundary, SlotOffset away from the value's own tick.
        box.Line(x + g.SlotOffset, b, x + g.SlotOffset, b + 30, Black);
    }

    // An unfilled frame drawn over everything before it.
    box.Line(left, top, g.right(), g.bottom(), c.axisFont, true);
    box.setCurrentX(left);
    // The unit is printed just above the plot's top-left corner.
    box.setCurrentY(top - metrics.height(trend.UnitStr));
    box.Print(trend.UnitStr);
    return result;
}

QString Caption(const QString &plant, const QString &machine, const QString &point, double room,
                const std::function<double(const QString &)> &textWidth)
{
    const QString full = plant + QLatin1Char('\\') + machine + QLatin1Char('\\') + point;
    // The plant is dropped first, then the machine too; the last form is returned even if it still
    // does not fit.
    if (textWidth(full) < room)
        return full;
    const QString shorter = QStringLiteral("...\\") + machine + QLatin1Char('\\') + point;
    if (textWidth(shorter) < room)
        return shorter;
    return QStringLiteral("...\\") + point;
}

} // namespace METrendPlot
