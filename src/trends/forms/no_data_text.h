// The large grey "No data" text that a trend window shows where its picture is hidden.
#pragma once

class QString;
class QWidget;

namespace Trends {

// Paints the text centred on the window, in Arial 20 and the grey of disabled text; the face
// is the painting's alone, so it reaches none of the window's controls.
void PaintNoData(QWidget &window, const QString &text);

} // namespace Trends
