// What the pointer does on a trend plot, without widgets: the measurement a click selects, the
// range a drag on the range strip proposes and where its guide goes, the marker tooltip's text
// and place, the window state a double-click applies and the link level of synchronised cursors.
#pragma once

#include "trends/trend_plot_geometry.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <optional>

namespace TrendPointer {

// The measurement a click at x (twips of the plot picture) selects: (x - PlotLeft) x XScale,
// halves to the even neighbour, so that a click on the drawn point of record i (i - 0.5 slots)
// gives i - 1 or i. An index outside 16 bits (a window narrower than its margins, a click far
// off) is taken as a click beyond the nearer end; the cursor keeps it within 1 and the count.
qint32 ClickPosition(double xTwips, const TrendPlot::Geometry &geometry);

// The link level stored as "Trend" "LevelSincro": a whole number 0 to 255, halves to even.
// Empty when the text is not such a number, so that the level in use stays as it was.
std::optional<std::uint8_t> ParseLinkLevel(const QString &text);

// Whether a window of `otherMachine` / `otherPoint` follows a window of `machine` / `point` at
// a link level: 0 all, 1 the same machine, 2 the same point, any other level none.
bool Linked(std::uint8_t level, qint32 machine, qint32 point, qint32 otherMachine, qint32 otherPoint);

// The range a drag of the range strip proposes before rounding up the ladder: `drag` twips
// from where the press was (positive downwards). Dragging down takes the value at the pointer's
// height, |R - d x YScale|; dragging up keeps the range R until d squared x YScale passes 2 R and
// then grows with the square of the distance. Squares are taken in floating point, so a drag far
// beyond the window cannot overflow. Empty when the drag goes further down than the plot is
// high: such a move is ignored.
std::optional<float> DraggedRange(float range, double drag, const TrendPlot::Geometry &geometry);

// Where the guide line and the proposed-range label of a range drag go, in twips of the plot
// picture, for the pointer at (x, y) in the strip and a label of the given size.
struct RangeGuide {
    double lineY = 0, lineLeft = 0, lineRight = 0;
    double labelLeft = 0, labelTop = 0;
};
RangeGuide PlaceRangeGuide(double x, double y, double labelWidth, double labelHeight,
                           double pictureWidth, double pictureHeight, const TrendPlot::Geometry &geometry);

// The tooltip of a marker: the date in the long date and long time formats; the measure's
// name, " = ", the value formatted against the range and the unit; "BaseLine" for a baseline
// measurement. Lines joined by CR LF. Empty for a measure other than 1 to 3.
QString MarkerTipText(std::uint8_t measure, double measDate, float value, float range, const QString &unit,
                      bool baseline);

// The tooltip's top-left corner (twips): right of and below the marker by 100, pulled back so
// that it ends before the plot's width and height taken as coordinates (ending exactly there
// counts as past).
struct TipPlace {
    double left = 0, top = 0;
};
TipPlace PlaceMarkerTip(double markerLeft, double markerTop, double markerWidth, double markerHeight,
                        double tipWidth, double tipHeight, const TrendPlot::Geometry &geometry);

// The window state a double-click on the plot applies next: normal (0) and minimised (1) become
// maximised (2), maximised becomes normal, any other value stays.
qint16 NextZoomState(qint16 zoomWindowState);

} // namespace TrendPointer
