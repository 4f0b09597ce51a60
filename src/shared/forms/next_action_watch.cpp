/*
 * While armed, filters every event of the application and runs act at the first mouse or key press
 * in the watched window that counts as a user action. running keeps the same press from running
 * act again as it passes to each parent.
 */
#include "shared/forms/next_action_watch.h"

#include "platform/sql/lock_wait.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QWidget>

namespace {

bool isModifierKey(int key)
{
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt
           || key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

} // namespace

NextActionWatch::NextActionWatch(QWidget &window, std::function<void()> act, QObject *parent)
    : QObject(parent), window(window), act(std::move(act))
{
}

NextActionWatch::~NextActionWatch()
{
    setArmed(false);
}

void NextActionWatch::setArmed(bool armed)
{
    // Returns early when there is no application or the state is unchanged, so the filter is
    // installed at most once; the destructor disarms, so no filter outlives the watch.
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || armed == on)
        return;
    on = armed;
    if (on)
        application->installEventFilter(this);
    else
        application->removeEventFilter(this);
}

void NextActionWatch::passOver(QWidget *control)
{
    passedOver.append(control);
}

bool NextActionWatch::isUserAction(QObject *watched, QEvent *event) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->isAutoRepeat() || key->key() == Qt::Key_Escape || isModifierKey(key->key())
            || qobject_cast<QLineEdit *>(widget))
            return false;
    } else if (event->type() != QEvent::MouseButtonPress) {
        return false;
    }
    // The widget must share the window's top-level window and be the window itself or inside it,
    // which excludes dialogs the window owns.
    if (!widget || widget->window() != window.window()
        || (widget != &window && !window.isAncestorOf(widget)))
        return false;
    // Entries whose control has been destroyed hold null and are skipped.
    for (const QPointer<QWidget> &control : passedOver)
        if (control && (control == widget || control->isAncestorOf(widget)))
            return false;
    return true;
}

bool NextActionWatch::eventFilter(QObject *watched, QEvent *event)
{
    // The press begins its action before the watch acts on it, whichever filter sees it first.
    LockWait::NoteUserInput(*event);
    // One press reaches each parent in turn: once a read met the lock in this action, reading
    // again would only fail again without waiting.
    if (on && !running && isUserAction(watched, event) && LockWait::WaitAllowed()
        && (!allowed || allowed())) {
        const QScopedValueRollback guard(running, true);
        act();
    }
    // False lets every event go on to its target; act has already run by then.
    return false;
}
