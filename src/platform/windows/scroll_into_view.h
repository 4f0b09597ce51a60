// How far the contents of a scrolled area move so that one of its windows comes into view.
#pragma once

#include <QPoint>
#include <QRect>

namespace ScrollIntoView {

// The move of the contents (added to every window's position) that brings `window` whole into
// `view`, both in the view's coordinates, moving as little as it can; a window larger than the
// view on an axis has its top or left edge brought to the view's. Nothing moves on an axis where
// the window shows whole already, and an empty view moves nothing.
QPoint contentsMove(const QRect &view, const QRect &window);

} // namespace ScrollIntoView
