// The alarm-status check of the main window's one-second timer: once the refresh interval has
// passed since the last check, the shared alarm-status record is looked at again.
#pragma once

#include <functional>

namespace modGeneral {

constexpr float SecondsPerDay = 86400;

// "AlarmStatus" "RefreshInterval" in seconds (default 60), held between one minute and 1439
// minutes: a longer interval would never pass within a day, so the status would never be
// refreshed again. A stored text that is no number counts as the default.
float AlarmRefreshInterval();

// The time of day in seconds since midnight, with its fraction, from the system clock or the
// clock a test set.
float TimeOfDay();

// Replaces the clock TimeOfDay reads, for tests; an empty function restores the system clock.
void SetTimeOfDayClock(std::function<float()> clock);

class AlarmCheckTimer {
public:
    using Clock = std::function<float()>;
    // Looks at the record; false when it could not, the database being locked by another
    // program, so that the next tick looks again.
    using Check = std::function<bool()>;

    // `check` looks at the record; `clock` gives the time of day (tests inject their own).
    explicit AlarmCheckTimer(Check check, Clock clock = TimeOfDay);

    // One tick: checks when the interval has passed since the last check, also across
    // midnight. While a long operation holds MainConnection the check waits for the first
    // tick after it ends; a check that found the database locked counts as not made, and the
    // next tick checks again.
    void timCKAlarm_Timer();

    // Time of day of the last check; 0 before the first.
    float LastAlarmCheckTime() const { return lastCheck; }

private:
    Check check;
    Clock clock;
    float lastCheck = 0;
};

} // namespace modGeneral
