/*
 * Checks the refresh functions of the main command bar against a freshly built bar.
 * RefreshCommandBar is tested for each tool's shown and enabled state against a table of the
 * layout's Refresh column, for the status-pane captions taken from the globals, and for tool tips.
 * RestoreToolButtons is tested for tips taken from numbered messages and from the last tools used
 * as saved in settings, and MainCaption for the window title. Each test sets globals and settings
 * directly before the call, then reads the result back from the bar.
 */
#include "shell/command_bar_refresh.h"

#include "numbered_messages.h"
#include "platform/windows/command_bar.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shell/command_bar_layout.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// The Refresh column of the main window's layout, in its words. Tools not named here keep
// the state that was set elsewhere.
const std::map<QString, QString> &refreshColumn()
{
    // A key only matters if it names a tool of the bar, and each cell must be a phrase
    // expectedState knows. Tools missing from the table, such as separators, butTLoader or
    // butRUnmeasured, are expected to keep their state.
    static const std::map<QString, QString> column = {
        {"butDataBase", "shown, enabled"},
        {"butTransfer", "shown, while connected"},
        {"butView", "shown, while connected"},
        {"butSetting", "shown, enabled"},
        {"butReport", "shown, while connected"},
        {"butWindow", "shown, while connected"},
        {"butHelp", "shown, enabled"},
        {"butDEdit", "while connected"},
        {"butDChange", "enabled"},
        {"butDRegistration", "enabled"},
        {"butDCreate", "enabled"},
        {"butDRouteEdit", "shown and enabled only while connected, hidden otherwise"},
        {"butDFilterEdit", "while connected"},
        {"butDExportDatabase", "while connected"},
        {"butDMaintenanceDatabase", "while connected"},
        {"butDExit", "enabled"},
        {"butRouteDR", "while connected"},
        {"butRoute2File", "while connected"},
        {"butTManualEntry", "while connected"},
        {"butTDataLogging", "while connected"},
        {"butTFromFile", "while connected"},
        {"butVSelection", "while connected"},
        {"butVMachinePlots", "while connected"},
        {"butVQuickView", "while connected"},
        {"butTBEdit", "while connected"},
        {"butTBTransfer", "while connected"},
        {"butTBView", "while connected"},
        {"butTBReport", "while connected"},
        {"butTBHelp", "enabled"},
        {"butTBExit", "enabled"},
        {"butTCopy", "while connected"},
        {"butTGrid", "while connected"},
        {"butTShowNotepad", "while connected"},
        {"butTShowMachineDesc", "while connected"},
        {"butTShowPicture", "while connected"},
        {"butTAlarmLimits", "while connected"},
        {"butTAparence", "while connected"},
        {"butTColor", "while connected"},
        {"butTReport", "while connected"},
        {"butSetFilter", "while connected"},
        {"butSetTemplate", "enabled"},
        {"butSetOptions", "enabled"},
        {"butRJobReport", "while connected"},
        {"butRMachineReport", "while connected"},
        {"butRMachineDesc", "while connected"},
        {"butRTransferReport", "while connected"},
        {"butRPrinterSetup", "while connected"},
        {"butWArrQuickView", "hidden; while connected"},
        {"butWArrMachinePlots", "hidden; while connected"},
        {"butWArrCascade", "while connected"},
        {"butWArrHorizontal", "while connected"},
        {"butWArrVertical", "while connected"},
        {"butWClearAll", "while connected"},
        {"butWCopyClip", "while connected"},
        {"butHContents", "enabled"},
        {"butHSearch", "enabled"},
        {"butHAbout", "enabled"},
        {"lblStaDatabase", "enabled"},
        {"lblStaServer", "enabled"},
        {"lblStaFilter", "while connected"},
        {"lblTime", "enabled"},
        {"lblDate", "enabled"},
        {"butNotepad", "disabled"},
        {"butARefresh", "while connected"},
        {"lblADate", "while connected"},
    };
    return column;
}

struct State {
    bool visible;
    bool enabled;
};

// The state a tool has after the refresh, from its Refresh cell and the state it had before.
State expectedState(const QString &cell, State before, bool connected)
{
    // "enabled" and "disabled" set only the enabled flag and keep the tool's visibility. Cells
    // beginning with "shown" or "hidden" set visibility too.
    if (cell == "enabled")
        return {before.visible, true};
    if (cell == "disabled")
        return {before.visible, false};
    if (cell == "while connected")
        return {before.visible, connected};
    if (cell == "shown, enabled")
        return {true, true};
    if (cell == "shown, while connected")
        return {true, connected};
    // Used only for butDRouteEdit: when disconnected it is both hidden and disabled.
    if (cell == "shown and enabled only while connected, hidden otherwise")
        return {connected, connected};
    // Always hidden, and enabled only while connected.
    if (cell == "hidden; while connected")
        return {false, connected};
    // An unknown cell fails the test, but the old state is returned so the remaining tools are
    // still checked.
    ADD_FAILURE() << "unknown cell " << cell.toStdString();
    return before;
}

class CommandBarRefreshTest : public testing::Test {
protected:
    CommandBar bar;

    // Each test starts from a newly built bar.
    void SetUp() override { modGeneral::BuildCommandBar(bar); }

    // These helpers dereference the looked-up tool directly, so they are only called with names
    // the layout builds.
    QString caption(const char *tool) const { return bar.tool(QString::fromLatin1(tool))->caption(); }
    QString tip(const char *tool) const { return bar.tool(QString::fromLatin1(tool))->tipText(); }
};

} // namespace

TEST_F(CommandBarRefreshTest, StatesFollowTheConnectionAndOtherToolsKeepTheirs)
{
    // All four combinations of connection and prior state are run. Starting with everything hidden
    // and disabled, and then with everything shown and enabled, shows which flags the refresh sets
    // and which it leaves alone.
    for (const bool connected : {false, true}) {
        for (const State before : {State{false, false}, State{true, true}}) {
            SCOPED_TRACE(testing::Message() << "connected " << connected << ", before shown "
                                            << before.visible);
            for (const CommandBand *band : bar.bands()) {
                for (CommandTool *tool : band->tools()) {
                    // Every tool, unnamed ones included, gets the same prior state, so tools
                    // missing from the column can be checked to keep it.
                    tool->setVisible(before.visible);
                    tool->setEnabled(before.enabled);
                }
            }
            globals().ServerConnected = connected;
            modGeneral::RefreshCommandBar(bar);

            for (const CommandBand *band : bar.bands()) {
                for (const CommandTool *tool : band->tools()) {
                    // An unnamed tool looks up an empty name, which the column lacks, so it too is
                    // expected unchanged.
                    const auto cell = refreshColumn().find(tool->name());
                    const State expected = cell == refreshColumn().end()
                                               ? before
                                               : expectedState(cell->second, before, connected);
                    EXPECT_EQ(tool->visible(), expected.visible) << tool->name().toStdString();
                    EXPECT_EQ(tool->enabled(), expected.enabled) << tool->name().toStdString();
                }
            }
        }
    }
}

TEST_F(CommandBarRefreshTest, PanesShowTheActiveDatabaseServerAndFilter)
{
    NumberedMessages::use({{11, "Read Only"}, {12, "Filter"}, {13, "No Filter"}});
    struct Case {
        bool readOnly;
        int filterId;
        QString server;
        QString filter;
        bool checked;
    };
    // Read-only adds message 11 in brackets after the server name. Filter id 0 gives message 13;
    // any other id gives message 12, then ": " and the filter name unchanged (angle brackets
    // included), and only then is butSetFilter checked.
    const Case cases[] = {
        {false, 0, "SQL Server", "L2 #13", false},
        {true, 0, "SQL Server [L2 #11]", "L2 #13", false},
        {false, 7, "SQL Server", "L2 #12: North <line>", true},
    };
    Globals &g = globals();
    g.ServerConnected = true;
    g.ActiveDatabaseName = QStringLiteral("Plant");
    g.ActiveDatabaseFile = QStringLiteral("/data/plant.lv3");
    g.ActiveServerName = QStringLiteral("SQL Server");
    g.ActiveFilterName = QStringLiteral("North <line>");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.server.toStdString() + " / " + c.filter.toStdString());
        g.ActiveReadOnly = c.readOnly;
        g.ActiveFilterID = c.filterId;
        modGeneral::RefreshCommandBar(bar);
        // In every row the database pane is the name followed by the file in brackets.
        EXPECT_EQ(caption("lblStaDatabase"), QStringLiteral("Plant [/data/plant.lv3]"));
        EXPECT_EQ(caption("lblStaServer"), c.server);
        EXPECT_EQ(caption("lblStaFilter"), c.filter);
        EXPECT_EQ(bar.tool(QStringLiteral("butSetFilter"))->checked(), c.checked);
    }
}

// While no database is connected the panes claim nothing of an open one: the database is named
// as not open (or not named, when its registration could not be read), and the server pane
// shows no read-only state, which the write test of a database that did not open cannot tell.
TEST_F(CommandBarRefreshTest, PanesAreSetAlsoWhileNoDatabaseIsConnected)
{
    NumberedMessages::use({{11, "Read Only"}});
    Globals &g = globals();
    g.ServerConnected = false;
    g.ActiveDatabaseName = QStringLiteral("Demo");
    g.ActiveServerName = QStringLiteral("Files");
    // Read-only is set so that a read-only suffix would show in the server pane if one were added
    // while disconnected.
    g.ActiveReadOnly = true;
    modGeneral::RefreshCommandBar(bar);
    // Named, but not as the open database.
    EXPECT_EQ(caption("lblStaDatabase"), QStringLiteral("Demo [] (not open)"));
    EXPECT_EQ(caption("lblStaServer"), QStringLiteral("Files"));
    EXPECT_EQ(caption("lblStaFilter"), QStringLiteral("No Filter"));

    // With no name, the pane drops both the name and the bracketed file and shows only "(not
    // open)".
    g.ActiveDatabaseName.clear();
    modGeneral::RefreshCommandBar(bar);
    EXPECT_EQ(caption("lblStaDatabase"), QStringLiteral("(not open)"));
}

TEST_F(CommandBarRefreshTest, TipsComeFromMessagesAndTheLastUsedTools)
{
    NumberedMessages::use({{14, "Database edit"}, {15, "Help"}, {16, "Exit"},
                           {17, "Notepad editor"}, {18, "Alarm status last update"}});
    // The tip is preset so the test can show that RestoreToolButtons leaves it alone when no last
    // Transfer tool is saved.
    bar.tool(QStringLiteral("butTBTransfer"))->setTipText(QStringLiteral("before"));
    modGeneral::RestoreToolButtons(bar);
    EXPECT_EQ(tip("butTBEdit"), QStringLiteral("L2 #14"));
    EXPECT_EQ(tip("butTBHelp"), QStringLiteral("L2 #15"));
    EXPECT_EQ(tip("butTBExit"), QStringLiteral("L2 #16"));
    EXPECT_EQ(tip("butNotepad"), QStringLiteral("L2 #17"));
    EXPECT_EQ(tip("lblADate"), QStringLiteral("L2 #18"));
    // RestoreToolButtons also turns tooltips on for the bar.
    EXPECT_TRUE(bar.displayTooltips());

    // A first start: the Transfer default names no tool, the others name their popup's tools.
    EXPECT_EQ(tip("butTBTransfer"), QStringLiteral("before"));
    EXPECT_EQ(tip("butTBView"), QStringLiteral("Quick view"));
    EXPECT_EQ(tip("butTBReport"), QStringLiteral("Machine description"));

    const QString app = QStringLiteral("Tavrel");
    const QString section = QStringLiteral("LastKey");
    // Saved under application "Tavrel", section "LastKey", with the key named after the popup and
    // the tool's name as the value.
    Settings::SaveSetting(app, section, QStringLiteral("Transfer"), QStringLiteral("butTManualEntry"));
    // butRJobReport is not a tool of popView, so saving it under View leaves the View button's tip
    // at "Quick view".
    Settings::SaveSetting(app, section, QStringLiteral("View"), QStringLiteral("butRJobReport"));
    // The caption is changed after saving, to show that the tip is read from the tool's caption at
    // restore time.
    bar.tool(QStringLiteral("butTManualEntry"))->setCaption(QStringLiteral("Manual entry now"));
    modGeneral::RestoreToolButtons(bar);
    EXPECT_EQ(tip("butTBTransfer"), QStringLiteral("Manual entry now")) << "the tool's current caption";
    EXPECT_EQ(tip("butTBView"), QStringLiteral("Quick view")) << "a tool of another popup changes nothing";
}

TEST_F(CommandBarRefreshTest, RefreshSetsTheTipsToo)
{
    // RefreshCommandBar alone, without a RestoreToolButtons call, also sets the button tips.
    modGeneral::RefreshCommandBar(bar);
    EXPECT_EQ(tip("butTBEdit"), QStringLiteral("Database edit"));
    EXPECT_EQ(tip("butTBReport"), QStringLiteral("Machine description"));
}

TEST(MainCaption, ShowsTheHiddenEditMode)
{
    // With HiddenEditMode off, the caption is just the application name.
    EXPECT_EQ(modGeneral::MainCaption(), QStringLiteral("Tavrel"));
    globals().HiddenEditMode = true;
    EXPECT_EQ(modGeneral::MainCaption(),
              QStringLiteral("Tavrel (with Pellomar facility to 'cheat' the values in the databases)"));
}
