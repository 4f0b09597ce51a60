// The pictures of the start menu, drawn by the program: the background with its outline on a
// pure blue key colour, and the three looks of a button key.
#pragma once

#include <QColor>
#include <QImage>

namespace AutorunPictures {

// The key colour around the background's shape: pure blue.
inline const QColor KeyColour{0, 0, 255};

// 567 x 437 pixels: a dark panel with rounded corners and the portable instrument reaching over
// its upper edge; every pixel outside that shape is pure blue.
QImage background();

// The looks of a button key, 165 x 92 pixels each.
enum class Look { Normal = 1, Hover = 2, Pressed = 3 };
QImage buttonLook(Look look);

} // namespace AutorunPictures
