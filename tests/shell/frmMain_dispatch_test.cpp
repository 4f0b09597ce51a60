/*
 * Tests how frmMain routes tool clicks to actions. The fixture replaces the handler of every
 * action in modGeneral::CommandRoutes with one that logs "action:tool", and replaces the
 * SaveLastKey hook with one that logs "store section:tool". Each test then compares the log, in
 * order, with the calls it expects. Tools are reached by name through ABar2_ToolClick, by a click
 * on the bar, or through an action of a shown popup menu.
 */
#include "shell/forms/frmMain.h"

#include "platform/windows/command_bar.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "shared/globals.h"
#include "shell/command_dispatch.h"
#include "support/qstring_printer.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// A main window, connected, whose every action writes "action:tool" into the log, and whose
// store of the last used tools writes "store Word:tool".
class frmMainDispatchTest : public testing::Test {
protected:
    std::unique_ptr<frmMain> window;
    QStringList log;

    void SetUp() override
    {
        globals().ServerConnected = true;
        window = std::make_unique<frmMain>();
        for (const modGeneral::CommandRoute &route : modGeneral::CommandRoutes()) {
            const QString action = QString::fromLatin1(route.action);
            // The action name is captured by value because the handler is called long after this
            // loop has ended.
            window->setCommandHandler(action, [this, action](const QString &tool) {
                log << action + u':' + tool;
            });
        }
        // Where a tool remembers its choice, the expected logs put this store entry before the
        // action, so the store runs first.
        window->hooks.SaveLastKey = [this](const QString &section, const QString &tool) {
            log << QStringLiteral("store ") + section + u':' + tool;
        };
        window->ABar2();
    }
};

} // namespace

TEST_F(frmMainDispatchTest, EveryToolOfTheTableRunsItsActionAndStoresItsPopupWord)
{
    struct Case {
        const char *tool;
        QStringList expected;
    };
    // butRouteDR stores under Transfer and then runs ShowTransfer_DR, while butDEdit only runs its
    // action. butTransfer, butTCopy, lblStaDatabase, lblADate and an unknown name log nothing. The
    // label lblStaFilter does have a route.
    const Case cases[] = {
        {"butDEdit", {"frmMain.ShowDatabaseEdit:butDEdit"}},
        {"butTBEdit", {"frmMain.ShowDatabaseEdit:butTBEdit"}},
        {"butRouteDR", {"store Transfer:butRouteDR", "frmMain.ShowTransfer_DR:butRouteDR"}},
        {"butTLoader", {"frmMain.ShowTransfer_LOADER:butTLoader"}},
        {"butVQuickView", {"store View:butVQuickView", "frmMain.ShowQuickView:butVQuickView"}},
        {"butRUnmeasured", {"store Report:butRUnmeasured",
                            "frmMain.ShowUnmeasuredReport:butRUnmeasured"}},
        {"butRPrinterSetup", {"frmMain.PrinterSetup:butRPrinterSetup"}},
        {"butTBTransfer", {"frmMain.ClickButtonLast:butTBTransfer"}},
        {"butARefresh", {"modONLINE.ConfirmAlarmStatusUpdate:butARefresh"}},
        {"butWCopyClip", {"ActiveForm.Copy2Clip:butWCopyClip"}},
        {"butTVRename", {"frmDatabaseEdit.mnuRename_Click:butTVRename"}},
        {"lblStaFilter", {"frmMain.ShowRouteFilter:lblStaFilter"}},
        {"butTransfer", {}},
        {"butTCopy", {}},
        {"lblStaDatabase", {}},
        {"lblADate", {}},
        {"butNoSuchTool", {}},
    };
    for (const Case &c : cases) {
        log.clear();
        // Calls the dispatch by name, bypassing the bar's widgets.
        window->ABar2_ToolClick(QString::fromLatin1(c.tool));
        EXPECT_EQ(log, c.expected) << c.tool;
    }
}

TEST_F(frmMainDispatchTest, EveryRoutedToolOfTheBarReachesTheDispatchWhenClicked)
{
    // Each routed tool must exist on the bar. Only the last entry is checked, because a store
    // entry may come before the action.
    for (const modGeneral::CommandRoute &route : modGeneral::CommandRoutes()) {
        const QString tool = QString::fromLatin1(route.tool);
        ASSERT_NE(window->ABar2().tool(tool), nullptr) << route.tool;
        log.clear();
        window->ABar2().click(tool);
        ASSERT_FALSE(log.isEmpty()) << route.tool;
        EXPECT_EQ(log.last(), QString::fromLatin1(route.action) + u':' + tool);
    }
}

TEST_F(frmMainDispatchTest, LetterCaseOfTheNameDoesNotMatterAndTheNameIsStoredAsGiven)
{
    // The upper-case name still finds the butTManualEntry route, and both entries carry the name
    // exactly as it was given.
    window->ABar2_ToolClick(QStringLiteral("BUTTMANUALENTRY"));
    EXPECT_EQ(log, (QStringList{"store Transfer:BUTTMANUALENTRY",
                                "frmMain.ShowManualEntry:BUTTMANUALENTRY"}));
}

TEST_F(frmMainDispatchTest, AClickInAPopupThatAnotherWindowShowsReachesTheDispatch)
{
    // The popup's actions are triggered while the menu is visible, and the menu is closed before
    // the log is checked.
    window->ABar2().ShowPopup(QStringLiteral("popTrend"), QPoint(20, 20));
    QMenu *trend = window->ABar2View().menu(QStringLiteral("popTrend"));
    ASSERT_TRUE(trend->isVisible());
    window->ABar2View().action(QStringLiteral("butTGrid"))->trigger();
    window->ABar2View().action(QStringLiteral("butTCopy2Clip"))->trigger();
    trend->close();
    EXPECT_EQ(log, (QStringList{"frmMain.ToggleTrendGrid:butTGrid",
                                "ActiveForm.Copy2Clip:butTCopy2Clip"}));
}

TEST_F(frmMainDispatchTest, FailuresEndTheClickSilently)
{
    // The quick-view handler throws before it logs anything, so its click leaves only the failed
    // store in the log.
    window->setCommandHandler(QStringLiteral("frmMain.ShowQuickView"), [](const QString &) {
        throw std::runtime_error("no quick view");
    });
    window->hooks.SaveLastKey = [this](const QString &, const QString &) {
        log << QStringLiteral("store failed");
        throw std::runtime_error("settings not writable");
    };
    // Neither exception may escape these calls. The second click still stores, fails again, and
    // then runs ShowViewSelection.
    window->ABar2_ToolClick(QStringLiteral("butVQuickView"));
    window->ABar2_ToolClick(QStringLiteral("butVSelection"));
    EXPECT_EQ(log, (QStringList{"store failed", "store failed",
                                "frmMain.ShowViewSelection:butVSelection"}))
        << "a failing store does not stop the tool, a failing tool not the next click";
}

TEST_F(frmMainDispatchTest, WithoutTheStoreTheToolStillRuns)
{
    // With no hook, no store entry appears and the action still runs.
    window->hooks.SaveLastKey = nullptr;
    window->ABar2_ToolClick(QStringLiteral("butRJobReport"));
    EXPECT_EQ(log, QStringList{"frmMain.ShowJobReport:butRJobReport"});
}
