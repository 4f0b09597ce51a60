// The scrolling of the main window's child area: its windows may stand beyond its edges, and
// scroll bars then reach them.
#pragma once

class QMdiArea;
class QMdiSubWindow;

namespace MdiScrolling {

// Scroll bars appear whenever a child window stands partly or wholly outside the area.
void showScrollBarsAsNeeded(QMdiArea &area);

// Scrolls the area so that `window` shows whole, or its top-left part when it is larger than
// the area. Nothing for a window of another area, a hidden one or a maximized one.
void bringIntoView(QMdiArea &area, QMdiSubWindow *window);

// Scrolls the area back to where it was before any scrolling, so that a window placed at the
// area's top-left corner stays there while more windows are placed below or beside it.
void scrollToOrigin(QMdiArea &area);

} // namespace MdiScrolling
