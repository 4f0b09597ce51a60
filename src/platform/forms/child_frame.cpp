/*
 * Drops the window from Forms and, when its parent is an MDI subwindow, closes that frame once,
 * marking it "closing" so the re-entrant call skips it.
 */
#include "platform/forms/child_frame.h"

#include "platform/forms_registry.h"

#include <QMdiSubWindow>
#include <QVariant>

namespace ChildFrame {

void closeWith(QWidget *window)
{
    Forms::remove(window);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        if (!sub->property("closing").toBool()) {
            sub->setProperty("closing", true);
            sub->close();
        }
    }
}

} // namespace ChildFrame
