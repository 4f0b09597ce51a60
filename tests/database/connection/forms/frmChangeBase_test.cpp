#include "database/connection/forms/frmChangeBase.h"

#include "database/connection/open_database.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms_registry.h"
#include "platform/system/settings.h"
#include "platform/sql/sql_connection.h"
#include "registry_dialogs_fixture.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/main_commands.h"
#include "shell/main_window_clicks.h"
#include "shell/startup_modal.h"
#include "support/user_events.h"

#include <QPushButton>
#include <memory>

namespace {

QString activeSetting()
{
    return Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                                QStringLiteral("LvxDatabaseID"), QStringLiteral("(missing)"));
}

class ChangeBaseTest : public RegistryDialogsTest {
protected:
    void SetUp() override
    {
        RegistryDialogsTest::SetUp();
        ConnectionFixtures::setActiveRegistration(QStringLiteral("1"));
        globals().ServerConnected = ModShareConnection::OpenServer(false);
        ASSERT_TRUE(globals().ServerConnected);
    }
};

TEST_F(ChangeBaseTest, OpensWithTheActiveDatabaseMarkedAndChangeOnlyMovesTheMark)
{
    registerFile(QStringLiteral("Second"), QStringLiteral("second.lv3"));
    frmChangeBase dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change active database"));
    EXPECT_EQ(dialog.cmdChange->text(), QStringLiteral("Change"));
    EXPECT_EQ(dialog.cmdFinish->text(), QStringLiteral("Ok"));
    EXPECT_EQ(dialog.cmdCancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(dialog.cmdChange->isDefault());
    EXPECT_EQ(shown(*dialog.lvListView), (QStringList{"TDemo:27", "Second:1"}));

    select(*dialog.lvListView, 1);
    WindowClicks::press(dialog.cmdChange);
    EXPECT_EQ(shown(*dialog.lvListView), (QStringList{"TDemo:1", "Second:27"}));
    // A double click on a row selects it and marks it.
    const ListItems &rows = dialog.lvListView->list();
    ASSERT_TRUE(UserEvents::doubleClick(dialog.lvListView,
                                        rows.model()->index(rows.indexOf(QStringLiteral("A1")), 0)));
    UserEvents::settle();
    EXPECT_EQ(shown(*dialog.lvListView), (QStringList{"TDemo:27", "Second:1"}))
        << "the double click marks the row it selects";
    EXPECT_EQ(activeSetting(), QStringLiteral("1"));
    EXPECT_EQ(globals().ActiveRegisterID, 1);
}

TEST_F(ChangeBaseTest, AFailedTrialKeepsTheActiveDatabaseAndTheDialogOpen)
{
    const int gone = ConnectionFixtures::addRegistration(
        QStringLiteral("Gone"), 4, file(QStringLiteral("gone.lv3")), QStringLiteral("MS Access"));
    const Connection *main = globals().MainConnection.get();
    int changes = 0;
    frmChangeBase dialog(nullptr, [&changes] { ++changes; });
    dialog.show();
    select(*dialog.lvListView, 1);
    WindowClicks::press(dialog.cmdChange);

    QString refusal;
    SqlConnection::openSqlite(file(QStringLiteral("gone.lv3")), &refusal, false);
    prompts.expectMessage(refusal, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
                          QStringLiteral("OpenNewConnection-SQLite"));
    WindowClicks::press(dialog.cmdFinish);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(shown(*dialog.lvListView), (QStringList{"TDemo:1", "Gone:27"}));
    EXPECT_EQ(activeSetting(), QStringLiteral("1"));
    EXPECT_EQ(globals().MainConnection.get(), main);
    EXPECT_NE(globals().ActiveRegisterID, gone);
    EXPECT_EQ(changes, 0) << "nothing changed, so nothing is told";
}

TEST_F(ChangeBaseTest, TheMainWindowsCommandSwitchesAndRefreshesTheStatusPanes)
{
    const int second = registerFile(QStringLiteral("Second"), QStringLiteral("second.lv3"));
    auto main = std::make_unique<frmMain>();
    MainForm = main.get();
    InstallMainCommands(*main);
    main->show();
    QWidget trend;
    Forms::add(&trend, QStringLiteral("frmTrend"));
    trend.show();
    CommandTool *pane = main->ABar2().tool(QStringLiteral("lblStaDatabase"));
    EXPECT_TRUE(pane->caption().startsWith(QStringLiteral("TDemo [")));
    ASSERT_TRUE(main->ABar2().tool(QStringLiteral("butDChange"))->usable());
    // The alarm band is hidden as by the database before; the change shows the new one's status.
    CommandBand *alarmBand = main->ABar2().band(QStringLiteral("bandToolAlarm"));
    ASSERT_TRUE(alarmBand);
    alarmBand->setVisible(false);

    whenModalShown<frmChangeBase>([](frmChangeBase &dialog) {
        select(*dialog.lvListView, 1);
        WindowClicks::press(dialog.cmdChange);
        WindowClicks::press(dialog.cmdFinish);
    });
    ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", "butDChange"));

    EXPECT_EQ(activeSetting(), QString::number(second));
    EXPECT_EQ(globals().ActiveRegisterID, second);
    EXPECT_TRUE(globals().ServerConnected);
    EXPECT_EQ(pane->caption(),
              QStringLiteral("Second [") + file(QStringLiteral("second.lv3")) + QLatin1Char(']'));
    EXPECT_FALSE(trend.isVisible());
    EXPECT_TRUE(Forms::byName(QStringLiteral("frmChangeBase")).isEmpty());
    EXPECT_TRUE(alarmBand->visible());

    // And back, leaving the mark where it stands: Escape changes nothing.
    whenModalShown<frmChangeBase>([](frmChangeBase &dialog) {
        EXPECT_EQ(shown(*dialog.lvListView), (QStringList{"TDemo:1", "Second:27"}));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", "butDChange"));
    EXPECT_EQ(activeSetting(), QString::number(second));
}

TEST_F(ChangeBaseTest, OkWithAnEmptyListDoesNothing)
{
    ASSERT_TRUE(globals().SettingsDatabase->exec(QStringLiteral("DELETE FROM Register")));
    frmChangeBase dialog;
    dialog.show();
    WindowClicks::press(dialog.cmdFinish);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(activeSetting(), QStringLiteral("1"));
}

} // namespace
