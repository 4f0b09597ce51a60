/*
 * Tests the main window's trend commands against recording trend windows, whose calls lists show
 * which members each command reached and in what order. OtherWindow registers under another window
 * name, so the tests can check that commands tell trend windows apart from other child windows by
 * the name they were registered under. Grid and alarm commands act on the active window or on its
 * kind. Same amplitude spreads a range according to globals().LinkLevel. Cursor sync and the link
 * level are stored in the settings read back under App, and RefreshAllForms goes over the trend
 * windows while LockWait limits how often they wait.
 */
#include "trends/trend_commands.h"

#include "fake_trend_windows.h"
#include "platform/windows/command_bar.h"
#include "platform/sql/lock_wait.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shell/command_bar_layout.h"
#include "support/qstring_printer.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Application name under which the stored settings are read back to check what a command saved.
const QString App = QStringLiteral("Tavrel");
// An empty list: compared with a window's calls, it means the command reached none of that
// window's members.
const QStringList None;

// The database editor stands for every child window that is no trend window.
class OtherWindow : public QObject {
public:
    // Registered under a window name that belongs to neither trend kind, so it counts as a child
    // window but must not be treated as a trend window.
    OtherWindow() { Forms::add(this, QStringLiteral("frmDatabaseEdit")); }
};

} // namespace

TEST(TrendCommandsTest, WithoutATrendWindowActiveTheWindowCommandsDoNothing)
{
    FakeTrend trend;
    FakeMETrend meTrend;
    OtherWindow editor;
    // The null pointer covers the case with no active window. The editor covers an active window
    // of another kind.
    for (QObject *active : {static_cast<QObject *>(nullptr), static_cast<QObject *>(&editor)}) {
        MainCommands::ToggleTrendGrid(active);
        MainCommands::ToggleAlarmLimits(active);
        MainCommands::MakeSameAmplitude(active);
        MainCommands::CallActiveMember(active, &TrendCommandTarget::Copy2Clip);
    }
    EXPECT_EQ(trend.calls, None);
    EXPECT_EQ(meTrend.calls, None);
}

TEST(TrendCommandsTest, TheKindIsToldByTheExactWindowName)
{
    FakeTrend trend;
    // The trend is registered again under the upper-case name. Since the toggle then reaches
    // nothing, the kind must be matched against the exact, case-sensitive name.
    Forms::remove(&trend);
    Forms::add(&trend, QStringLiteral("FRMTREND"));
    MainCommands::ToggleTrendGrid(&trend);
    EXPECT_EQ(trend.calls, None);
}

TEST(TrendCommandsTest, TheGridChangesInTheActiveWindowOnly)
{
    FakeTrend trend, otherTrend;
    FakeMETrend meTrend;

    MainCommands::ToggleTrendGrid(&trend);
    // The grid starts on, so the toggle sends 0 and then a redraw with argument 0. The second
    // trend, which is not active, hears nothing.
    EXPECT_EQ(trend.calls, (QStringList{"ShowGrid=0", "Desenare(0)"}));
    EXPECT_EQ(otherTrend.calls, None);

    // The manual entry trend window gets only the flag, with no separate redraw. A second toggle
    // turns the grid back on.
    MainCommands::ToggleTrendGrid(&meTrend);
    EXPECT_EQ(meTrend.calls, QStringList{"ShowGrid=0"}) << "it redraws itself";
    MainCommands::ToggleTrendGrid(&meTrend);
    EXPECT_TRUE(meTrend.grid);
}

TEST(TrendCommandsTest, AlarmZonesFollowTheActiveWindowInEveryWindowOfItsKind)
{
    FakeTrend shown, hidden;
    shown.alarm = true;
    FakeMETrend meTrend;

    // The new state is the opposite of the active window's state (hidden: off, so on). It is set
    // in every FakeTrend, even in one already on, as shown.calls records.
    MainCommands::ToggleAlarmLimits(&hidden);
    EXPECT_TRUE(shown.alarm);
    EXPECT_TRUE(hidden.alarm);
    EXPECT_EQ(shown.calls, (QStringList{"ShowAlarm=1", "Desenare(0)"}));
    MainCommands::ToggleAlarmLimits(&hidden);
    EXPECT_FALSE(shown.alarm);
    EXPECT_FALSE(hidden.alarm);
    EXPECT_EQ(meTrend.calls, None) << "the other kind is not touched";
}

TEST(TrendCommandsTest, AManualEntryTrendWindowSwitchesEveryManualEntryTrendWindowOnly)
{
    FakeMETrend active, other;
    other.alarm = true;
    FakeTrend trend;

    // The same rule holds within the manual entry kind. Each window of that kind gets the flag,
    // while the FakeTrend is left alone.
    MainCommands::ToggleAlarmLimits(&active);
    EXPECT_TRUE(active.alarm);
    EXPECT_TRUE(other.alarm);
    EXPECT_EQ(other.calls, QStringList{"ShowAlarm=1"});
    EXPECT_EQ(trend.calls, None);
}

TEST(TrendCommandsTest, SameAmplitudeGoesToTheWindowsLinkedByTheLinkLevel)
{
    struct Case {
        std::uint8_t level;
        std::vector<float> overallRanges;   // of the four windows below, after the command
    };
    // Windows: the active one (machine 1, point 1), the same point, the same machine on
    // another point, another machine.
    const Case cases[] = {
        {0, {10, 10, 10, 10}},
        {1, {10, 10, 10, 99}},
        {2, {10, 10, 99, 99}},
        {3, {10, 99, 99, 99}},
    };
    // The windows are built fresh for each case, so the ranges a case spreads do not carry into
    // the next one.
    for (const Case &c : cases) {
        FakeTrend active(1, 1), samePoint(1, 1), sameMachine(1, 2), otherMachine(2, 3);
        for (FakeTrend *window : {&samePoint, &sameMachine, &otherMachine})
            window->ranges[0] = 99;
        // Level 0 links the most windows and level 3 the fewest. For example, at level 2 only the
        // window on the same point takes the active window's 10, while the window for the same
        // machine on another point keeps 99.
        globals().LinkLevel = c.level;

        MainCommands::MakeSameAmplitude(&active);
        const std::vector<float> ranges = {active.ranges[0], samePoint.ranges[0],
                                           sameMachine.ranges[0], otherMachine.ranges[0]};
        EXPECT_EQ(ranges, c.overallRanges) << "level " << int(c.level);
        // At level 0 even the window for another machine is redrawn, so its calls are not empty.
        // At every other level it is untouched.
        EXPECT_EQ(otherMachine.calls.isEmpty(), c.level != 0) << "level " << int(c.level);
    }
}

TEST(TrendCommandsTest, ALinkedWindowOfAnotherMeasureTakesTheRangeAsItsOwn)
{
    FakeTrend active, bearing;
    bearing.measure = 2;
    MainCommands::MakeSameAmplitude(&active);
    // The window measures something else (measure 2), so the overall range 10 goes into its second
    // slot. Its first slot keeps the 10 it already had.
    EXPECT_EQ(bearing.ranges[1], 10) << "the overall range as its bearing-condition range";
    EXPECT_EQ(bearing.ranges[0], 10) << "its overall range was 10 before";
    EXPECT_EQ(bearing.calls, (QStringList{"GetRangeY=10", "Desenare(0)"}));
    EXPECT_EQ(active.calls, (QStringList{"GetRangeY=10", "Desenare(0)"}));
}

TEST(TrendCommandsTest, SameAmplitudeLeavesEverythingForAnUnknownMeasureOrAManualEntryWindow)
{
    FakeTrend active, other;
    FakeMETrend meTrend;
    // A measure of 0 counts as unknown, so the command sends nothing to any window.
    active.measure = 0;
    MainCommands::MakeSameAmplitude(&active);
    MainCommands::MakeSameAmplitude(&meTrend);
    EXPECT_EQ(active.calls, None);
    EXPECT_EQ(other.calls, None);
    EXPECT_EQ(meTrend.calls, None);
}

// A window that holds no trend read for its direction gives no range: its ranges are those of
// the item it showed before (or none), whatever the link level.
TEST(TrendCommandsTest, SameAmplitudeFromAWindowThatReadNoTrendChangesNothing)
{
    for (const std::uint8_t level : {0, 1, 2}) {
        FakeTrend active(1, 1), samePoint(1, 1), otherMachine(2, 3);
        // With no trend read, the 55 in the active window must not spread to the others, which
        // keep their 10 at every level tried.
        active.loaded = false;
        active.ranges[0] = 55;
        globals().LinkLevel = level;
        MainCommands::MakeSameAmplitude(&active);
        for (FakeTrend *window : {&active, &samePoint, &otherMachine})
            EXPECT_EQ(window->calls, None) << "level " << int(level);
        EXPECT_EQ(samePoint.ranges[0], 10) << "level " << int(level);
        EXPECT_EQ(otherMachine.ranges[0], 10) << "level " << int(level);
    }
}

TEST(TrendCommandsTest, CursorSynchronisationTwiceReturnsTheToolAndTheSettingToWhereTheyWere)
{
    CommandBar bar;
    // The command bar is laid out as the shell does it, so the tool can be found by its name.
    modGeneral::BuildCommandBar(bar);
    CommandTool *tool = bar.tool(QStringLiteral("butTSincroCursor"));

    // The tool starts unchecked. Each toggle flips it and stores 1 or 0 under Trend/SincroCursor.
    MainCommands::ToggleSyncCursor(bar);
    EXPECT_TRUE(tool->checked());
    EXPECT_EQ(Settings::GetSetting(App, QStringLiteral("Trend"), QStringLiteral("SincroCursor")),
              QStringLiteral("1"));
    MainCommands::ToggleSyncCursor(bar);
    EXPECT_FALSE(tool->checked());
    EXPECT_EQ(Settings::GetSetting(App, QStringLiteral("Trend"), QStringLiteral("SincroCursor")),
              QStringLiteral("0"));
}

TEST(TrendCommandsTest, ALinkLevelIsStoredAtOnce)
{
    // Each level is checked both in the globals and as its decimal text in the settings, straight
    // after the call.
    for (std::uint8_t level : {2, 1, 0}) {
        MainCommands::SetLinkLevel(level);
        EXPECT_EQ(globals().LinkLevel, level);
        EXPECT_EQ(Settings::GetSetting(App, QStringLiteral("Trend"), QStringLiteral("LevelSincro")),
                  QString::number(level));
    }
}

TEST(TrendCommandsTest, ActiveWindowMembersReachWhicheverTrendWindowIsActive)
{
    FakeMETrend meTrend;
    FakeTrend trend;
    // The member is named through the shared target type, so the same call reaches either window
    // kind.
    MainCommands::CallActiveMember(&meTrend, &TrendCommandTarget::Copy2Clip);
    MainCommands::CallActiveMember(&trend, &TrendCommandTarget::ShowReport);
    EXPECT_EQ(meTrend.calls, QStringList{"Copy2Clip"});
    EXPECT_EQ(trend.calls, QStringList{"ShowReport"});
}

TEST(TrendCommandsTest, RefreshingAllFormsRefreshesTheTrendWindowsOnly)
{
    FakeTrend first, second, third;
    FakeMETrend meTrend;
    MainCommands::RefreshAllForms();
    for (FakeTrend *trend : {&first, &second, &third})
        EXPECT_EQ(trend->calls, QStringList{"RefreshTREND"});
    EXPECT_EQ(meTrend.calls, None);
}

// A refresh that finds the database locked by another program costs its window the wait; the
// windows refreshed after it do not wait again, although events run between two refreshes.
TEST(TrendCommandsTest, ALockMetByOneRefreshSparesTheLaterWindowsTheWait)
{
    FakeTrend first, second, third;
    QList<bool> mayWait;
    for (FakeTrend *trend : {&second, &third})
        trend->onRefresh = [&mayWait] { mayWait << LockWait::WaitAllowed(); };
    // Only the first refresh reports a failed lock. The two later refreshes record that waiting is
    // no longer allowed, which gives the list {true, false, false}.
    first.onRefresh = [&mayWait] {
        mayWait << LockWait::WaitAllowed();
        LockWait::NoteLockFailure();   // as a statement that gave up on the lock does
    };
    MainCommands::RefreshAllForms();
    EXPECT_EQ(mayWait, (QList<bool>{true, false, false}));
}

TEST(TrendCommandsTest, ATrendWindowThatClosesDuringTheRefreshIsPassedOver)
{
    FakeTrend first;
    auto *closing = new FakeTrend;
    FakeTrend last;
    // Deleting a window from inside another window's refresh must not stop the loop. The last
    // window still gets its refresh.
    first.onRefresh = [closing] { delete closing; };

    MainCommands::RefreshAllForms();
    EXPECT_EQ(last.calls, QStringList{"RefreshTREND"});
}
