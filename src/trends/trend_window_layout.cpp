/*
 * Lays out a window's inner area from the top down: the toolbar, clipped to the height, then the
 * strip only when it fits whole, then the picture, which takes what is left. Whether the picture
 * holds the smallest plot picture decides between the plot, a note on the picture, or a note over
 * the whole window.
 */
#include "trends/trend_window_layout.h"

#include <algorithm>

namespace Trends {

WindowLayout LayOutWindow(const WindowLayoutInput &input)
{
    // A negative height is taken as 0, so that the heights below are never negative.
    const int width = input.inner.width(), height = std::max(0, input.inner.height());
    WindowLayout layout;
    const int toolbarHeight = std::min(input.toolbarHeight, height);
    layout.toolbar = QRect(0, 0, width, toolbarHeight);
    int top = toolbarHeight;
    layout.stripShown = input.stripHeight > 0 && top + input.stripHeight <= height && input.stripWidth <= width;
    if (layout.stripShown) {
        layout.strip = QRect(0, top, width, input.stripHeight);
        top += input.stripHeight;
    }
    layout.picture = QRect(0, top, width, height - top);
    if (!input.hasPlot) {
        layout.plotShown = false;
        return layout;
    }
    layout.plotShown = layout.picture.width() >= input.smallestPicture.width()
                       && layout.picture.height() >= input.smallestPicture.height();
    if (layout.plotShown)
        return layout;
    if (layout.picture.height() >= input.noteHeight) {
        layout.note = layout.picture;
        return layout;
    }
    // Not even the note fits under the toolbar: the window is all note.
    layout.toolbarShown = false;
    layout.toolbar = QRect();
    layout.stripShown = false;
    layout.strip = QRect();
    layout.picture = QRect(0, 0, width, height);
    layout.note = layout.picture;
    return layout;
}

} // namespace Trends
