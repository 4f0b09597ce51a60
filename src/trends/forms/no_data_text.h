// The grey texts a trend window shows where its picture is hidden: the large "No data" of a
// measure without measurements, the line that says the window is too small for its plot, and
// what kept its measurements from it.
#pragma once

class QRect;
class QString;
class QWidget;

namespace Trends {

// Paints the text centred on the window, in Arial 20 and the grey of disabled text; the face
// is the painting's alone, so it reaches none of the window's controls.
void PaintNoData(QWidget &window, const QString &text);

// Paints a note centred on the area, in the window's own font and the grey of disabled text, over
// several lines where the area is narrow (between words, or within a long one such as a file's
// path), or shortened with an ellipsis where it is low too.
void PaintNote(QWidget &window, const QRect &area, const QString &text);

// The words that say a window is too small for its plot.
QString TooSmallText();
// Paints them as a note on the area.
void PaintTooSmall(QWidget &window, const QRect &area);

} // namespace Trends
