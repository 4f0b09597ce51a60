#include "platform/sql/lock_wait.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace LockWait {

namespace {

struct State {
    int noWaitScopes = 0;
    bool waitSpent = false;     // a statement gave up on a lock in this turn of the event loop
    bool restoreQueued = false; // the event loop gives the waits back when it next runs
};

thread_local State state;

} // namespace

NoWait::NoWait() { ++state.noWaitScopes; }
NoWait::~NoWait() { --state.noWaitScopes; }

bool WaitAllowed() { return state.noWaitScopes == 0 && !state.waitSpent; }

void NoteLockFailure()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || application->thread() != QThread::currentThread())
        return;
    state.waitSpent = true;
    if (state.restoreQueued)
        return;
    state.restoreQueued = true;
    QTimer::singleShot(0, application, [] {
        state.waitSpent = false;
        state.restoreQueued = false;
    });
}

void Reset() { state.waitSpent = false; }

} // namespace LockWait
