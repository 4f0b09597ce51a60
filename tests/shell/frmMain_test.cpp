/*
 * Tests of the main MDI window. The first access to its command bar, or showing it, loads the
 * window: this registers it, re-captions the tools, reads settings and globals, fills the status
 * panes and starts the alarm timer. Which tools can be used follows the server connection and
 * whether a handler is installed for a tool's command. Closing asks an exit question, and only Yes
 * runs the end-program hook. Each test gets a new window from the fixture, and sets globals and
 * settings before the first access because the load reads them.
 */
#include "shell/forms/frmMain.h"

#include "numbered_messages.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "platform/windows/forms_registry.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shell/command_dispatch.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Settings application name used for every SaveSetting and GetSetting here; the loaded window's
// title is expected to equal it.
const QString App = QStringLiteral("Tavrel");

class frmMainTest : public testing::Test {
protected:
    ScopedPrompter prompts;   // outlives the window
    // Created unloaded for each test; isLoaded stays false until ABar2 or show is called.
    std::unique_ptr<frmMain> window = std::make_unique<frmMain>();

    // Looks a tool up by name in the view of the bar. The first test uses this before the load,
    // where the caption is still untranslated, so the lookup does not load the window.
    QAction *action(const char *tool) const
    {
        return window->ABar2View().action(QString::fromLatin1(tool));
    }

    // Installs a do-nothing handler for every command route. A tool whose command has no handler
    // shows disabled, so without this the list checks below would fail for the wrong reason.
    void installEveryAction()
    {
        for (const modGeneral::CommandRoute &route : modGeneral::CommandRoutes())
            window->setCommandHandler(QString::fromLatin1(route.action), [](const QString &) {});
    }

    // The tool can be used, and its widget shows so where it is shown (Qt disables hidden
    // actions).
    void expectUsable(const char *tool, bool usable)
    {
        // Checks the bar's own usable flag first, because it stays meaningful even for tools whose
        // action is hidden.
        EXPECT_EQ(window->ABar2().tool(QString::fromLatin1(tool))->usable(), usable) << tool;
        if (action(tool)->isVisible()) {
            EXPECT_EQ(action(tool)->isEnabled(), usable) << tool;
        }
    }

    // Scripts the next Yes/No exit question with the given answer; the scripted prompter expects
    // exactly this text, icon and title.
    void expectExitQuestion(MsgResult answer)
    {
        prompts.expectMessage(QStringLiteral("Exit this program?"), MsgButtons::YesNo,
                              MsgIcon::Question, 1, answer, QStringLiteral("Tavrel"));
    }
};

} // namespace

TEST_F(frmMainTest, TheFirstAccessToTheBarLoadsTheWindow)
{
    // Message 19 reads "Database" in this table, yet after the load the caption is "L2 #19". That
    // shows the load re-captions the tool by its message number rather than keeping the text it
    // had.
    NumberedMessages::use({{19, "Database"}});
    globals().HelpFilePath = QStringLiteral("/opt/tavrel/Tavrel.chm");
    // Stored as "1" so the later check proves the load writes "0" back.
    Settings::SaveSetting(App, QStringLiteral("Trend"), QStringLiteral("SincroCursor"), QStringLiteral("1"));
    EXPECT_FALSE(window->isLoaded());
    EXPECT_TRUE(Forms::all().isEmpty());
    EXPECT_EQ(action("butDataBase")->text(), QStringLiteral("Database")) << "not translated before the load";

    // This bare access is enough to load. Loading also copies HelpFilePath into HelpFile and
    // starts timCKAlarm at 1000 ms.
    window->ABar2();
    EXPECT_TRUE(window->isLoaded());
    EXPECT_EQ(Forms::byName(QStringLiteral("frmMain")), QList<QObject *>{window.get()});
    EXPECT_EQ(action("butDataBase")->text(), QStringLiteral("L2 #19"));
    EXPECT_EQ(window->HelpFile, QStringLiteral("/opt/tavrel/Tavrel.chm"));
    EXPECT_EQ(Settings::GetSetting(App, QStringLiteral("Trend"), QStringLiteral("SincroCursor")),
              QStringLiteral("0"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tavrel"));
    EXPECT_EQ(window->ABar2View().pane(QStringLiteral("lblStaFilter"))->text(), QStringLiteral("No Filter"));
    EXPECT_FALSE(window->ABar2View().pane(QStringLiteral("lblTime"))->text().isEmpty());
    EXPECT_FALSE(window->ABar2View().pane(QStringLiteral("lblDate"))->text().isEmpty());
    EXPECT_TRUE(window->timCKAlarm->isActive());
    EXPECT_EQ(window->timCKAlarm->interval(), 1000);
}

TEST_F(frmMainTest, TheLinkLevelIsReadAsAByteWhenTheWindowLoads)
{
    struct Case {
        // Null cases skip SaveSetting; only the first case is null, so nothing from an earlier
        // case is stored yet.
        const char *stored;   // null: never stored
        int level;
    };
    // Traced expectations: "1.5" reads as 2 and "2 (point)" as its leading 2. "point", "300"
    // (outside a byte) and "-1" all give 0, as does a missing value.
    const Case cases[] = {{nullptr, 0}, {"1", 1}, {"2", 2}, {"1.5", 2}, {"2 (point)", 2},
                          {"point", 0}, {"300", 0}, {"-1", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored)
            Settings::SaveSetting(App, QStringLiteral("Trend"), QStringLiteral("LevelSincro"),
                                  QString::fromLatin1(c.stored));
        // Preset to 7 so that every case, the unset one too, proves the load overwrites the level.
        globals().LinkLevel = 7;
        // A new window per case, since only a window's first access loads it and reads the
        // setting.
        frmMain fresh;
        fresh.ABar2();
        EXPECT_EQ(globals().LinkLevel, c.level);
    }
}

TEST_F(frmMainTest, IsAnMdiParentShownMaximised)
{
    // Showing loads the window as well as ABar2 does.
    window->show();
    EXPECT_TRUE(window->isLoaded());
    EXPECT_TRUE(window->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(window->centralWidget(), window->MDIClient());
}

TEST_F(frmMainTest, WithoutADatabaseOnlyTheToolsThatNeedNoneStayEnabled)
{
    installEveryAction();
    const char *disabled[] = {
        "butTransfer", "butView", "butReport", "butWindow", "butTBTransfer", "butTBView",
        "butTBReport", "butTBEdit", "butRouteDR", "butRoute2File", "butTManualEntry",
        "butTDataLogging", "butVSelection", "butVMachinePlots", "butVQuickView",
        "butWArrQuickView", "butWArrMachinePlots", "butWArrCascade", "butWArrHorizontal",
        "butWArrVertical", "butWClearAll", "butWCopyClip", "butTCopy", "butTGrid",
        "butTShowNotepad", "butTShowMachineDesc", "butTShowPicture", "butTAlarmLimits",
        "butTAparence", "butTColor", "butTReport", "butDEdit", "butDFilterEdit",
        "butDExportDatabase", "butDMaintenanceDatabase", "butSetFilter", "butRJobReport",
        "butRMachineReport", "butRMachineDesc", "butRTransferReport", "butRPrinterSetup",
        "butARefresh", "lblADate", "butNotepad"};
    const char *enabled[] = {
        "butDataBase", "butSetting", "butHelp", "butDChange", "butDRegistration", "butDCreate",
        "butDExit", "butSetTemplate", "butSetOptions", "butHContents", "butHSearch", "butHAbout",
        "butTBHelp", "butTBExit", "butTLoader", "butRUnmeasured"};
    // The same lists are checked in both states, so refreshCommandBar must re-enable tools it
    // disabled earlier.
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "not connected");
        globals().ServerConnected = connected;
        window->refreshCommandBar();
        for (const char *tool : disabled)
            expectUsable(tool, connected && QByteArray(tool) != "butNotepad");
        for (const char *tool : enabled)
            expectUsable(tool, true);
        EXPECT_EQ(action("butDRouteEdit")->isVisible(), connected);
        EXPECT_EQ(window->ABar2View().pane(QStringLiteral("lblStaFilter"))->isEnabled(), connected);
        // butWArrQuickView is never visible, so expectUsable checks only its usable flag.
        EXPECT_FALSE(action("butWArrQuickView")->isVisible());
    }
}

TEST_F(frmMainTest, AToolWhoseActionIsMissingShowsDisabled)
{
    // Connected, but no handler is installed, so tools that run a command stay disabled.
    globals().ServerConnected = true;
    window->refreshCommandBar();
    EXPECT_FALSE(action("butDEdit")->isEnabled());
    EXPECT_TRUE(action("butDEdit")->isVisible());
    // butTransfer opens a sub-menu, so it needs no handler to be enabled.
    EXPECT_TRUE(action("butTransfer")->isEnabled()) << "a sub-menu opener runs nothing";

    // Installing a handler takes effect without another refreshCommandBar. It enables every tool
    // bound to that command, here butDEdit and butTBEdit.
    window->setCommandHandler(QStringLiteral("frmMain.ShowDatabaseEdit"), [](const QString &) {});
    EXPECT_TRUE(action("butDEdit")->isEnabled());
    EXPECT_TRUE(action("butTBEdit")->isEnabled()) << "both tools of the action";
    // A null handler removes the one installed and disables the tool again.
    window->setCommandHandler(QStringLiteral("frmMain.ShowDatabaseEdit"), nullptr);
    EXPECT_FALSE(action("butDEdit")->isEnabled());
    // An unknown command name is rejected with false rather than creating a route.
    EXPECT_FALSE(window->setCommandHandler(QStringLiteral("frmMain.NoSuchCommand"),
                                           [](const QString &) {}));
}

TEST_F(frmMainTest, TheRefreshOfMainFormShowsTheFilterAndTheHiddenMode)
{
    // modGeneral::RefreshCommandBar reaches the window only through MainForm, and loads it if
    // needed.
    MainForm = window.get();
    Globals &g = globals();
    g.ServerConnected = true;
    g.ActiveFilterID = 3;
    g.ActiveFilterName = QStringLiteral("Pumps");
    // Hidden edit mode adds a notice to the title; an active filter checks butSetFilter and names
    // the filter in lblStaFilter.
    g.HiddenEditMode = true;
    modGeneral::RefreshCommandBar();
    EXPECT_TRUE(window->isLoaded());
    EXPECT_EQ(window->ABar2View().pane(QStringLiteral("lblStaFilter"))->text(),
              QStringLiteral("Filter: Pumps"));
    EXPECT_TRUE(window->ABar2().tool(QStringLiteral("butSetFilter"))->checked());
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Tavrel (with Pellomar facility to 'cheat' the values in the databases)"));

    // Destroying the window nulls MainForm, so the module-level refresh finds no window and
    // returns.
    window.reset();
    modGeneral::RefreshCommandBar();   // no main window: nothing happens
    EXPECT_TRUE(MainForm.isNull());
}

TEST_F(frmMainTest, ClosingAsksAndOnlyYesEndsTheProgram)
{
    int ends = 0;
    // The hook closes the window again, as a program shutdown would. Only one question is scripted
    // per close, so verifyDone proves that this second close asks nothing.
    window->hooks.EndProgram = [&] {
        ++ends;
        window->close();   // the shutdown closes the window again: no second question
    };
    window->show();

    expectExitQuestion(MsgResult::No);
    // No keeps the window open and makes close return false without running the hook.
    EXPECT_FALSE(window->close());
    prompts.verifyDone();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ends, 0);

    expectExitQuestion(MsgResult::Yes);
    EXPECT_TRUE(window->close());
    prompts.verifyDone();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ends, 1);
}

TEST_F(frmMainTest, TheExitQuestionReportsCancel)
{
    bool cancel = false;
    expectExitQuestion(MsgResult::No);
    // cancel starts false and No sets it true.
    window->MDIForm_QueryUnload(cancel, 0);
    EXPECT_TRUE(cancel);

    int ends = 0;
    window->hooks.EndProgram = [&] { ++ends; };
    expectExitQuestion(MsgResult::Yes);
    // cancel is still true from the No above; Yes clears it, runs the hook once and stops the
    // alarm timer.
    window->MDIForm_QueryUnload(cancel, 0);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(window->timCKAlarm->isActive());
}

TEST_F(frmMainTest, EscapeSetsTheAbortFlag)
{
    window->show();
    struct Case {
        QObject *receiver;
        int key;
        bool aborts;
    };
    // The window and its MDI client both turn Escape into AbortFlag; other keys leave the flag
    // unset.
    const Case cases[] = {{window.get(), Qt::Key_A, false},
                          {window.get(), Qt::Key_Escape, true},
                          {window->MDIClient(), Qt::Key_Escape, true}};
    for (const Case &c : cases) {
        // Reset before each case so one case's flag cannot satisfy the next.
        globals().AbortFlag = false;
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(c.receiver, &press);
        EXPECT_EQ(globals().AbortFlag, c.aborts) << c.key;
    }
}

TEST_F(frmMainTest, TheTimerTickRunsTheAlarmCheck)
{
    int ticks = 0;
    // With no hook installed the tick returns without doing anything.
    window->timCKAlarm_Timer();   // nothing installed: nothing happens
    window->hooks.timCKAlarm_Timer = [&] { ++ticks; };
    window->timCKAlarm_Timer();
    EXPECT_EQ(ticks, 1);
}

TEST_F(frmMainTest, NoToolOfAToolBarIsABlankSquare)
{
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        for (QAction *entry : bar->actions()) {
            // Separators and widget actions (the status panes) have no picture to check.
            if (entry->isSeparator() || qobject_cast<QWidgetAction *>(entry))
                continue;
            EXPECT_FALSE(entry->icon().isNull()) << entry->objectName().toStdString();
        }
    }
    // The menus carry pictures too where a command has one.
    EXPECT_FALSE(action("butDEdit")->icon().isNull());
    // Checked directly because menu entries are not toolbar actions and the loop above does not
    // reach them.
    EXPECT_FALSE(action("butDExit")->icon().isNull());
}

TEST_F(frmMainTest, TheAlarmStatusToolShowsItsStateAsPictureAndText)
{
    CommandTool *refresh = window->ABar2().tool(QStringLiteral("butARefresh"));
    QAction *shown = action("butARefresh");
    struct State {
        bool upToDate;
        const char *text;
    };
    // Starts at 0 so the first state only has to produce some picture; each later state must
    // differ from the one before.
    qint64 lastPicture = 0;
    for (const State state : {State{false, "Alarm status update required"},
                              State{true, "No any changes in alarm status"}}) {
        // Changing checked state, caption and icon name on the tool updates the shown action at
        // once, with no refresh call.
        refresh->setChecked(state.upToDate);
        refresh->setCaption(QString::fromLatin1(state.text));
        refresh->setIconName(state.upToDate ? QStringLiteral("dialog-ok-apply")
                                            : QStringLiteral("dialog-warning"));
        EXPECT_EQ(shown->text(), QString::fromLatin1(state.text));
        EXPECT_FALSE(shown->icon().isNull()) << state.text;
        EXPECT_NE(shown->icon().cacheKey(), lastPicture) << "each state its own picture";
        lastPicture = shown->icon().cacheKey();
    }
}

TEST_F(frmMainTest, ChildWindowsCarryTheProgramsIcon)
{
    const QIcon program = window->windowIcon();
    EXPECT_FALSE(program.isNull());
    // The window's icon is the application's icon, which is why a new MDI child carries it too.
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), program.cacheKey());
    QWidget *child = window->MDIClient()->addSubWindow(new QWidget);
    EXPECT_EQ(child->windowIcon().cacheKey(), program.cacheKey());
}
