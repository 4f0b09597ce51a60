// The pointer's arithmetic on a trend plot: clicks, range drags, the marker tooltip, zooming
// and the link level.
#include "trends/trend_plot_pointer.h"

#include "platform/vb/vb_numbers.h"
#include "platform/vb/vbformat.h"
#include "shared/translation.h"
#include "shared/units.h"
#include "trends/trend_caption.h"

#include <cmath>
#include <limits>

namespace TrendPointer {

namespace {

// The qint16 range as doubles: the bounds a click index is clamped to before conversion.
constexpr double Smallest16 = std::numeric_limits<qint16>::min();
constexpr double Largest16 = std::numeric_limits<qint16>::max();

// Kept between `low` and `high`, the upper bound winning when the two cross (a picture
// narrower than its margins).
double keepBetween(double value, double low, double high)
{
    if (value < low)
        value = low;
    if (value > high)
        value = high;
    return value;
}

} // namespace

qint32 ClickPosition(double xTwips, const TrendPlot::Geometry &geometry)
{
    // Rounded rather than floored as in positionAt: with 0.02 slots per twip, 25 twips right of
    // the margin gives 0.5, which halves to 0, and 75 twips gives 1.5, which goes to 2.
    const double inSlots = (xTwips - double(geometry.MarginLeft)) * double(geometry.PointsPerTwip);
    // Converting a NaN to an integer is undefined, so it is taken as 0.
    if (std::isnan(inSlots))
        return 0;
    if (inSlots < Smallest16)
        return qint32(Smallest16);
    if (inSlots > Largest16)
        return qint32(Largest16);
    return qint32(VB::roundHalfEven(inSlots));
}

std::optional<std::uint8_t> ParseLinkLevel(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || std::isnan(value))
        return std::nullopt;
    // Rounded before the range check: "2.5" gives 2, "255.4" gives 255, "-0.4" gives 0, and
    // "255.5" is refused.
    const double level = VB::roundHalfEven(value);
    if (level < 0 || level > 255)
        return std::nullopt;
    return std::uint8_t(level);
}

bool Linked(std::uint8_t level, qint32 machine, qint32 point, qint32 otherMachine, qint32 otherPoint)
{
    switch (level) {
    case 0: return true;
    case 1: return otherMachine == machine;
    case 2: return otherPoint == point;
    default: return false;
    }
}

std::optional<float> DraggedRange(float range, double drag, const TrendPlot::Geometry &geometry)
{
    // Rounded to whole twips first; a drag of exactly PlotHeight downwards is still accepted.
    const double d = VB::roundHalfEven(drag);
    if (d > geometry.PlotHeight)
        return std::nullopt;
    const double r = range, scale = geometry.ValuePerTwip;
    if (d < 0) {
        // With range 10 and 0.5 per twip, a drag of 5 upwards gives |10 - 12.5| = 2.5, which is
        // below 10, so 10 is kept; a drag of 8 upwards gives 22.
        const double v = std::fabs(r - d * d * scale);
        return float(v < r ? r : v);
    }
    // A drag of 4 downwards at the same scale gives |10 - 2| = 8.
    return float(std::fabs(r - d * scale));
}

RangeGuide PlaceRangeGuide(double x, double y, double labelWidth, double labelHeight,
                           double pictureWidth, double pictureHeight, const TrendPlot::Geometry &geometry)
{
    RangeGuide guide;
    const double top = geometry.MarginTop, left = geometry.MarginLeft;
    const double right = pictureWidth - geometry.MarginRight;
    // y is measured from the plot area's top, and the line stays between its top and bottom edges.
    guide.lineY = keepBetween(top + y, top, pictureHeight - geometry.MarginBottom);
    guide.lineLeft = left;
    guide.lineRight = right;
    // The label ends at the pointer; because keepBetween lets the upper bound win, a plot narrower
    // than the label puts it at right - labelWidth.
    guide.labelLeft = keepBetween(left + x - labelWidth, left, right - labelWidth);
    // Centred vertically on the line.
    guide.labelTop = guide.lineY - labelHeight / 2;
    return guide;
}

QString MarkerTipText(std::uint8_t measure, double measDate, float value, float range, const QString &unit,
                      bool baseline)
{
    const QString name = TrendCaption::MeasureWord(measure);
    // A measure without a word gets no tooltip at all.
    if (name.isEmpty())
        return {};
    QString text = VB::formatDate(measDate, QStringLiteral("Long Date")) + u' '
                   + VB::formatDate(measDate, QStringLiteral("Long Time")) + QStringLiteral("\r\n") + name
                   + QStringLiteral(" = ") + ModShare::FormatValue(value, range) + u' ' + unit;
    if (baseline)
        text += QStringLiteral("\r\n") + ModShare::TranslateMessage(QStringLiteral("BaseLine"), 162);
    return text;
}

TipPlace PlaceMarkerTip(double markerLeft, double markerTop, double markerWidth, double markerHeight,
                        double tipWidth, double tipHeight, const TrendPlot::Geometry &geometry)
{
    TipPlace place{markerLeft + markerWidth + 100, markerTop + markerHeight + 100};
    // With a PlotHeight of 2000, a marker at 1500 that is 120 high and a tip 400 high: 1720 + 400
    // passes 2000, so the top moves to 1600.
    if (place.top + tipHeight >= geometry.PlotHeight)
        place.top = geometry.PlotHeight - tipHeight;
    if (place.left + tipWidth >= geometry.PlotWidth)
        place.left = geometry.PlotWidth - tipWidth;
    return place;
}

qint16 NextZoomState(qint16 zoomWindowState)
{
    switch (zoomWindowState) {
    case 0: case 1: return 2;
    case 2: return 0;
    default: return zoomWindowState;
    }
}

} // namespace TrendPointer
