#include "platform/windows/forms/child_frame.h"

#include "platform/windows/forms_registry.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QVariant>

namespace ChildFrame {

QWidget *frameOf(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return sub;
    return window;
}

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

void closeOnce(QWidget *window, QCloseEvent *event, bool &unloaded, const std::function<bool()> &unload)
{
    if (!unloaded && !unload()) {
        event->ignore();
        return;
    }
    unloaded = true;
    event->accept();
    closeWith(window);
}

} // namespace ChildFrame
