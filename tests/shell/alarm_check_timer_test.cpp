#include "shell/alarm_check_timer.h"

#include "platform/system/settings.h"
#include "shared/globals.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The timer against a clock the test sets; every check is logged with the clock's time.
class AlarmCheckTimerTest : public testing::Test {
protected:
    float clock = 0;
    std::vector<float> checks;
    // The database is locked by another program while `locked` is set.
    bool locked = false;
    modGeneral::AlarmCheckTimer timer{[this] {
                                          checks.push_back(clock);
                                          return !locked;
                                      },
                                      [this] { return clock; }};

    void setInterval(const QString &seconds)
    {
        Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("AlarmStatus"),
                              QStringLiteral("RefreshInterval"), seconds);
    }

    // Ticks once a second from `from` for `seconds` seconds, the clock wrapping at midnight.
    void tickFor(float from, int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            clock = from + float(i);
            if (clock >= modGeneral::SecondsPerDay)
                clock -= modGeneral::SecondsPerDay;
            timer.timCKAlarm_Timer();
        }
    }
};

} // namespace

TEST_F(AlarmCheckTimerTest, WithTheDefaultIntervalTheFirstTickChecksAndThenEveryMinute)
{
    tickFor(36000, 181);
    EXPECT_EQ(checks, (std::vector<float>{36000, 36060, 36120, 36180}));
    EXPECT_EQ(timer.LastAlarmCheckTime(), 36180);
}

TEST_F(AlarmCheckTimerTest, NoCheckInTheFirstIntervalAfterMidnight)
{
    tickFor(10, 51);
    EXPECT_EQ(checks, (std::vector<float>{60}));
}

TEST_F(AlarmCheckTimerTest, TheCheckComesAlsoAcrossMidnight)
{
    tickFor(86370, 1);   // 23:59:30
    tickFor(86371, 60);  // to 00:00:30
    EXPECT_EQ(checks, (std::vector<float>{86370, 30}));
}

TEST_F(AlarmCheckTimerTest, AChangedIntervalTakesEffectAtTheNextTick)
{
    tickFor(1000, 1);
    setInterval(QStringLiteral("300"));
    tickFor(1001, 400);
    EXPECT_EQ(checks, (std::vector<float>{1000, 1300}));
}

TEST_F(AlarmCheckTimerTest, TheIntervalIsHeldBetweenOneMinuteAnd1439Minutes)
{
    struct Case {
        const char *stored;
        float interval;
    };
    const Case cases[] = {
        {"60", 60}, {"300", 300}, {"3600", 3600}, {"86340", 86340},
        // A day or more would never pass: the status would not be refreshed again.
        {"86400", 86340}, {"1e9", 86340},
        // Shorter than a minute, zero or negative would query the database at every tick.
        {"30", 60}, {"0", 60}, {"-5", 60},
        // Not a number: the default.
        {"", 60}, {"soon", 60}, {"nan", 60},
        {" 120 ", 120},
    };
    for (const Case &c : cases) {
        setInterval(QString::fromLatin1(c.stored));
        EXPECT_EQ(modGeneral::AlarmRefreshInterval(), c.interval) << c.stored;
    }
}

TEST_F(AlarmCheckTimerTest, AnIntervalOfADayStillGivesADailyCheck)
{
    setInterval(QStringLiteral("86400"));
    tickFor(86340, 1);
    tickFor(86279, 2);   // the next day, 86339 and 86340 seconds later
    EXPECT_EQ(checks, (std::vector<float>{86340, 86280}));
}

TEST_F(AlarmCheckTimerTest, WhileALongOperationHoldsTheConnectionTheCheckWaits)
{
    tickFor(5000, 1);
    {
        MainConnectionBusyScope operation;
        {
            MainConnectionBusyScope nested;
        }
        EXPECT_TRUE(globals().MainConnectionBusy) << "the outer operation still holds it";
        tickFor(5001, 100);
    }
    EXPECT_FALSE(globals().MainConnectionBusy);
    tickFor(5101, 1);
    EXPECT_EQ(checks, (std::vector<float>{5000, 5101}));
}

TEST_F(AlarmCheckTimerTest, ACheckThatFoundTheDatabaseLockedIsMadeAgainAtTheNextTick)
{
    tickFor(5000, 1);
    locked = true;
    tickFor(5060, 3);
    locked = false;
    tickFor(5063, 61);
    EXPECT_EQ(checks, (std::vector<float>{5000, 5060, 5061, 5062, 5063, 5123}));
    EXPECT_EQ(timer.LastAlarmCheckTime(), 5123);
}
