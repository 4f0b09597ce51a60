#include "database/connection/forms/frmChangeBase.h"

#include "database/connection/open_database.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/alarm_status.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms_registry.h"
#include "platform/sql/sql_connection.h"
#include "registry_dialogs_fixture.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/main_commands.h"
#include "shell/main_window_clicks.h"
#include "shell/startup_modal.h"
#include "support/file_lock_holder.h"
#include "support/user_events.h"

#include <QCloseEvent>
#include <QPushButton>
#include <functional>
#include <memory>

namespace {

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

// A window of the database before whose closing is the moment another program takes a lock:
// the change closes the other windows before it opens the database chosen, after the trial.
class LockWhenClosed : public QWidget {
public:
    std::function<void()> onClose;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (onClose)
            onClose();
        QWidget::closeEvent(event);
    }
};

// The main window with its commands, showing the alarm status of the open database (stamped,
// so that a date shows) and its status panes.
class ChangeFromMainWindowTest : public ChangeBaseTest {
protected:
    std::unique_ptr<frmMain> main;

    void SetUp() override
    {
        ChangeBaseTest::SetUp();
        main = std::make_unique<frmMain>();
        MainForm = main.get();
        InstallMainCommands(*main);
        main->show();
        ASSERT_TRUE(modONLINE::WriteAlarmStatusUpdated(*globals().MainConnection, false));
        ASSERT_TRUE(modONLINE::RefreshAlarmStatus(main->ABar2(), openMainConnection()));
        main->refreshCommandBar();
        ASSERT_TRUE(tool("lblADate").enabled());
        ASSERT_FALSE(tool("lblADate").caption().isEmpty());
        ASSERT_TRUE(tool("butARefresh").checked());
    }

    CommandTool &tool(const char *name) { return *main->ABar2().tool(QString::fromLatin1(name)); }

    // Chooses the second row of the dialog from the main window's menu and confirms it.
    void changeToTheSecond()
    {
        whenModalShown<frmChangeBase>([](frmChangeBase &dialog) {
            select(*dialog.lvListView, 1);
            WindowClicks::press(dialog.cmdChange);
            WindowClicks::press(dialog.cmdFinish);
        });
        ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", "butDChange"));
    }

    // Nothing open, and nothing on the bars stays from the database before: the alarm band says
    // that it read no record, the server pane claims no read-only state.
    void expectNothingOfTheDatabaseBefore()
    {
        EXPECT_FALSE(globals().ServerConnected);
        EXPECT_EQ(openMainConnection(), nullptr);
        EXPECT_EQ(tool("lblADate").caption(), QStringLiteral("Not read"));
        EXPECT_FALSE(tool("lblADate").enabled());
        EXPECT_FALSE(tool("butARefresh").enabled());
        EXPECT_FALSE(tool("butARefresh").checked());
        EXPECT_FALSE(tool("lblStaServer").caption().contains(QStringLiteral("Read Only")))
            << tool("lblStaServer").caption().toStdString();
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

// Database > Change opens on the active registration's (marked) row, wherever it stands in the
// list: Enter, which presses Change, the default button, keeps the mark where it is.
TEST_F(ChangeBaseTest, OpensOnTheMarkedRowSoThatEnterKeepsTheMark)
{
    registerFile(QStringLiteral("Second"), QStringLiteral("second.lv3"));
    registerFile(QStringLiteral("Third"), QStringLiteral("third.lv3"));
    const auto main = std::make_unique<frmMain>();
    MainForm = main.get();
    InstallMainCommands(*main);
    main->show();
    const QStringList names{"TDemo", "Second", "Third"};
    for (int active = 0; active < names.size(); ++active) {
        SCOPED_TRACE(names.at(active).toStdString());
        ConnectionFixtures::setActiveRegistration(QString::number(active + 1));
        globals().ServerConnected = ModShareConnection::OpenServer(false);
        ASSERT_TRUE(globals().ServerConnected);
        QStringList marked;
        for (int row = 0; row < names.size(); ++row)
            marked << names.at(row) + (row == active ? ":27" : ":1");
        const QString activeKey = QStringLiteral("A") + QString::number(active + 1);
        whenModalShown<frmChangeBase>([&](frmChangeBase &dialog) {
            const ListItemsView &list = *dialog.lvListView;
            EXPECT_EQ(shown(list), marked);
            EXPECT_EQ(list.list().selectedKeys(), QStringList{activeKey});
            EXPECT_EQ(list.list().currentKey(), activeKey)
                << "the keyboard stands on the marked row";
            QTest::keyClick(dialog.lvListView, Qt::Key_Return);
            EXPECT_EQ(shown(list), marked) << "Enter keeps the mark where it stands";
            QTest::keyClick(dialog.lvListView, Qt::Key_Escape);
        });
        ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", "butDChange"));
        EXPECT_EQ(activeSetting(), QString::number(active + 1));
    }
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

// Another program locks the database chosen between the trial and the open: the open says why
// it failed, and the main window names the chosen database as not open, with no alarm date or
// read-only state of the database before.
TEST_F(ChangeFromMainWindowTest, AnOpenThatALockRefusesLeavesNothingOfTheDatabaseBefore)
{
    const int second = registerFile(QStringLiteral("Second"), QStringLiteral("second.lv3"));
    FileLockHolder otherProgram;
    LockWhenClosed trend;
    Forms::add(&trend, QStringLiteral("frmTrend"));
    trend.onClose = [&] {
        EXPECT_EQ(otherProgram.lockDatabase(file(QStringLiteral("second.lv3"))), QString());
    };
    trend.show();
    const QString shown = QDir::toNativeSeparators(file(QStringLiteral("second.lv3")));
    prompts.expectMessage(QStringLiteral("The database file \"%1\" cannot be opened: %2")
                              .arg(shown, SqlConnection::LockedText(shown)),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
                          QStringLiteral("OpenNewConnection-SQLite"));
    changeToTheSecond();
    prompts.verifyDone();

    EXPECT_EQ(globals().ActiveRegisterID, second);
    EXPECT_EQ(tool("lblStaDatabase").caption(),
              QStringLiteral("Second [") + file(QStringLiteral("second.lv3"))
                  + QStringLiteral("] (not open)"));
    expectNothingOfTheDatabaseBefore();

    // The lock gone, the next change opens it and shows its own record.
    ASSERT_TRUE(otherProgram.release());
    changeToTheSecond();
    EXPECT_TRUE(globals().ServerConnected);
    EXPECT_EQ(tool("lblADate").caption(), QString()) << "the new database's record has no row";
    EXPECT_TRUE(tool("butARefresh").enabled());
    EXPECT_FALSE(tool("butARefresh").checked());
    EXPECT_EQ(tool("butARefresh").tipText(), QStringLiteral("Alarm status update required"));
}

// Another program locks the connection registry between the trial and the open: the chosen
// registration cannot be read, so nothing is open and the status bar names no database, least of
// all the one before, whose connection is closed.
TEST_F(ChangeFromMainWindowTest, ARegistryALockRefusesLeavesNoDatabaseNamedOrOpen)
{
    const int second = registerFile(QStringLiteral("Second"), QStringLiteral("second.lv3"));
    const QString registry = globals().SettingsDatabase->connectionText();
    FileLockHolder otherProgram;
    LockWhenClosed trend;
    Forms::add(&trend, QStringLiteral("frmTrend"));
    trend.onClose = [&] { EXPECT_EQ(otherProgram.lockDatabase(registry), QString()); };
    trend.show();
    prompts.expectMessage(SqlConnection::LockedText(QDir::toNativeSeparators(registry)),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
                          QStringLiteral("OpenServer-Tavrel.dat"));
    changeToTheSecond();
    prompts.verifyDone();

    EXPECT_EQ(globals().ActiveRegisterID, second);
    EXPECT_EQ(tool("lblStaDatabase").caption(), QStringLiteral("(not open)"));
    expectNothingOfTheDatabaseBefore();
}

// The active database could not be opened at start-up (another program held it): the status bar
// names it "(not open)", and the dialog lists it with the mark already on it. Change on it opens it
// as OK does; while the other program still holds it, the open says why and the dialog stays.
TEST_F(RegistryDialogsTest, ChangeOnTheActiveDatabaseThatIsNotOpenOpensItOrSaysWhyNot)
{
    const QString demo = ConnectionFixtures::demoPath();
    const QString shownDemo = QDir::toNativeSeparators(demo);
    const QString refusal = QStringLiteral("The database file \"%1\" cannot be opened: %2")
                                .arg(shownDemo, SqlConnection::LockedText(shownDemo));
    registerFile(QStringLiteral("Second"), QStringLiteral("second.lv3"));
    ConnectionFixtures::setActiveRegistration(QStringLiteral("1"));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(demo), QString());
    prompts.expectMessage(refusal, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
                          QStringLiteral("OpenNewConnection-SQLite"));
    globals().ServerConnected = ModShareConnection::OpenServer(false);
    prompts.verifyDone();
    ASSERT_FALSE(globals().ServerConnected);

    const auto main = std::make_unique<frmMain>();
    MainForm = main.get();
    InstallMainCommands(*main);
    main->show();
    main->refreshCommandBar();
    const CommandTool &pane = *main->ABar2().tool(QStringLiteral("lblStaDatabase"));
    const QString named = QStringLiteral("TDemo [") + globals().ActiveDatabaseFile + u']';
    ASSERT_EQ(pane.caption(), named + QStringLiteral(" (not open)"));

    bool stayedAfterTheRefusal = false;
    whenModalShown<frmChangeBase>([&](frmChangeBase &dialog) {
        ASSERT_EQ(shown(*dialog.lvListView), (QStringList{"TDemo:27", "Second:1"}));
        select(*dialog.lvListView, 0);
        prompts.expectMessage(refusal, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
                              QStringLiteral("OpenNewConnection-SQLite"));
        WindowClicks::press(dialog.cmdChange);
        prompts.verifyDone();
        stayedAfterTheRefusal = dialog.isVisible() && !globals().ServerConnected;

        ASSERT_TRUE(otherProgram.release());
        WindowClicks::press(dialog.cmdChange);
        if (dialog.isVisible())
            dialog.reject();
    });
    ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", "butDChange"));
    EXPECT_TRUE(stayedAfterTheRefusal);
    EXPECT_TRUE(globals().ServerConnected);
    EXPECT_EQ(globals().ActiveRegisterID, 1);
    EXPECT_EQ(activeSetting(), QStringLiteral("1"));
    EXPECT_EQ(pane.caption(), named);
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
