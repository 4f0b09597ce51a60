// The MDI frame that holds a child window of the main window.
#pragma once

class QWidget;

namespace ChildFrame {

// A window that accepted its close leaves the loaded windows, and the frame that holds it
// closes too; the frame's own close comes back to the window, so it is closed only once.
void closeWith(QWidget *window);

} // namespace ChildFrame
