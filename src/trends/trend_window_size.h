// The size a new trend window takes in the main window's child area.
#pragma once

#include <QSize>

namespace Trends {

// The window's own (inner) size in pixels for a child area of `area` pixels whose child windows'
// frames take `frame` around the windows they hold: the frame, window and all, takes 0.48 of
// the area's width and a third of its height, as a new window opens beside the others. An area
// not laid out yet (empty) gives `designed`. A window below `minimum`, where toolbar and plot
// would not fit, grows to it as far as the area allows.
QSize NewWindowSize(const QSize &area, const QSize &frame, const QSize &designed, const QSize &minimum);

} // namespace Trends
