/*
 * Decides on each tick of the main window's timer whether to look at the alarm-status record
 * again. Each tick re-reads the interval setting and takes the seconds since midnight from the
 * clock. It compares their difference with lastCheck and runs the check only when the interval has
 * passed and MainConnection is not busy. lastCheck moves only when the check succeeds or no check
 * is set, so a failed check is retried on the next tick.
 */
#include "shell/alarm_check_timer.h"

#include "platform/system/settings.h"
#include "shared/globals.h"

#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <optional>

namespace modGeneral {

namespace {

// Used when the setting does not read as a number, or reads as NaN.
constexpr float DefaultInterval = 60;
constexpr float ShortestInterval = 60;
constexpr float LongestInterval = 1439 * 60;

// The options dialog writes whole seconds; a decimal mark of the user's language is read too.
std::optional<double> numberOf(const QString &text)
{
    bool ok = false;
    double value = text.trimmed().toDouble(&ok);
    // A text such as "90,5" fails the C-locale read and is read again in the user's locale.
    if (!ok)
        value = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

float AlarmRefreshInterval()
{
    const std::optional<double> stored = numberOf(Settings::GetSetting(
        QStringLiteral("Tavrel"), QStringLiteral("AlarmStatus"), QStringLiteral("RefreshInterval"),
        QStringLiteral("60")));
    if (!stored || std::isnan(*stored))
        return DefaultInterval;
    // Values outside the range are pulled in: 10 becomes 60, and 100000 becomes 86340.
    return std::clamp(float(*stored), ShortestInterval, LongestInterval);
}

float TimeOfDay()
{
    // A clock set through SetTimeOfDayClock takes the place of the system clock.
    if (const std::function<float()> &clock = globals().Hooks.TimeOfDayClock)
        return clock();
    return float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0F;
}

void SetTimeOfDayClock(std::function<float()> clock)
{
    globals().Hooks.TimeOfDayClock = std::move(clock);
}

AlarmCheckTimer::AlarmCheckTimer(Check check, Clock clock)
    : check(std::move(check)), clock(std::move(clock))
{
}

void AlarmCheckTimer::timCKAlarm_Timer()
{
    const float interval = AlarmRefreshInterval();
    // For example, with the last check at 86390 s and the clock at 30 s, elapsed is −86360, and
    // adding 86400 gives 40.
    float elapsed = clock() - lastCheck;
    if (elapsed < 0)
        elapsed += SecondsPerDay;   // midnight has passed since the last check
    if (elapsed < interval)
        return;
    if (globals().MainConnectionBusy)
        return;
    // The time stored is read again just before the check, after the busy test.
    const float now = clock();
    // With no check function set, each due tick just records the time.
    if (!check || check())
        lastCheck = now;
}

} // namespace modGeneral
