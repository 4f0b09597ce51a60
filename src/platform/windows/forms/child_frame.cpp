#include "platform/windows/forms/child_frame.h"

#include "platform/windows/forms_registry.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>

namespace ChildFrame {

namespace {

// A window of a size hint known beforehand, for measuring what a frame adds to it.
class Measure : public QWidget {
public:
    static constexpr QSize Hint{1000, 1000};
    QSize sizeHint() const override { return Hint; }
};

} // namespace

QSize decoration(QMdiArea &area)
{
    // A frame draws its title bar only inside an area; one made there but never added to the
    // area's windows nor shown measures it without joining the window list.
    QMdiSubWindow probe(&area);
    probe.setWidget(new Measure);
    return probe.sizeHint() - Measure::Hint;
}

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
