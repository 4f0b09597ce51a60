// Trend windows linked by the same cursor and the same amplitude, in the main window on a real
// database: a window that holds no trend of its direction (another program's lock kept it back,
// its read failed, there are no measurements) gives the windows linked to it nothing, neither the
// range nor the cursor date of the item it showed before, nor none.
#include "measurements/measurement_fixture.h"
#include "platform/system/settings.h"
#include "support/file_lock_holder.h"
#include "support/locale_guard.h"
#include "support/user_events.h"
#include "trends_in_main_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

class LinkedTrendWindows : public TrendsInMainWindow<MeasurementFixture> {
protected:
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};
    static constexpr double Day = 45000;   // 2023-03-15
    // Directions of another machine: one with larger values, one more with values, one without.
    int larger = 0, further = 0, empty = 0;

    void SetUp() override
    {
        TrendsInMainWindow::SetUp();
        openAsMainConnection();
        ASSERT_TRUE(globals().MainConnection->execDirect("PRAGMA busy_timeout = 50"));
        const int machine = addMachine(plantId);
        larger = addDirection(addPoint(machine));
        further = addDirection(addPoint(machine));
        empty = addDirection(addPoint(machine));
        for (int day = 0; day < 3; ++day) {
            addData(directionId, {Day + day, 1.0f + float(day), 0.5f});
            addData(larger, {Day + day, 10.0f + 5 * float(day), 0.5f});
            addData(further, {Day + day, 2.0f, 0.5f});
        }
        Settings::SaveSetting("Tavrel", "Trend", "LevelSincro", "0");
        Settings::SaveSetting("Tavrel", "Trend", "SincroCursor", "0");
        globals().LinkLevel = 0;
    }

    frmTrend *openOn(int direction)
    {
        frmTrend *trend = Trends::OpenTrendWindow(window.get(), direction);
        UserEvents::settle();
        return trend;
    }
    void activate(frmTrend *trend)
    {
        window->MDIClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(trend->parentWidget()));
        UserEvents::settle();
    }
    // A Left key in the window, pressed and let go.
    static void keyLeft(frmTrend *trend)
    {
        QTest::keyClick(trend, Qt::Key_Left);
        UserEvents::settle();
    }

    // How a window comes to hold no trend of its direction; the other program's lock, when one
    // keeps it back, is held by `otherProgram` until the case ends.
    struct KeptBack {
        const char *what;
        bool locked;
        std::function<frmTrend *(LinkedTrendWindows &, FileLockHolder &otherProgram)> make;
    };
    // A window that showed the larger direction, its cursor one measurement back, moved (as the
    // quick view moves its window) to a direction after `before`.
    frmTrend *movedAfter(const std::function<void()> &before, int direction)
    {
        frmTrend *trend = openOn(larger);
        EXPECT_TRUE(trend->TrendLoaded());
        activate(trend);
        keyLeft(trend);
        EXPECT_EQ(trend->trendState().CursorIndexRMS, 2);
        before();
        trend->DirectionID = direction;
        trend->RefreshTREND();
        return trend;
    }
    QString lockFile() const { return TestEnvironment::programFolder() + "/Measure.lv3"; }
    const std::vector<KeptBack> &keptBack()
    {
        static const std::vector<KeptBack> cases = {
            {"opened under the lock", true,
             [](LinkedTrendWindows &t, FileLockHolder &otherProgram) {
                 EXPECT_EQ(otherProgram.lockDatabase(t.lockFile()), QString());
                 return t.openOn(t.larger);
             }},
            {"moved under the lock", true,
             [](LinkedTrendWindows &t, FileLockHolder &otherProgram) {
                 return t.movedAfter(
                     [&] { EXPECT_EQ(otherProgram.lockDatabase(t.lockFile()), QString()); }, t.further);
             }},
            {"moved to a direction whose envelopes' table is gone", false,
             [](LinkedTrendWindows &t, FileLockHolder &) {
                 return t.movedAfter([&] { t.run("ALTER TABLE EnvelopeData RENAME TO EnvelopeDataAway"); },
                                     t.further);
             }},
            {"moved to a direction without measurements", false,
             [](LinkedTrendWindows &t, FileLockHolder &) { return t.movedAfter([] {}, t.empty); }},
        };
        return cases;
    }
    void endCase()
    {
        window->MDIClient()->closeAllSubWindows();
        UserEvents::settle();
        if (value("SELECT COUNT(*) FROM sqlite_master WHERE name = 'EnvelopeDataAway'").toInt() == 1)
            run("ALTER TABLE EnvelopeDataAway RENAME TO EnvelopeData");
        Settings::SaveSetting("Tavrel", "Trend", "SincroCursor", "0");
    }
};

// The same amplitude given in a window that holds no trend changes no window's range.
TEST_F(LinkedTrendWindows, AWindowThatReadNoTrendGivesNoAmplitude)
{
    for (const KeptBack &c : keptBack()) {
        SCOPED_TRACE(c.what);
        frmTrend *shown = openOn(directionId);
        ASSERT_TRUE(shown->TrendLoaded());
        const float range = shown->RangeRMS();
        FileLockHolder otherProgram;
        frmTrend *keptBackWindow = c.make(*this, otherProgram);
        ASSERT_FALSE(keptBackWindow->TrendLoaded());

        activate(keptBackWindow);
        window->ABar2().click(QStringLiteral("butTMakeSame"));
        UserEvents::settle();
        EXPECT_FLOAT_EQ(shown->RangeRMS(), range);
        if (c.locked) {
            ASSERT_TRUE(otherProgram.release());
        }
        endCase();
    }
}

// A cursor key in a window that holds no trend moves no cursor of the windows linked to it.
TEST_F(LinkedTrendWindows, AKeyInAWindowThatReadNoTrendMovesNoOtherCursor)
{
    for (const KeptBack &c : keptBack()) {
        SCOPED_TRACE(c.what);
        frmTrend *shown = openOn(directionId);
        ASSERT_TRUE(shown->TrendLoaded());
        ASSERT_EQ(shown->trendState().CursorIndexRMS, 3);
        FileLockHolder otherProgram;
        frmTrend *keptBackWindow = c.make(*this, otherProgram);
        ASSERT_FALSE(keptBackWindow->TrendLoaded());

        Settings::SaveSetting("Tavrel", "Trend", "SincroCursor", "1");
        activate(keptBackWindow);
        keyLeft(keptBackWindow);
        EXPECT_EQ(shown->trendState().CursorIndexRMS, 3);
        EXPECT_DOUBLE_EQ(shown->CursorDate(), Day + 2);
        if (c.locked) {
            ASSERT_TRUE(otherProgram.release());
        }
        endCase();
    }
}

// A loaded window still gives its cursor date and its range to the windows linked to it.
TEST_F(LinkedTrendWindows, ALoadedWindowGivesItsCursorAndItsAmplitude)
{
    frmTrend *shown = openOn(directionId);
    frmTrend *giving = openOn(larger);
    ASSERT_TRUE(giving->TrendLoaded());
    Settings::SaveSetting("Tavrel", "Trend", "SincroCursor", "1");
    activate(giving);
    keyLeft(giving);
    EXPECT_EQ(shown->trendState().CursorIndexRMS, 2);
    window->ABar2().click(QStringLiteral("butTMakeSame"));
    EXPECT_FLOAT_EQ(shown->RangeRMS(), giving->RangeRMS());
}

} // namespace
