// The MDI frame that holds a child window of the main window.
#pragma once

#include <functional>

class QCloseEvent;
class QMdiArea;
class QSize;
class QWidget;

namespace ChildFrame {

// The widget that carries a window's frame: the MDI sub-window that holds it, else the window.
QWidget *frameOf(QWidget *window);

// The room a frame in `area`, in its normal state, takes around the window it holds: its
// borders and its title bar, as the area's style and font draw them.
QSize decoration(QMdiArea &area);

// A window that accepted its close leaves the loaded windows, and the frame that holds it
// closes too; the frame's own close comes back to the window, so it is closed only once.
void closeWith(QWidget *window);

// The close event of a child window that unloads once: `unload` runs on the first close and
// may refuse it (the event is then ignored and the window stays); an accepted close marks the
// window unloaded and closes its frame with it.
void closeOnce(QWidget *window, QCloseEvent *event, bool &unloaded, const std::function<bool()> &unload);

} // namespace ChildFrame
