// The grey texts a trend window shows where its picture is hidden: the large "No data" of a
// measure without measurements, and the line that says the window is too small for its plot.
#pragma once

class QRect;
class QString;
class QWidget;

namespace Trends {

// Paints the text centred on the window, in Arial 20 and the grey of disabled text; the face
// is the painting's alone, so it reaches none of the window's controls.
void PaintNoData(QWidget &window, const QString &text);

// The words that say a window is too small for its plot.
QString TooSmallText();
// Paints them centred on the area, in the window's own font and the grey of disabled text, over
// several lines where the area is narrow, or shortened with an ellipsis where it is low too.
void PaintTooSmall(QWidget &window, const QRect &area);

} // namespace Trends
