// How long statements wait for a database that another program holds locked. A user's action
// waits for the engine's busy time-out once: after a statement gave up on a lock, the statements
// that follow give up at once until the action has ended and the program next turns to its event
// loop (the action has then said why). An action runs from the press of a key or a mouse button
// to its release, however often the event loop runs between them (as it does on a screen, where
// the two come as events of their own); an action that no press began (a command the program
// runs of itself, a shortcut) ends when the event loop next runs. A timer's read does not wait at
// all, so that a tick that finds the database locked costs nothing and the next tick tries again;
// nor does it cost the user's action under way its wait, though the tick comes between the
// action's press and its release.
#pragma once

class QEvent;

namespace LockWait {

// While one lives, no statement of this thread waits for a lock: it fails at once as locked.
class NoWait {
public:
    NoWait();
    ~NoWait();
    NoWait(const NoWait &) = delete;
    NoWait &operator=(const NoWait &) = delete;
};

// While one lives, no statement of this thread waits for a lock, and a lock they meet is no
// user's action's: a read the program makes of itself (a timer's) in the middle of what the user
// does leaves the action its one wait.
class BackgroundRead {
public:
    BackgroundRead();
    ~BackgroundRead();
    BackgroundRead(const BackgroundRead &) = delete;
    BackgroundRead &operator=(const BackgroundRead &) = delete;

private:
    NoWait noWait;
};

// Whether a statement run now may wait for a lock.
bool WaitAllowed();

// A statement gave up on a lock: those that follow in this action do not wait. Without an
// application whose event loop runs in this thread nothing changes, since nothing would let the
// waits come back; nor inside a BackgroundRead, whose statements are no action's.
void NoteLockFailure();

// The user's input on its way to a window or a control. The press of a key or a mouse button
// that none of the action under way pressed begins a new action, which may wait again; the
// action lasts until each key and button pressed in it is let go, and what the release left to
// the event loop has run. A held key's repeats, its way from a window to its parents and a
// modifier key alone change nothing; the program losing the user's attention ends the action.
// Every event of the program passes here by a filter of the application's own; a filter that
// reads at a user's press calls this first, so that the press it acts on has begun its action.
void NoteUserInput(const QEvent &event);

// Lets statements wait again at once, as at the start of the program (tests start each case so).
void Reset();

} // namespace LockWait
