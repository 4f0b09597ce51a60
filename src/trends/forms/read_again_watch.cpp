#include "trends/forms/read_again_watch.h"

#include "platform/sql/lock_wait.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QWidget>

ReadAgainWatch::ReadAgainWatch(QWidget &window, std::function<void()> readAgain)
    : QObject(&window), window(window), readAgain(std::move(readAgain))
{
}

ReadAgainWatch::~ReadAgainWatch()
{
    setWatching(false);
}

void ReadAgainWatch::setWatching(bool watching)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || watching == on)
        return;
    on = watching;
    // The whole program's events pass here only while a read is refused.
    if (on)
        application->installEventFilter(this);
    else
        application->removeEventFilter(this);
}

bool ReadAgainWatch::isUserAction(QObject *watched, QEvent *event) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != &window && !window.isAncestorOf(widget)))
        return false;
    if (event->type() == QEvent::MouseButtonPress)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    const bool modifierAlone = key->key() == Qt::Key_Control || key->key() == Qt::Key_Shift
                               || key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta
                               || key->key() == Qt::Key_AltGr;
    return !key->isAutoRepeat() && !modifierAlone && !qobject_cast<QLineEdit *>(widget);
}

bool ReadAgainWatch::eventFilter(QObject *watched, QEvent *event)
{
    // One press reaches each parent in turn: once a read met the lock in this turn of the event
    // loop, reading again would only fail again without waiting.
    if (on && !reading && isUserAction(watched, event) && LockWait::WaitAllowed()) {
        const QScopedValueRollback guard(reading, true);
        readAgain();
    }
    return false;
}
