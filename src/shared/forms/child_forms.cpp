#include "shared/forms/child_forms.h"

#include "platform/windows/forms/child_frame.h"
#include "platform/windows/forms_registry.h"
#include "shared/action_lock_wait.h"
#include "shared/busy_pointer.h"
#include "shared/closing_consent.h"
#include "shared/quick_view_flag.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace modGeneral {

namespace {

// Windows may close others as they close (a quick view its trend windows), so every window is
// looked at through a guarded pointer and only while it is still loaded.
QList<QPointer<QObject>> guarded(const QList<QObject *> &windows)
{
    QList<QPointer<QObject>> list;
    for (QObject *window : windows)
        list.append(window);
    return list;
}

bool isMainWindow(const QObject *window)
{
    return Forms::nameOf(window).compare(QStringLiteral("frmMain"), Qt::CaseInsensitive) == 0;
}

QList<QPointer<QObject>> childWindows()
{
    QList<QPointer<QObject>> children;
    for (const QPointer<QObject> &window : guarded(Forms::all()))
        if (!isMainWindow(window))
            children.append(window);
    return children;
}

// The first loaded window but the main window; null when there is none.
QObject *firstChildLeft()
{
    const QList<QPointer<QObject>> left = childWindows();
    return left.isEmpty() ? nullptr : left.first().data();
}

} // namespace

bool UnloadForm(QObject *window)
{
    return Forms::unload(window);
}

bool UnloadChildForms()
{
    // One action: a lock the first step's stores met keeps the closes from waiting again.
    ActionLockWait lockWait;
    // Open until the windows closed, which take the answers they gave from it.
    const CloseDecision close;
    if (!CloseDecision::allAgree(childWindows()))
        return false;
    lockWait.afterStep();
    CloseChildFormsRegardless();
    QObject *left = firstChildLeft();
    if (auto *widget = qobject_cast<QWidget *>(left))
        BringUpWindow(widget);
    return left == nullptr;
}

void CloseChildFormsRegardless()
{
    const BusyPointer busy;

    for (const QPointer<QObject> &window : guarded(Forms::byName(QStringLiteral("frmQuickView")))) {
        if (Forms::isLoaded(window))
            UnloadForm(window);
    }
    CloseDecision::closeEachThatAgrees(childWindows(), [](QObject *window) {
        // Trend windows refuse to close while they belong to a quick view.
        if (auto *flag = dynamic_cast<QuickViewFlag *>(window))
            flag->setIsQuickView(false);
        UnloadForm(window);
    });
}

void BringUpWindow(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    QWidget *frame = ChildFrame::frameOf(window);
    frame->raise();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    window->activateWindow();
}

} // namespace modGeneral
