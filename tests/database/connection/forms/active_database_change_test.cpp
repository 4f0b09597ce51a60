/*
 * Tests ChangeActiveDatabase, which tries to open a registered database and reports NotOpened,
 * WindowsKept or Changed. The fixture registers the main window, creates the registry and the demo
 * file, marks registration 1 as active and opens it through OpenServer, so each test starts on
 * "TDemo". One test checks that a failed open leaves settings, globals, the main connection and
 * the open windows untouched. Another checks that a success stores the choice, resets the globals
 * and closes windows other than the change dialog. The last checks that one window refusing to
 * close keeps every window and the active database.
 */
#include "database/connection/active_database_change.h"
#include "database/connection/open_database.h"

#include "platform/windows/forms_registry.h"
#include "platform/system/settings.h"
#include "platform/sql/sql_connection.h"
#include "shared/closing_consent.h"
#include "shared/globals.h"
#include "support/connection_fixtures.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"

#include <QCloseEvent>
#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace ActiveDatabaseChangeTests {

using ConnectionFixtures::addRegistration;
using ModShareConnection::ActiveChange;

// A window that holds something for the active database: it answers as set when asked whether
// it may close, and notes each question.
class HoldingWindow : public QWidget, public ClosingConsent {
public:
    // Registering under a form name puts the window among the loaded forms that a change has to
    // ask.
    explicit HoldingWindow(HeldAnswer answer) : answer(answer)
    {
        Forms::add(this, QStringLiteral("frmAlarmSetting"));
    }
    // Counts each question and gives the current answer, which a test may change between two
    // changes.
    HeldAnswer askToClose() override
    {
        ++asked;
        return answer;
    }
    HeldAnswer answer;
    int asked = 0;

protected:
    // A window whose answer from CloseDecision is Keep ignores the close and stays visible; any
    // other answer closes it normally.
    void closeEvent(QCloseEvent *event) override
    {
        if (CloseDecision::answerOf(this) == HeldAnswer::Keep)
            event->ignore();
        else
            QWidget::closeEvent(event);
    }
};

QString activeSetting()
{
    return Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                                QStringLiteral("LvxDatabaseID"));
}

class ActiveDatabaseChangeTest : public testing::Test {
protected:
    void SetUp() override
    {
        Forms::add(&mainWindow, QStringLiteral("frmMain"));
        ConnectionFixtures::createAndOpenRegistry();
        ConnectionFixtures::makeMeasurementFile(ConnectionFixtures::demoPath());
        ConnectionFixtures::setActiveRegistration(QStringLiteral("1"));
        ScopedPrompter quiet;
        // ServerConnected and ActiveReadOnly are filled here, and the test stops if the demo
        // database did not open.
        g.ServerConnected = ModShareConnection::OpenServer(false, &g.ActiveReadOnly);
        ASSERT_TRUE(g.ServerConnected);
    }

    QString file(const char *name)
    {
        return QDir(TestEnvironment::programFolder()).filePath(QString::fromLatin1(name));
    }

    // A reference to the single globals object, so the test reads exactly the state that
    // ChangeActiveDatabase changes.
    Globals &g = globals();
    QWidget mainWindow;
};

TEST_F(ActiveDatabaseChangeTest, AFailedTrialChangesNothing)
{
    // "gone.lv3" is never created, so opening it fails. "bare.lv3" lacks Route, so it opens but
    // fails the format check.
    const int missing = addRegistration(QStringLiteral("Gone"), 4, file("gone.lv3"),
                                        QStringLiteral("MS Access"));
    ConnectionFixtures::makeMeasurementFile(file("bare.lv3"), {QStringLiteral("Route")});
    const int bare = addRegistration(QStringLiteral("Bare"), 4, file("bare.lv3"),
                                     QStringLiteral("MS Access"));
    // Kept to show that the failed changes leave the same main connection object in place.
    const Connection *main = g.MainConnection.get();
    QWidget trend;
    Forms::add(&trend, QStringLiteral("frmTrend"));
    trend.show();

    QString refusal;
    // The refusal text is taken from the same open that the change will attempt, so the expected
    // prompt matches it word for word.
    SqlConnection::openSqlite(file("gone.lv3"), &refusal, false);
    ScopedPrompter prompts;
    // Prompts are expected in order: first the open error for the missing file, then the format
    // message for the bare file.
    prompts.expectMessage(refusal, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
                          QStringLiteral("OpenNewConnection-SQLite"));
    prompts.expectMessage(QStringLiteral("Invalid Tavrel database format"), MsgButtons::OK,
                          MsgIcon::None, 1, MsgResult::OK);
    EXPECT_EQ(ModShareConnection::ChangeActiveDatabase(missing), ActiveChange::NotOpened);
    EXPECT_EQ(ModShareConnection::ChangeActiveDatabase(bare), ActiveChange::NotOpened);

    EXPECT_EQ(activeSetting(), QStringLiteral("1"));
    EXPECT_EQ(g.ActiveRegisterID, 1);
    EXPECT_EQ(g.MainConnection.get(), main);
    EXPECT_TRUE(g.MainConnection->isOpen());
    // The trend window stays open because both trials fail before any window is closed.
    EXPECT_TRUE(trend.isVisible());
}

TEST_F(ActiveDatabaseChangeTest, ASuccessfulTrialStoresTheChoiceAndReopensTheProgram)
{
    ConnectionFixtures::makeMeasurementFile(file("second.lv3"));
    const int second = addRegistration(QStringLiteral("Second"), 4, file("second.lv3"),
                                       QStringLiteral("MS Access"));
    // A non-zero filter, so the test can see a successful change reset it to 0.
    g.ActiveFilterID = 7;
    QWidget trend;
    Forms::add(&trend, QStringLiteral("frmTrend"));
    trend.show();
    QWidget dialog;
    // The change dialog survives the change, while the other windows close.
    Forms::add(&dialog, QStringLiteral("frmChangeBase"));
    dialog.show();

    ScopedPrompter prompts;
    EXPECT_EQ(ModShareConnection::ChangeActiveDatabase(second), ActiveChange::Changed);

    EXPECT_EQ(activeSetting(), QString::number(second));
    EXPECT_TRUE(g.ServerConnected);
    EXPECT_EQ(g.ActiveRegisterID, second);
    EXPECT_EQ(g.ActiveDatabaseName, QStringLiteral("Second"));
    EXPECT_EQ(g.ActiveDatabaseFile, file("second.lv3"));
    EXPECT_EQ(g.ActiveFilterID, 0);
    ASSERT_TRUE(g.MainConnection);
    EXPECT_TRUE(g.MainConnection->isOpen());
    EXPECT_FALSE(trend.isVisible());
    EXPECT_TRUE(dialog.isVisible());

    // And back.
    EXPECT_EQ(ModShareConnection::ChangeActiveDatabase(1), ActiveChange::Changed);
    EXPECT_EQ(activeSetting(), QStringLiteral("1"));
    EXPECT_EQ(g.ActiveDatabaseName, QStringLiteral("TDemo"));
}

// Every window reads the database that is active: a change closes them all first, as one
// decision, or none closes and the active database stays. Windows loaded before and after the
// one that keeps are kept alike; each window is asked once.
TEST_F(ActiveDatabaseChangeTest, AWindowKeptByTheUserKeepsEveryWindowAndTheActiveDatabase)
{
    ConnectionFixtures::makeMeasurementFile(file("second.lv3"));
    const int second = addRegistration(QStringLiteral("Second"), 4, file("second.lv3"),
                                       QStringLiteral("MS Access"));
    QWidget trend;
    Forms::add(&trend, QStringLiteral("frmTrend"));
    trend.show();
    // Loaded before "stored", so "stored" is asked first and "kept" second.
    HoldingWindow kept(HeldAnswer::Keep);
    kept.show();
    HoldingWindow stored(HeldAnswer::Go);
    stored.show();
    const Connection *main = g.MainConnection.get();

    ScopedPrompter prompts;
    // The refusal returns WindowsKept and leaves the setting, the globals and the connection as
    // they were.
    EXPECT_EQ(ModShareConnection::ChangeActiveDatabase(second), ActiveChange::WindowsKept);

    EXPECT_EQ(activeSetting(), QStringLiteral("1"));
    EXPECT_EQ(g.ActiveRegisterID, 1);
    EXPECT_EQ(g.ActiveDatabaseName, QStringLiteral("TDemo"));
    EXPECT_EQ(g.MainConnection.get(), main);
    EXPECT_TRUE(g.MainConnection->isOpen());
    EXPECT_TRUE(trend.isVisible());
    EXPECT_TRUE(kept.isVisible());
    EXPECT_TRUE(stored.isVisible());
    // The windows are asked from the last loaded down: the one kept stops the questions.
    EXPECT_EQ(stored.asked, 1);
    EXPECT_EQ(kept.asked, 1);

    // Once the window lets go, the change closes every window, each asked once more.
    kept.answer = HeldAnswer::GoWithoutUnstored;
    EXPECT_EQ(ModShareConnection::ChangeActiveDatabase(second), ActiveChange::Changed);
    EXPECT_EQ(activeSetting(), QString::number(second));
    EXPECT_EQ(g.ActiveDatabaseName, QStringLiteral("Second"));
    EXPECT_FALSE(trend.isVisible());
    EXPECT_FALSE(kept.isVisible());
    EXPECT_FALSE(stored.isVisible());
    // Both windows are asked exactly once in each of the two changes.
    EXPECT_EQ(stored.asked, 2);
    EXPECT_EQ(kept.asked, 2);
}

} // namespace ActiveDatabaseChangeTests
