// How long statements wait for a database that another program holds locked. A user's action
// waits for the engine's busy time-out once: after a statement gave up on a lock, the statements
// that follow give up at once, until the program next turns to its event loop (the action has
// then ended and said why). A timer's read does not wait at all, so that a tick that finds the
// database locked costs nothing and the next tick tries again.
#pragma once

namespace LockWait {

// While one lives, no statement of this thread waits for a lock: it fails at once as locked.
class NoWait {
public:
    NoWait();
    ~NoWait();
    NoWait(const NoWait &) = delete;
    NoWait &operator=(const NoWait &) = delete;
};

// Whether a statement run now may wait for a lock.
bool WaitAllowed();

// A statement gave up on a lock: those that follow in this turn of the event loop do not wait.
// Without an application whose event loop runs in this thread nothing changes, since nothing
// would let the waits come back.
void NoteLockFailure();

// Lets statements wait again at once, as at the start of the program (tests start each case so).
void Reset();

} // namespace LockWait
