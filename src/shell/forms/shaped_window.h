// Gives a window the outline of its picture: every pixel of the key colour becomes transparent.
#pragma once

#include <QtGlobal>

class QWidget;

namespace modFORMRegion {

// Shapes the window by the key colour (a colour value, or a system colour with the high bit
// set), looking at the window as it draws itself now: its picture must be in place already.
void ShapeFormByColor(QWidget &window, quint32 keyColor);

} // namespace modFORMRegion
