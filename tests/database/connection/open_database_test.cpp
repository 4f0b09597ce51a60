/*
 * Tests the opening of a registered database through OpenServer and OpenNewConnection. The fixture
 * opens a fresh connection registry. Each test then makes the demo measurement file or adds
 * registrations, and picks the active one through the per-user setting. MeasurementServers
 * installs a connection opener for the server engines that hands out RecordingConnections. These
 * record each connection text and statement, and can refuse, fail chosen statements or act like a
 * server without sp_dboption. ScopedPrompter declares the message boxes each test expects, with
 * their buttons, icon, answer and tag.
 */
#include "support/connection_fixtures.h"
#include "database/connection/connection_texts.h"
#include "database/connection/open_database.h"
#include "platform/system/settings.h"
#include "platform/sql/sql_connection.h"
#include "shared/globals.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace ModShareConnection;
using ConnectionFixtures::addRegistration;
using ConnectionFixtures::setActiveRegistration;

const QString kInvalidFormat = QStringLiteral("Invalid Tavrel database format");

// Opens the engines that cannot run here as recording connections that know a measurement
// database, and remembers every text it was given.
class MeasurementServers {
public:
    MeasurementServers()
    {
        // The opener receives the engine kind and the connection text. The text is recorded before
        // the refusal check, so texts also holds refused attempts.
        SetConnectionOpener([this](ServerKind kind, const QString &text, QString *error)
                                -> std::unique_ptr<Connection> {
            texts << text;
            // A non-empty refusal fails the open, hands that text back as the error and gives no
            // connection.
            if (!refusal.isEmpty()) {
                *error = refusal;
                return nullptr;
            }
            auto connection = std::make_unique<RecordingConnection>(kind, text);
            // Each connection answers a query keyed by GraphDatabase with one row, GGID 1 and
            // GGSpLong 0.
            ResultSet graph;
            graph.columns = {QStringLiteral("GGID"), QStringLiteral("GGSpLong")};
            graph.rows = {{1, 0}};
            connection->onQuery(QStringLiteral("GraphDatabase"), graph);
            if (!failingStatement.isEmpty())
                connection->failWhen(failingStatement, QStringLiteral("Permission denied."));
            // This acts like a current server: the OBJECT_ID query for sys.sp_dboption yields 0,
            // and any EXEC sp_dboption fails with the missing-procedure text.
            if (withoutDbOption) {
                connection->onQuery(QStringLiteral("OBJECT_ID('sys.sp_dboption')"),
                                    ResultSet{{""}, {{0}}});
                connection->failWhen(QStringLiteral("EXEC sp_dboption"),
                                     QStringLiteral("Could not find stored procedure "
                                                    "'sp_dboption'."));
            }
            // last is a plain pointer to the newest connection after ownership passes to the
            // caller; tests read its statements after the open.
            last = connection.get();
            return connection;
        });
    }
    // An empty opener is set back, so no later open goes through the lambda, which captures this.
    ~MeasurementServers() { SetConnectionOpener({}); }

    QStringList texts;
    QString refusal;            // the engine refuses with this text
    QString failingStatement;   // statements holding this text fail
    bool withoutDbOption = false;   // a current server, which has no sp_dboption
    RecordingConnection *last = nullptr;
};

class OpenDatabaseTest : public testing::Test {
protected:
    void SetUp() override { ConnectionFixtures::createAndOpenRegistry(); }

    Globals &g = globals();
};

TEST_F(OpenDatabaseTest, AFirstStartOpensTheDemoDatabase)
{
    ConnectionFixtures::makeMeasurementFile(ConnectionFixtures::demoPath());
    ScopedPrompter prompts;
    // A filter is set before the open; afterwards its ID is 0 while its name is still Pumps.
    g.ActiveFilterID = 5;
    g.ActiveFilterName = QStringLiteral("Pumps");
    bool readOnly = true;
    // readOnly starts true, so the test sees OpenServer write false into it.
    EXPECT_TRUE(OpenServer(true, &readOnly));
    EXPECT_FALSE(readOnly);
    EXPECT_EQ(g.ActiveRegisterID, 1);
    EXPECT_EQ(g.ActiveDatabaseName, QStringLiteral("TDemo"));
    EXPECT_EQ(g.ActiveDatabaseFile, ConnectionFixtures::demoPath());
    EXPECT_EQ(g.ActiveServerKind, 4);
    EXPECT_EQ(g.ActiveServerName, QStringLiteral("MS Access"));
    EXPECT_EQ(g.ActiveFilterID, 0);
    EXPECT_EQ(g.ActiveFilterName, QStringLiteral("Pumps"));
    ASSERT_TRUE(g.MainConnection);
    EXPECT_TRUE(g.MainConnection->isOpen());
    EXPECT_TRUE(g.MainConnection->isAccess());
    // The write test gave the empty GraphDatabase its first row.
    EXPECT_EQ(
        g.MainConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM GraphDatabase")).toInt(), 1);
}

TEST_F(OpenDatabaseTest, ADatabaseThatCannotBeWrittenOpensReadOnly)
{
    ConnectionFixtures::makeMeasurementFile(ConnectionFixtures::demoPath());
    {
        auto db = ConnectionFixtures::openFile(ConnectionFixtures::demoPath());
        // A trigger that aborts every insert into GraphDatabase with the read-only text makes the
        // open's write test fail as it would on a file that cannot be written.
        ASSERT_TRUE(db->execDirect(QStringLiteral(
            "CREATE TRIGGER NoWrites BEFORE INSERT ON GraphDatabase "
            "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END")));
    }
    ScopedPrompter prompts;
    EXPECT_TRUE(OpenServer(true, &g.ActiveReadOnly));
    EXPECT_TRUE(g.ActiveReadOnly);
}

TEST_F(OpenDatabaseTest, TheShippedDemoDatabaseOpensAndPassesTheFormatCheck)
{
    // TAVREL_BIN_DIR comes from the build. The shipped file is copied to the demo path, the file
    // of registration 1 in the other tests.
    const QString shipped = QStringLiteral(TAVREL_BIN_DIR "/Data/TDemo.lv3");
    ASSERT_TRUE(QFile::exists(shipped));
    // The folder is made first, because QFile::copy does not create folders and fails when the
    // target exists.
    QDir().mkpath(QFileInfo(ConnectionFixtures::demoPath()).absolutePath());
    ASSERT_TRUE(QFile::copy(shipped, ConnectionFixtures::demoPath()));
    ScopedPrompter prompts;
    bool readOnly = true;
    EXPECT_TRUE(OpenServer(true, &readOnly));
    EXPECT_FALSE(readOnly);
}

TEST_F(OpenDatabaseTest, ADatabaseWithoutTheMeasurementTablesIsRefused)
{
    ConnectionFixtures::makeMeasurementFile(
        ConnectionFixtures::demoPath(), {QStringLiteral("RPoint")});
    ScopedPrompter prompts;
    // One invalid-format box is expected, with an OK button and no icon, answered with OK;
    // OpenServer still returns false.
    prompts.expectMessage(kInvalidFormat, MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    bool readOnly = false;
    EXPECT_FALSE(OpenServer(true, &readOnly));
    // The connection stays open, as the caller may still want to look at it.
    ASSERT_TRUE(g.MainConnection);
    EXPECT_TRUE(g.MainConnection->isOpen());
}

TEST_F(OpenDatabaseTest, AMissingDatabaseFileIsReportedAndNotCreated)
{
    QString expected;
    // This call is used only to learn the exact error text for the missing file, which the box
    // must carry under the tag OpenNewConnection-SQLite.
    SqlConnection::openSqlite(ConnectionFixtures::demoPath(), &expected, false);
    ScopedPrompter prompts;
    prompts.expectMessage(expected, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
                          QStringLiteral("OpenNewConnection-SQLite"));
    EXPECT_FALSE(OpenServer(true));
    EXPECT_FALSE(QFile::exists(ConnectionFixtures::demoPath()));
    EXPECT_FALSE(g.MainConnection);
}

TEST_F(OpenDatabaseTest, ARegistrationThatIsGoneIsSaidAndLeavesNothingOpen)
{
    ConnectionFixtures::makeMeasurementFile(ConnectionFixtures::demoPath());
    {
        ScopedPrompter quiet;
        // A first open under a quiet prompter sets the Active globals to TDemo, so the test can
        // show which of them outlive the failed open.
        ASSERT_TRUE(OpenServer(true));
    }
    // No registration 9 exists, yet ActiveRegisterID takes 9 while ActiveDatabaseName keeps TDemo.
    setActiveRegistration(QStringLiteral("9"));
    ScopedPrompter prompts;
    prompts.expectMessage(QStringLiteral("No database is registered under number 9."),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
                          QStringLiteral("OpenNewConnection-Tavrel.dat"));
    EXPECT_FALSE(OpenServer(true));
    EXPECT_EQ(g.ActiveRegisterID, 9);
    // The earlier database is not opened in its place.
    EXPECT_FALSE(g.MainConnection);
    EXPECT_EQ(g.ActiveDatabaseName, QStringLiteral("TDemo"));
}

TEST_F(OpenDatabaseTest, AnUnreadableRegistryIsShownByOpenServer)
{
    // With no registry connection at all, the box is tagged OpenServer-Tavrel.dat; a closed
    // registry in the next test is tagged OpenNewConnection-Tavrel.dat instead.
    g.SettingsDatabase.reset();
    ScopedPrompter prompts;
    prompts.expectMessage(QStringLiteral("The connection registry is not open."), MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK,
                          QStringLiteral("OpenServer-Tavrel.dat"));
    EXPECT_FALSE(OpenServer(true));
}

TEST_F(OpenDatabaseTest, AnUnreadableRegistryReachesTheCallerOfOpenNewConnection)
{
    // The registry is closed rather than removed, so OpenNewConnection gets a pointer to a closed
    // registry.
    g.SettingsDatabase->close();
    ScopedPrompter prompts;
    std::unique_ptr<Connection> mine;
    Registration registration;
    bool readOnly = false;
    QString why;
    // With why given, the reason comes back through it and no box is declared; the second call,
    // without why, is expected to show that same text in a box.
    EXPECT_FALSE(
        OpenNewConnection(1, g.SettingsDatabase.get(), mine, registration, readOnly, &why));
    EXPECT_EQ(why, QStringLiteral("The connection registry is not open."));

    prompts.expectMessage(why, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
                          QStringLiteral("OpenNewConnection-Tavrel.dat"));
    EXPECT_FALSE(OpenNewConnection(1, g.SettingsDatabase.get(), mine, registration, readOnly));
}

TEST_F(OpenDatabaseTest, ASettingThatIsNoNumberKeepsTheActiveRegistration)
{
    ConnectionFixtures::makeMeasurementFile(ConnectionFixtures::demoPath());
    // The setting first cannot be read as a number, so ActiveRegisterID keeps 1 and the open still
    // succeeds.
    setActiveRegistration(QStringLiteral("first"));
    g.ActiveRegisterID = 1;
    ScopedPrompter prompts;
    EXPECT_TRUE(OpenServer(false));
    EXPECT_EQ(g.ActiveRegisterID, 1);
}

TEST_F(OpenDatabaseTest, EachServerKindConnectsWithItsText)
{
    MeasurementServers servers;
    // The arguments are the display name, the kind, the database and the service. The Local
    // registration's service ELSEWHERE does not show: its text and its service both read (Local).
    const int local = addRegistration(QStringLiteral("Local"), 1, QStringLiteral("PlantA"),
                                      QStringLiteral("ELSEWHERE"));
    const int network = addRegistration(QStringLiteral("Network"), 2, QStringLiteral("PlantB"),
                                        QString());
    // For Oracle, the database name becomes the UID, PLANTC, and the text has no DATABASE part;
    // the service orcl is the SERVER.
    const int oracle = addRegistration(QStringLiteral("Oracle"), 3, QStringLiteral("PLANTC"),
                                       QStringLiteral("orcl"));
    struct Case {
        int id;
        const char *text;
        const char *service;
        const char *serverName;
    } cases[] = {
        {local, "DRIVER={SQL Server};SERVER=(Local);DSN=;DATABASE=PlantA;UID=ORV;PWD=QJZ",
         "(Local)", "(Local)"},
        // A Null service connects with a single blank as the server.
        {network, "DRIVER={SQL Server};SERVER= ;DSN=;DATABASE=PlantB;UID=ORV;PWD=QJZ", " ",
         "SQL Server"},
        {oracle, "DRIVER={Microsoft ODBC for Oracle};SERVER=orcl;DSN=;UID=PLANTC;PWD=QJZ", "orcl",
         "Oracle"},
    };
    ScopedPrompter prompts;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        servers.texts.clear();
        std::unique_ptr<Connection> mine;
        Registration registration;
        bool readOnly = true;
        // readOnly starts true, and each engine's open must set it false.
        EXPECT_TRUE(
            OpenNewConnection(c.id, g.SettingsDatabase.get(), mine, registration, readOnly));
        EXPECT_FALSE(readOnly);
        // The list must hold exactly one entry: one connection attempt per registration, with
        // exactly this text.
        EXPECT_EQ(servers.texts, QStringList{QString::fromLatin1(c.text)});
        EXPECT_EQ(registration.service, QString::fromLatin1(c.service));
        EXPECT_EQ(registration.serverName, QString::fromLatin1(c.serverName));
        // Only OpenServer sets the log options.
        for (const QString &statement : servers.last->statementTexts())
            EXPECT_FALSE(statement.contains(QStringLiteral("sp_dboption")))
                << statement.toStdString();
    }
}

TEST_F(OpenDatabaseTest, OpenServerSetsTheLogOptionsOfSqlServerDatabasesWithTheNameBound)
{
    MeasurementServers servers;
    // The name holds quotes, commas and a comment marker. The two EXEC statements must carry it as
    // a bound parameter, not as part of their text.
    const QString name = QStringLiteral("Plant'X', 'y'; DROP DATABASE Z --");
    const int id = addRegistration(QStringLiteral("Quoted"), 2, name, QStringLiteral("SRV1"));
    setActiveRegistration(QString::number(id));
    ScopedPrompter prompts;
    EXPECT_TRUE(OpenServer(true));
    const auto sent = servers.last->statements();
    // The last two statements set trunc. log on chkpt. and then select into/bulkcopy to TRUE. Each
    // is sent prepared, not direct.
    ASSERT_GE(sent.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto &statement = sent.at(sent.size() - 2 + i);
        EXPECT_EQ(statement.sql, QStringLiteral("EXEC sp_dboption ?, ?, ?"));
        EXPECT_FALSE(statement.direct());
        EXPECT_EQ(statement.params,
                  QVariantList({name, i == 0 ? "trunc. log on chkpt." : "select into/bulkcopy",
                                "TRUE"}));
    }
}

// Current servers have no sp_dboption; the same options are set in their current form, on the
// name as a quoted identifier, and the open ends without a failure box.
TEST_F(OpenDatabaseTest, AServerWithoutDbOptionGetsTheRecoveryModelOnTheQuotedName)
{
    MeasurementServers servers;
    servers.withoutDbOption = true;
    // Plant]X shows the quoting: the bracket inside is doubled, giving [Plant]]X] in the ALTER
    // DATABASE text.
    const int id = addRegistration(QStringLiteral("Current"), 2, QStringLiteral("Plant]X"),
                                   QStringLiteral("SRV1"));
    setActiveRegistration(QString::number(id));
    ScopedPrompter prompts;   // no box expected
    EXPECT_TRUE(OpenServer(true));
    const QStringList sent = servers.last->statementTexts();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.last(), QStringLiteral("ALTER DATABASE [Plant]]X] SET RECOVERY SIMPLE"));
    for (const QString &statement : sent)
        EXPECT_FALSE(statement.startsWith(QStringLiteral("EXEC sp_dboption")));
}

TEST_F(OpenDatabaseTest, OracleDatabasesGetNoLogOptions)
{
    MeasurementServers servers;
    // Kind 3 is Oracle, whose opens send no sp_dboption at all.
    const int id = addRegistration(QStringLiteral("Ora"), 3, QStringLiteral("PLANTC"),
                                   QStringLiteral("orcl"));
    setActiveRegistration(QString::number(id));
    ScopedPrompter prompts;
    EXPECT_TRUE(OpenServer(true));
    for (const QString &statement : servers.last->statementTexts())
        EXPECT_FALSE(statement.contains(QStringLiteral("sp_dboption")));
}

TEST_F(OpenDatabaseTest, FailingLogOptionsAreShownAndTheDatabaseStaysOpen)
{
    MeasurementServers servers;
    // Every statement containing sp_dboption fails with Permission denied. The box is tagged
    // OpenServer Chg. LOG options -ODBC, and OpenServer still returns true.
    servers.failingStatement = QStringLiteral("sp_dboption");
    const int id = addRegistration(QStringLiteral("Local"), 1, QStringLiteral("PlantA"), {});
    setActiveRegistration(QString::number(id));
    ScopedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Permission denied."), MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK,
                          QStringLiteral("OpenServer Chg. LOG options -ODBC"));
    EXPECT_TRUE(OpenServer(true));
    EXPECT_TRUE(g.MainConnection->isOpen());
}

TEST_F(OpenDatabaseTest, AnEngineThatRefusesIsShownWithItsReason)
{
    MeasurementServers servers;
    // Every connection attempt is refused with the login text, which the box shows under the tag
    // OpenNewConnection-ODBC.
    servers.refusal = QStringLiteral("Login failed for user 'ORV'.");
    const int id = addRegistration(QStringLiteral("Down"), 2, QStringLiteral("PlantB"),
                                   QStringLiteral("SRV9"));
    setActiveRegistration(QString::number(id));
    ScopedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Login failed for user 'ORV'."), MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK,
                          QStringLiteral("OpenNewConnection-ODBC"));
    EXPECT_FALSE(OpenServer(true));
    EXPECT_FALSE(g.MainConnection);
    // The registration was read all the same.
    EXPECT_EQ(g.ActiveDatabaseName, QStringLiteral("Down"));
}

TEST_F(OpenDatabaseTest, TheCallersConnectionIsReplaced)
{
    ConnectionFixtures::makeMeasurementFile(ConnectionFixtures::demoPath());
    // The caller's connection starts as an Oracle recording connection. On success,
    // OpenNewConnection replaces it with the opened Access connection and fills registration from
    // registration 1.
    std::unique_ptr<Connection> mine = std::make_unique<RecordingConnection>(ServerKind::Oracle);
    Registration registration;
    bool readOnly = true;
    ScopedPrompter prompts;
    EXPECT_TRUE(OpenNewConnection(1, g.SettingsDatabase.get(), mine, registration, readOnly));
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine->isAccess());
    EXPECT_EQ(registration.displayName, QStringLiteral("TDemo"));
    EXPECT_EQ(registration.service, QStringLiteral("MS Access"));
    EXPECT_EQ(registration.driver, QStringLiteral("{Microsoft Access Driver (*.mdb)}"));
}

} // namespace
