// One wait for a locked database across a user's action that lets events run between its steps.
// A statement that gives up on another program's lock spares the statements after it the wait
// only until the event loop next runs; an action that runs the loop between its steps (to keep
// its windows painted) would otherwise wait once per step.
#pragma once

#include "platform/sql/lock_wait.h"

#include <optional>

class ActionLockWait {
public:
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
