#include "platform/sql/lock_wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThread>

namespace LockWait {

namespace {

struct State {
    int noWaitScopes = 0;
    int backgroundScopes = 0;
    bool waitSpent = false;     // a statement of the action under way gave up on a lock
    bool restoreQueued = false; // the event loop gives the waits back when it next runs
    // The keys and mouse buttons the user pressed in the action under way and holds still.
    QSet<int> keysHeld;
    Qt::MouseButtons buttonsHeld;

    bool actionHeld() const { return !keysHeld.isEmpty() || buttonsHeld != Qt::NoButton; }
};

thread_local State state;

// Gives the waits back once the event loop has run what was left to it before (low priority:
// what an action leaves to the event loop, such as a store that follows a release, is still the
// action's); and sees the user's input of the whole program.
class InputWatch : public QObject {
public:
    using QObject::QObject;

    static QEvent::Type restoreEvent()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        NoteUserInput(*event);
        return false;
    }

    bool event(QEvent *event) override
    {
        if (event->type() != restoreEvent())
            return QObject::event(event);
        state.restoreQueued = false;
        // An action still held gives them back at its release.
        if (!state.actionHeld())
            state.waitSpent = false;
        return true;
    }
};

QPointer<InputWatch> watch;

void watchInput()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || watch)
        return;
    watch = new InputWatch(application);
    application->installEventFilter(watch);
    // A restore queued for an application that is gone never came.
    state.restoreQueued = false;
}

// Every application watches its user's input from its start, before the first press.
Q_COREAPP_STARTUP_FUNCTION(watchInput)

bool inApplicationThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && application->thread() == QThread::currentThread();
}

void queueRestore()
{
    if (state.restoreQueued || state.actionHeld())
        return;
    watchInput();
    if (!watch)
        return;
    state.restoreQueued = true;
    QCoreApplication::postEvent(watch, new QEvent(InputWatch::restoreEvent()), Qt::LowEventPriority);
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr;
}

// A press that the action under way did not make: the user has begun another action, and what
// the one before spent is not this one's.
void beginAction()
{
    state.keysHeld.clear();
    state.buttonsHeld = Qt::NoButton;
    state.waitSpent = false;
}

void endActionIfLetGo()
{
    if (!state.actionHeld() && state.waitSpent)
        queueRestore();
}

} // namespace

NoWait::NoWait() { ++state.noWaitScopes; }
NoWait::~NoWait() { --state.noWaitScopes; }

BackgroundRead::BackgroundRead() { ++state.backgroundScopes; }
BackgroundRead::~BackgroundRead() { --state.backgroundScopes; }

bool WaitAllowed() { return state.noWaitScopes == 0 && !state.waitSpent; }

void NoteLockFailure()
{
    if (!inApplicationThread() || state.backgroundScopes > 0)
        return;
    state.waitSpent = true;
    queueRestore();
}

void NoteUserInput(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::KeyPress: {
        const auto &key = static_cast<const QKeyEvent &>(event);
        if (key.isAutoRepeat() || isModifierKey(key.key()) || state.keysHeld.contains(key.key()))
            return;
        beginAction();
        state.keysHeld.insert(key.key());
        return;
    }
    case QEvent::KeyRelease: {
        const auto &key = static_cast<const QKeyEvent &>(event);
        if (key.isAutoRepeat() || !state.keysHeld.remove(key.key()))
            return;
        endActionIfLetGo();
        return;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<const QMouseEvent &>(event).button();
        if (button == Qt::NoButton || state.buttonsHeld.testFlag(button))
            return;
        beginAction();
        state.buttonsHeld |= button;
        return;
    }
    case QEvent::MouseButtonRelease: {
        const Qt::MouseButton button = static_cast<const QMouseEvent &>(event).button();
        if (!state.buttonsHeld.testFlag(button))
            return;
        state.buttonsHeld &= ~Qt::MouseButtons(button);
        endActionIfLetGo();
        return;
    }
    case QEvent::ApplicationStateChange:
        // A key or button let go while another program has the user's attention comes to no
        // window of this one.
        if (static_cast<const QApplicationStateChangeEvent &>(event).applicationState() != Qt::ApplicationActive) {
            state.keysHeld.clear();
            state.buttonsHeld = Qt::NoButton;
            endActionIfLetGo();
        }
        return;
    default:
        return;
    }
}

void Reset()
{
    state.waitSpent = false;
    state.keysHeld.clear();
    state.buttonsHeld = Qt::NoButton;
}

} // namespace LockWait
