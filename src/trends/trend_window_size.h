// The size a new trend window takes in the main window's child area.
#pragma once

#include <QSize>

namespace Trends {

// The window's own (inner) size in pixels for a child area of `area` pixels: 0.48 of its width
// and a third of its height, as a new window opens beside the others. An area not laid out yet
// (empty) gives `designed`. A size below `minimum`, where toolbar and plot would not fit, grows
// to it as far as the area allows.
QSize NewWindowSize(const QSize &area, const QSize &designed, const QSize &minimum);

} // namespace Trends
