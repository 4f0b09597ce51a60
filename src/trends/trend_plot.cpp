// The drawing steps of a trend plot, in the order in which later ones cover earlier ones.
#include "trends/trend_plot.h"

#include "platform/views/picture_box.h"
#include "platform/vb/vbformat.h"
#include "shared/units.h"
#include "trends/peak_lines_layout.h"

#include <algorithm>

namespace TrendPlot {

namespace {

// The three bands run top to bottom, each starting at the edge where the one above ended: danger
// from the top edge, warning from the danger edge, ok from the warning edge to the bottom.
void drawZones(PictureBox &box, const Geometry &g, const Limits &limits)
{
    const double left = g.MarginLeft, right = double(g.MarginLeft) + g.PlotWidth;
    const double top = g.MarginTop, bottom = double(g.MarginTop) + g.PlotHeight;
    const double dangerEdge = g.zoneEdge(limits.danger), warningEdge = g.zoneEdge(limits.warning);
    box.Line(left, top, right, dangerEdge, ZoneDanger, true, true);
    box.Line(left, dangerEdge, right, warningEdge, ZoneWarning, true, true);
    box.Line(left, warningEdge, right, bottom, ZoneOk, true, true);
}

// Bearing-condition and envelope values below 0 stand for no measurement and are left out.
bool skipsNegative(Measure measure) { return measure != Overall; }

std::vector<PlotMarker> drawTrendLine(PictureBox &box, const PlotInput &input, const Geometry &g)
{
    std::vector<PlotMarker> markers;
    const int count = int(input.points.size());
    // Positions are 1-based; for bearing condition and envelope, leading negative values are
    // skipped, so values -1, -1, 3 start the line at position 3.
    int first = 1;
    if (skipsNegative(input.measure))
        while (first <= count && input.points[size_t(first - 1)].Value < 0)
            ++first;
    // With no points, or every value skipped, the plot gets no line and no markers.
    if (first > count)
        return markers;

    // The first point gets a dot of its own width, so a single measurement still shows; the loop's
    // first segment then has zero length.
    box.setDrawWidth(input.firstDotWidth);
    double lastX = g.x(first), lastY = g.y(input.points[size_t(first - 1)].Value);
    box.PSet(lastX, lastY, input.colours.trendLine);
    for (int i = first; i <= count; ++i) {
        const PlotPoint &p = input.points[size_t(i - 1)];
        // A negative value in the middle leaves lastX and lastY as they were, so the line joins
        // its neighbours across the gap.
        if (skipsNegative(input.measure) && p.Value < 0)
            continue;
        PlotMarker marker;
        marker.position = i;
        marker.x = g.x(i);
        marker.y = g.y(p.Value);
        marker.colour = MarkerColour(p.Value, input.limits);
        marker.baseline = p.Baseline;
        box.setDrawWidth(input.lineWidth);
        box.Line(lastX, lastY, marker.x, marker.y, input.colours.trendLine);
        // Screen y grows downward; a point above the top margin or below the plot still takes part
        // in the line but gets no marker square.
        marker.inside = marker.y >= g.MarginTop && marker.y <= g.bottom();
        if (marker.inside) {
            box.setDrawWidth(1);
            // The marker is a square 2 * MarkerHalfSize wide, centred on the point, in the colour
            // its value takes against the limits.
            box.Line(marker.x - MarkerHalfSize, marker.y - MarkerHalfSize, marker.x + MarkerHalfSize,
                     marker.y + MarkerHalfSize, marker.colour, true, true);
        }
        lastX = marker.x;
        lastY = marker.y;
        markers.push_back(marker);
    }
    return markers;
}

// Paints the four margins in the axis background, covering any line or zone drawn past the plot
// edges; Draw calls it after the trend line for that reason.
void drawMargins(PictureBox &box, const Geometry &g, quint32 colour)
{
    const double sw = g.surfaceWidth, sh = g.surfaceHeight;
    box.Line(0, 0, g.MarginLeft, sh, colour, true, true);
    box.Line(0, 0, sw, g.MarginTop, colour, true, true);
    box.Line(g.right(), 0, sw, sh, colour, true, true);
    box.Line(0, g.bottom(), sw, sh, colour, true, true);
}

void printAt(PictureBox &box, double left, double top, const QString &text)
{
    box.setCurrentX(left);
    box.setCurrentY(top);
    box.Print(text, true);
}

void drawHeader(PictureBox &box, const PlotInput &input, const Geometry &g, bool rangeFixed,
                const TextMetrics &metrics)
{
    const QString blank = QStringLiteral(" ");
    // Each text is padded with a space on both sides and written left to right along the top
    // margin, each starting where the one before it ended.
    const QString texts[] = {blank + input.unitText + blank, blank + input.detectorText + blank,
                             rangeFixed ? QStringLiteral(" [Fixed] ") : QStringLiteral(" [Auto] ")};
    double left = g.MarginLeft;
    for (const QString &text : texts) {
        // Subtracting the text height puts the text's bottom on the plot's top edge.
        printAt(box, left, g.MarginTop - metrics.height(text), text);
        left += metrics.width(text);
    }
}

void dottedLine(PictureBox &box, double x1, double y1, double x2, double y2, quint32 colour)
{
    // The style goes back to Solid straight after, so no later line is dotted by mistake.
    box.setDrawStyle(PictureBox::Dot);
    box.Line(x1, y1, x2, y2, colour);
    box.setDrawStyle(PictureBox::Solid);
}

void drawValueAxis(PictureBox &box, const PlotInput &input, const Geometry &g, const TextMetrics &metrics)
{
    // Every tick gets its line; a low plot writes the labels that have room.
    const std::vector<int> labelled = LabelledValueTicks(g.PlotHeight, metrics.height(QStringLiteral("0")));
    for (int k = 0; k <= 4; ++k) {
        // Five ticks split the range into quarters: a range of 10 gives 0, 2.5, 5, 7.5 and 10, k 0
        // at the bottom.
        const float tick = float(k) * (input.range / 4);
        const QString label = ModShare::FormatAmplitude(tick, input.range);
        const double y = g.bottom() - double(g.PlotHeight) * k / 4;
        box.Line(g.MarginLeft, y, double(g.MarginLeft) - TickLength, y, input.colours.axisFont);
        if (input.showGrid)
            dottedLine(box, g.MarginLeft, y, g.right(), y, input.colours.grid);
        if (std::find(labelled.begin(), labelled.end(), k) != labelled.end())
            printAt(box, g.MarginLeft - metrics.width(label) - 120, y - metrics.height(label) / 2, label);
    }
}

std::vector<int> drawTimeAxis(PictureBox &box, const PlotInput &input, const Geometry &g,
                              const TextMetrics &metrics)
{
    // Texts and widths are built for every point, so each list stays indexed by position minus
    // one.
    const int count = int(input.points.size());
    std::vector<QString> dates, times;
    std::vector<double> widths;
    for (const PlotPoint &p : input.points) {
        dates.push_back(VB::formatDate(p.MeasDate, QStringLiteral("Short Date")));
        times.push_back(VB::formatDate(p.MeasDate, QStringLiteral("Long Time")));
        // The two lines of a label take the room of the wider: in a 12-hour locale the time
        // ("11:29:22 AM") is wider than the date and would run into its neighbour.
        widths.push_back(std::max(metrics.width(dates.back()), metrics.width(times.back())));
    }
    for (int i = 1; i <= count; ++i) {
        const double x = g.x(i);
        // Each position gets a short tick and, with the grid on, a dotted line across the plot's
        // height.
        box.Line(x, g.bottom(), x, g.bottom() + TickLength, input.colours.axisFont);
        if (input.showGrid)
            dottedLine(box, x, g.MarginTop, x, g.bottom(), input.colours.grid);
    }
    // The dates stay clear of the lines table beside the overall plot, and inside the picture;
    // two dates written keep at least the width of a digit between them.
    const double rightEdge = g.linesTable ? g.surfaceWidth - TrendSpectrum::TableLeftFromRight : g.surfaceWidth;
    const std::vector<int> dated = DatedPositions(g, widths, metrics.width(QStringLiteral("0")), rightEdge);
    for (int i : dated) {
        const double x = g.x(i);
        const QString &date = dates[size_t(i - 1)], &time = times[size_t(i - 1)];
        const double top = g.bottom() + LongTickLength;
        // The date and the time are each placed by their own width, one under the other, below the
        // long tick.
        printAt(box, LabelLeft(g, i, metrics.width(date), rightEdge), top, date);
        printAt(box, LabelLeft(g, i, metrics.width(time), rightEdge), top + metrics.height(date), time);
        // The long tick goes only at dated positions, over the short one.
        box.Line(x, g.bottom(), x, g.bottom() + LongTickLength, input.colours.axisFont);
    }
    return dated;
}

} // namespace

QFont PlotFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    font.setBold(false);
    return font;
}

// Both sizes come from the box as it is when called, so they follow its current font.
double PictureTextMetrics::width(const QString &text) const { return box_.TextWidth(text); }
double PictureTextMetrics::height(const QString &text) const { return box_.TextHeight(text); }

PlotResult Draw(PictureBox &box, const PlotInput &input, const TextMetrics &metrics)
{
    PlotResult result;
    box.setDrawWidth(1);
    box.setDrawStyle(PictureBox::Solid);
    // The font is set before ComputeGeometry, so a PictureTextMetrics over this box measures in
    // the plot font.
    box.setFont(PlotFont());
    box.Cls();

    // The geometry comes from the box's scale size, so the plot fills whatever scale the box has.
    const Geometry g = ComputeGeometry(box.ScaleWidth(), box.ScaleHeight(), metrics, input.measure,
                                       int(input.points.size()), input.range);
    result.geometry = g;

    box.setForeColor(input.colours.trendLine);
    box.setBackColor(input.colours.trendBack);
    // Whether both limits are set is reported even when zones are hidden.
    result.alarmLimitsSet = input.limits.bothSet();
    if (input.showAlarm && result.alarmLimitsSet)
        drawZones(box, g, input.limits);

    result.markers = drawTrendLine(box, input, g);

    const float automatic = ModShare::RoundScaleMax(input.largest, input.unitText, &result.automaticRangeText);
    // The range counts as fixed whenever it differs at all from the automatic maximum of the
    // largest value.
    result.rangeFixed = automatic != input.range;

    // The trend line can leave lineWidth set, so margins and axes are put back to width 1.
    box.setDrawWidth(1);
    drawMargins(box, g, input.colours.axisBack);
    box.setForeColor(input.colours.axisFont);
    drawHeader(box, input, g, result.rangeFixed, metrics);
    drawValueAxis(box, input, g, metrics);
    result.datedPositions = drawTimeAxis(box, input, g, metrics);
    // The frame is drawn last, over the margin fills and the edges of the zones.
    box.Line(g.MarginLeft, g.MarginTop, g.right(), g.bottom(), input.colours.axisFont, true);
    return result;
}

} // namespace TrendPlot
