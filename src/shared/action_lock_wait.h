// One wait for a locked database across a user's action that lets events run between its steps.
// A statement that gives up on another program's lock spares the statements after it the wait
// only until the event loop runs once no key or button of the action is held (LockWait); an
// action that runs the loop between its steps (to keep its windows painted) would otherwise wait
// once per step.
#pragma once

#include "platform/sql/lock_wait.h"

#include <optional>

class ActionLockWait {
public:
    ActionLockWait() = default;
    // What the action does after its steps (a read once the loop is over) does not wait either,
    // though the event loop that ran between the steps gave the waits back.
    ~ActionLockWait()
    {
        if (!noWait)
            return;
        noWait.reset();
        LockWait::NoteLockFailure();
    }
    ActionLockWait(const ActionLockWait &) = delete;
    ActionLockWait &operator=(const ActionLockWait &) = delete;

    // Call after each step, before events run: once a statement of the action gave up on a lock,
    // no statement of a later step waits.
    void afterStep()
    {
        if (!noWait && !LockWait::WaitAllowed())
            noWait.emplace();
    }
    // Whether a step met a lock (or ran where no statement may wait).
    bool lockMet() const { return noWait.has_value(); }

private:
    std::optional<LockWait::NoWait> noWait;
};
