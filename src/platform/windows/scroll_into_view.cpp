#include "platform/windows/scroll_into_view.h"

namespace ScrollIntoView {

namespace {

// The move on one axis of a window from `start` of `length` into a view from `viewStart` of
// `viewLength`.
int axisMove(int viewStart, int viewLength, int start, int length)
{
    if (viewLength <= 0)
        return 0;
    // A window too long for the view shows its beginning, where its caption and menu are.
    if (start < viewStart || length > viewLength)
        return viewStart - start;
    const int end = start + length;
    const int viewEnd = viewStart + viewLength;
    return end > viewEnd ? viewEnd - end : 0;
}

} // namespace

QPoint contentsMove(const QRect &view, const QRect &window)
{
    return {axisMove(view.left(), view.width(), window.left(), window.width()),
            axisMove(view.top(), view.height(), window.top(), window.height())};
}

} // namespace ScrollIntoView
