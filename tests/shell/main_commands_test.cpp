/*
 * These tests cover the commands that InstallMainCommands puts on the main window's bar, driving
 * them by clicking tools by name. They check which tools have routes and are usable or visible,
 * what a popup button runs and stores under LastKey, the alarm timer's tick on a test database
 * (also while another program locks it), the help and About commands, exit confirmation, clearing
 * windows, and the alarm update with its progress bar. Each test builds a new frmMain;
 * ScopedPrompter scripts the expected message boxes. The clock and alarm-judge stubs are set back
 * to empty after use.
 */
#include "shell/forms/main_commands.h"

#include "measurements/alarm_band_refresh.h"
#include "measurements/alarm_status.h"
#include "measurements/alarm_update.h"
#include "measurements/database_progress.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "platform/windows/forms_registry.h"
#include "platform/sql/sql_connection.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shell/alarm_check_timer.h"
#include "shell/command_dispatch.h"
#include "shell/forms/frmMain.h"
#include "support/file_lock_holder.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Application name under which the LastKey settings are read.
const QString App = QStringLiteral("Tavrel");

// Takes the files that the desktop would open.
class DesktopViewer : public QObject {
    Q_OBJECT
public:
    // Makes this object the handler for file URLs, so a file QDesktopServices would open lands in
    // opened instead of an outside program.
    DesktopViewer() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Unregisters the handler, so that later tests do not reach a destroyed object.
    ~DesktopViewer() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // URLs in the order they were opened.
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class MainCommandsTest : public testing::Test {
protected:
    ScopedPrompter prompts;   // outlives the window
    std::unique_ptr<frmMain> window;
    QStringList log;

    void SetUp() override
    {
        // Set before the window is built, so the window starts as if connected to the server.
        globals().ServerConnected = true;
        window = std::make_unique<frmMain>();
        InstallMainCommands(*window);
        window->ABar2();
    }

    CommandTool &tool(const char *name) { return *window->ABar2().tool(QString::fromLatin1(name)); }
    void click(const char *name) { window->ABar2().click(QString::fromLatin1(name)); }

    // Stands in for the window that a command opens.
    void record(const char *action)
    {
        // Replaces the action's handler with one that logs the calling tool's name, so a test sees
        // which tool ran it without any window opening.
        window->setCommandHandler(QString::fromLatin1(action), [this](const QString &toolName) {
            log << toolName;
        });
    }
    QString lastKey(const char *key)
    {
        // Empty when nothing was stored for the key, as the Transfer test relies on.
        return Settings::GetSetting(App, QStringLiteral("LastKey"), QString::fromLatin1(key));
    }
};

} // namespace

TEST_F(MainCommandsTest, CommandsOfWindowsNotThereYetStayOnTheBarDisabled)
{
    struct Case {
        const char *tool;
        bool usable;
    };
    const Case cases[] = {
        {"butDCreate", true},
        {"butDExportDatabase", true},
        {"butDMaintenanceDatabase", true}, {"butRoute2File", true},
        {"butTFromFile", true},
        {"butVQuickView", true},
        {"butTShowPicture", true},
        {"butSetTemplate", true},
        {"butWArrQuickView", true}, {"butHUpdate", true},
        {"butTVCopy", true}, {"butMPZoom", true},

        {"butDEdit", true}, {"butTBEdit", true}, {"butDChange", true},
        {"butDRegistration", true}, {"butSetOptions", true}, {"butHTip", true},
        {"butDExit", true}, {"butTBExit", true},
        {"butTLoader", false}, {"butTBTransfer", true}, {"butTManualEntry", true}, {"butRouteDR", true},
        {"butTDataLogging", true},
        {"butTBView", true}, {"butVSelection", true}, {"butTBReport", true}, {"butTBHelp", true},
        {"butHContents", true}, {"butHSearch", true}, {"butHAbout", true},
        {"butWArrMachinePlots", true}, {"butVMachinePlots", true},
        {"butWArrCascade", true}, {"butWArrHorizontal", true}, {"butWArrVertical", true},
        {"butWCopyClip", true}, {"butTCopy2Clip", true}, {"butTGrid", true},
        {"butTCopy2Word", true}, {"butTReport2Word", true}, {"butTReport2Preview", true},
        {"butRUnmeasured", true}, {"butRTransferReport", true}, {"butRJobReport", true},
        {"butRMachineReport", true}, {"butRMachineDesc", true},
        {"butTShowNotepad", true}, {"butTShowMachineDesc", true},
        {"butTAlarmLimits", true}, {"butTColor", true}, {"butTSincroCursor", true}, {"butTMakeSame", true},
        {"butTLinkLevelGlobal", true}, {"butTLinkLevelMachine", true},
        {"butTLinkLevelPoint", true}, {"butRPrinterSetup", true}, {"butWClearAll", true},
        {"butDARefresh", true}, {"butARefresh", true},
        {"butDRouteEdit", true}, {"butDFilterEdit", true}, {"butSetFilter", true},
        {"lblStaFilter", true},
    };
    // ASSERT ends the test at the first tool without a route; usable is then checked against the
    // table, where only the loader is unusable.
    for (const Case &c : cases) {
        ASSERT_NE(modGeneral::FindCommandRoute(QString::fromLatin1(c.tool)), nullptr) << c.tool;
        EXPECT_EQ(tool(c.tool).usable(), c.usable) << c.tool;
    }
    // The notes tool has its action; a loaded trend window enables it.
    EXPECT_FALSE(tool("butNotepad").inert());
    for (const char *shown : {"butDEdit", "butDChange", "butRouteDR", "butVQuickView",
                              "butSetOptions", "butRPrinterSetup", "butWClearAll", "butHTip"})
        EXPECT_TRUE(tool(shown).visible()) << shown;
}

TEST_F(MainCommandsTest, OnAFreshInstallationTheTransferButtonRepeatsNothing)
{
    // All four transfer actions are recorded, so a call to any of them would show in the log.
    record("frmMain.ShowTransfer_DR");
    record("frmMain.ShowRouteToFile");
    record("frmMain.ShowManualEntry");
    record("frmMain.ShowDataLogger");
    click("butTBTransfer");
    EXPECT_EQ(log, QStringList());
    // A click that repeats nothing also stores nothing.
    EXPECT_EQ(lastKey("Transfer"), QString());
}

TEST_F(MainCommandsTest, TheViewAndReportButtonsRunTheirDefaultTools)
{
    record("frmMain.ShowQuickView");
    record("frmMain.ShowMachineReport");
    click("butTBView");
    click("butTBReport");
    // The log keeps click order: first the View default, then the Report default.
    EXPECT_EQ(log, (QStringList{"butVQuickView", "butRMachineDesc"}));
    EXPECT_EQ(lastKey("View"), QStringLiteral("butVQuickView"));
    EXPECT_EQ(lastKey("Report"), QStringLiteral("butRMachineDesc"));
}

TEST_F(MainCommandsTest, TheTransferButtonOpensTheLastUsedTransferWindowAgain)
{
    record("frmMain.ShowManualEntry");
    tool("butTManualEntry").setCaption(QStringLiteral("Manual entry"));
    // Clicking a popup tool directly stores it under its key and copies its caption into the
    // Transfer button's tip.
    click("butTManualEntry");
    EXPECT_EQ(lastKey("Transfer"), QStringLiteral("butTManualEntry"));
    EXPECT_EQ(tool("butTBTransfer").tipText(), QStringLiteral("Manual entry"));

    click("butTBTransfer");
    // Two entries: the direct click, then the repeat through the Transfer button.
    EXPECT_EQ(log, (QStringList{"butTManualEntry", "butTManualEntry"}));
}

TEST_F(MainCommandsTest, AStoredToolThatIsDisabledNowMakesTheButtonDoNothing)
{
    record("frmMain.ShowViewSelection");
    click("butVSelection");
    // Disabled after it was stored, so the View click finds a stored but unusable tool.
    tool("butVSelection").setEnabled(false);
    click("butTBView");
    // Only the direct click is logged.
    EXPECT_EQ(log, QStringList{"butVSelection"});
}

TEST_F(MainCommandsTest, TheTimerRefreshesTheAlarmBand)
{
    globals().MainConnection = MeasurementDatabase::create();
    // Noon, whenever the test runs: the first minute of a day would make no check.
    modGeneral::SetTimeOfDayClock([] { return 12.0F * 3600; });
    // The tip is cleared first, so the check below can only pass on text written by the tick.
    tool("butARefresh").setTipText(QString());
    window->timCKAlarm_Timer();
    // An empty function is passed so that later tests do not keep the fixed clock.
    modGeneral::SetTimeOfDayClock({});
    EXPECT_EQ(tool("butARefresh").tipText(), QStringLiteral("Alarm status update required"));
}

// A tick that finds the database locked by another program gives up at once (however long the
// connection would wait for a user's action), says on the band that it did not read the record
// (no date or state of an earlier read stays), and the next tick looks again rather than a minute
// later.
TEST_F(MainCommandsTest, ATickThatFindsTheDatabaseLockedGivesUpAtOnceAndTheNextTickLooksAgain)
{
    globals().MainConnection = MeasurementDatabase::create();
    Connection &db = *globals().MainConnection;
    // Marks the alarm status as up to date, so the first tick reports no changes.
    ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(db, false));
    // A busy timeout of 60000 ms lets the connection wait a minute for a lock; the elapsed check
    // below shows the tick does not wait that long.
    ASSERT_TRUE(db.execDirect(QStringLiteral("PRAGMA busy_timeout = 60000")));
    float now = 12.0F * 3600;
    // now is captured by reference, so changing it moves the clock for later ticks.
    modGeneral::SetTimeOfDayClock([&now] { return now; });
    const QString upToDate = QStringLiteral("No any changes in alarm status");
    window->timCKAlarm_Timer();
    ASSERT_EQ(tool("butARefresh").tipText(), upToDate);

    // After a successful read the date label has text and is enabled, so the locked ticks below
    // must be seen changing it.
    ASSERT_FALSE(tool("lblADate").caption().isEmpty());
    ASSERT_TRUE(tool("lblADate").enabled());

    FileLockHolder otherProgram;
    // lockDatabase returns an empty string when it takes the lock.
    ASSERT_EQ(otherProgram.lockDatabase(db.connectionText()), QString());
    // The expected tip embeds the locked text for the native form of the connection path.
    const QString locked =
        SqlConnection::LockedText(QDir::toNativeSeparators(db.connectionText()));
    QElapsedTimer clock;
    clock.start();
    // Two ticks at seconds 60 and 61, one second apart: both must read again instead of waiting
    // for the next minute.
    for (int second = 60; second < 62; ++second) {
        now = 12.0F * 3600 + float(second);
        // A stale caption is written before each tick, so only the tick's own text can pass.
        tool("lblADate").setCaption(QStringLiteral("as it was"));
        window->timCKAlarm_Timer();
        EXPECT_EQ(tool("lblADate").caption(), QStringLiteral("Not read: the database is locked"))
            << second << ": each tick looks again";
        EXPECT_FALSE(tool("lblADate").enabled());
        EXPECT_FALSE(tool("butARefresh").checked());
        EXPECT_EQ(tool("butARefresh").tipText(), "Alarm status not read: " + locked);
    }
    // Far less than the minute the connection waits for a user's action, however busy the machine.
    EXPECT_LT(clock.elapsed(), 30000);

    ASSERT_TRUE(otherProgram.release());
    // Second 62, one second after the last locked tick, reads again once the lock is released.
    now = 12.0F * 3600 + 62;
    window->timCKAlarm_Timer();
    EXPECT_EQ(tool("butARefresh").tipText(), upToDate);
    EXPECT_TRUE(tool("butARefresh").checked());
    EXPECT_TRUE(tool("lblADate").enabled());
    EXPECT_NE(tool("lblADate").caption(), QStringLiteral("Not read: the database is locked"));
    modGeneral::SetTimeOfDayClock({});
}

TEST_F(MainCommandsTest, BothHelpCommandsNameTheMissingHelpFile)
{
    DesktopViewer viewer;
    // An empty help file path leads both help commands to the message instead of the viewer.
    window->HelpFile.clear();
    const QString text = QStringLiteral(
        "Unable to display Help Contents. There is no Help associated with this project.");
    // Two identical expectations, one for each of the two clicks below, in click order.
    prompts.expectMessage(text, MsgButtons::OK, MsgIcon::Information, 1, MsgResult::OK,
                          QStringLiteral("Tavrel"));
    prompts.expectMessage(text, MsgButtons::OK, MsgIcon::Information, 1, MsgResult::OK,
                          QStringLiteral("Tavrel"));
    click("butHContents");
    click("butTBHelp");
    EXPECT_EQ(viewer.opened, QList<QUrl>());
}

TEST_F(MainCommandsTest, TheHelpFileGoesToTheDesktopViewer)
{
    DesktopViewer viewer;
    const QString help = ProgramFolder::path() + QStringLiteral("/Tavrel.chm");
    // Creates the file empty so it exists; its content is not used.
    QFile(help).open(QIODevice::WriteOnly);
    window->HelpFile = help;
    click("butHContents");
    click("butHSearch");
    const QUrl file = QUrl::fromLocalFile(help);
    // Contents and Search both open the same file URL.
    EXPECT_EQ(viewer.opened, (QList<QUrl>{file, file}));
}

TEST_F(MainCommandsTest, TheAboutBoxIsModalOverTheMainWindow)
{
    QString shown;
    QWidget *owner = nullptr;
    // The zero-delay timer runs inside the event loop of the modal box, records the box and its
    // parent, and closes it so the click returns.
    QTimer::singleShot(0, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            shown = box->objectName();
            owner = box->parentWidget();
            box->close();
        }
    });
    click("butHAbout");
    EXPECT_EQ(shown, QStringLiteral("frmAbout"));
    EXPECT_EQ(owner, window.get());
}

TEST_F(MainCommandsTest, ExitAsksAndEndsTheProgramOnYesOnly)
{
    int ended = 0;
    // The hook counts ends instead of ending the test process.
    window->hooks.EndProgram = [&ended] { ++ended; };
    window->show();
    // No comes first: nothing ends and the window stays shown.
    prompts.expectMessage(QStringLiteral("Exit this program?"), MsgButtons::YesNo,
                          MsgIcon::Question, 1, MsgResult::No, QStringLiteral("Tavrel"));
    click("butDExit");
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(window->isVisible());

    prompts.expectMessage(QStringLiteral("Exit this program?"), MsgButtons::YesNo,
                          MsgIcon::Question, 1, MsgResult::Yes, QStringLiteral("Tavrel"));
    // Then Yes through the other exit tool: the hook runs once and the window is hidden.
    click("butTBExit");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainCommandsTest, WithoutTheLoaderTheLoaderCommandDoesNothingVisible)
{
    click("butTLoader");
    // No message was shown at all.
    EXPECT_TRUE(prompts.log().empty());
}

TEST_F(MainCommandsTest, ClearAllWindowsClosesEveryWindowButTheMainWindow)
{
    // The main window goes into the registry, so clear-all has a main window to skip; it is
    // removed at the end so later tests do not see a destroyed window.
    Forms::add(window.get(), QStringLiteral("frmMain"));
    QPointer<QWidget> first = new QWidget;
    QPointer<QWidget> second = new QWidget;
    for (QWidget *child : {first.data(), second.data()}) {
        // Closing then deletes each child, which the QPointers show by turning null.
        child->setAttribute(Qt::WA_DeleteOnClose);
        Forms::add(child, QStringLiteral("frmChild"));
        child->show();
    }
    window->show();
    click("butWClearAll");
    // The deletions are deferred, and this runs them before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(window->isVisible());
    // The registry holds only the main window after the clear.
    EXPECT_EQ(Forms::all(), QList<QObject *>{window.get()});
    Forms::remove(window.get());
}

TEST_F(MainCommandsTest, TheAlarmUpdateAsksAndRaisesTheLevelsWithItsBarInTheStatusBar)
{
    std::unique_ptr<Connection> owned = MeasurementDatabase::create();
    ASSERT_TRUE(owned);
    // The reference is taken before ownership moves into globals, so the test keeps using the same
    // database.
    Connection &db = *owned;
    globals().MainConnection = std::move(owned);
    // Returns the id of the inserted row, so the next row can refer to it.
    auto insert = [&db](const char *sql, const QVariantList &params) {
        EXPECT_TRUE(db.exec(QString::fromLatin1(sql), params)) << db.lastError().toStdString();
        return db.lastInsertId().toInt();
    };
    // Builds a chain of plant, machine, two points, a direction on the first point and one
    // measurement on that direction, each row tied to the one above by its id.
    const int plant = insert("INSERT INTO Plant (Name) VALUES (?)", {"Plant"});
    const int machine = insert("INSERT INTO Machine (PlantID, Name) VALUES (?, 'Fan')", {plant});
    const int point =
        insert("INSERT INTO Point (MachineID, Name, FlagKey) VALUES (?, 'P', '0')", {machine});
    insert("INSERT INTO Point (MachineID, Name, FlagKey) VALUES (?, 'T', '2')", {machine});
    const int direction = insert("INSERT INTO Direction (PointID, Name, OverallW, OverallD, "
                                 "AlarmUnit, AlarmAverage) VALUES (?, 'H', 2, 4, 1, 50)",
                                 {point});
    insert("INSERT INTO Data (DirectionID, MeasDate, UnitCode, TotalRMSV, TotalPeakV, FlagByte, "
           "BaseLine) VALUES (?, 45000, 2, 5, 7, 0, 0)",
           {direction});
    // The status is marked as needing an update, and the bar is refreshed so the database refresh
    // tool becomes usable.
    EXPECT_TRUE(modONLINE::SetAlarmStatusMustUpdate(db));
    EXPECT_TRUE(modONLINE::RefreshAlarmStatus(window->ABar2(), &db));
    ASSERT_TRUE(tool("butDARefresh").usable());
    window->show();

    // The temperature point is judged last, while the bar still stands in the status bar.
    bool barInStatusBar = false;
    QString paneText;
    // The stub runs during the update; it records whether the progress form frmP is visible inside
    // the status bar at that moment and returns 0.
    modDatabase::SetManualEntryAlarmJudge([&](Connection &, qint32, bool) {
        const QList<QObject *> bars = Forms::byName(QStringLiteral("frmP"));
        auto *bar = bars.isEmpty() ? nullptr : qobject_cast<QWidget *>(bars.first());
        barInStatusBar = bar && bar->isVisible() && window->statusBar()->isAncestorOf(bar);
        return 0;
    });
    prompts.expectMessage(QStringLiteral("Update alarms in database now?"), MsgButtons::YesNo,
                          MsgIcon::Question, 1, MsgResult::Yes,
                          QStringLiteral("Update alarm status"));
    click("butDARefresh");
    // Cleared so that later tests use the real judge.
    modDatabase::SetManualEntryAlarmJudge({});

    EXPECT_TRUE(barInStatusBar);
    // The progress form is gone after the update, and the database pane is shown again.
    EXPECT_TRUE(Forms::byName(QStringLiteral("frmP")).isEmpty());
    EXPECT_TRUE(window->ABar2View().pane(QStringLiteral("lblStaDatabase"))->isVisible());
    for (const char *table : {"Direction", "Point", "Machine", "Plant"})
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT MAX(FlagAlarm) FROM ") + table).toInt(), 3)
            << table;
    // The update also clears the must-update flag and checks the refresh tool.
    EXPECT_FALSE(modONLINE::ReadAlarmStatus(db)->FlagMustUpdate);
    EXPECT_TRUE(tool("butARefresh").checked());
}

TEST_F(MainCommandsTest, AClosedMainWindowLeavesTheProgressBarOfTheNextOneInPlace)
{
    // A second window gets its commands before the first is destroyed, so the destruction must not
    // take the progress bar away from it.
    auto next = std::make_unique<frmMain>();
    InstallMainCommands(*next);
    window.reset();

    // The bar of long database operations still shows in the window that is left.
    modDatabase::ShowDatabaseProgress(true);
    const QList<QObject *> bars = Forms::byName(QStringLiteral("frmP"));
    ASSERT_EQ(bars.size(), 1);
    EXPECT_TRUE(next->statusBar()->isAncestorOf(qobject_cast<QWidget *>(bars.first())));
    modDatabase::ShowDatabaseProgress(false);
}

TEST_F(MainCommandsTest, NoToTheAlarmQuestionLeavesTheLevels)
{
    std::unique_ptr<Connection> owned = MeasurementDatabase::create();
    ASSERT_TRUE(owned);
    Connection &db = *owned;
    globals().MainConnection = std::move(owned);
    // The plant starts at FlagAlarm 2, so answering No must leave that value unchanged.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Plant (Name, FlagAlarm) VALUES ('Plant', 2)")));
    EXPECT_TRUE(modONLINE::SetAlarmStatusMustUpdate(db));
    EXPECT_TRUE(modONLINE::RefreshAlarmStatus(window->ABar2(), &db));
    prompts.expectMessage(QStringLiteral("Update alarms in database now?"), MsgButtons::YesNo,
                          MsgIcon::Question, 1, MsgResult::No,
                          QStringLiteral("Update alarm status"));
    click("butARefresh");
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT FlagAlarm FROM Plant")).toInt(), 2);
    // The flag stays set and no progress form was left behind, since no update ran.
    EXPECT_TRUE(modONLINE::ReadAlarmStatus(db)->FlagMustUpdate);
    EXPECT_TRUE(Forms::byName(QStringLiteral("frmP")).isEmpty());
}

#include "main_commands_test.moc"
