/*
 * Tests what the add-connection dialog decides: the engines read from the registry database, the
 * fields each engine shows, how success and driver failures are worded, how an accepted entry is
 * trimmed and named, and how a connection is tested. Database files are tested by opening them,
 * and servers through RecordingServers, which logs each connection string and can refuse. The
 * fixture's SetUp opens the registry before each TEST_F. registry() is only usable after that, and
 * plain TEST cases need no registry.
 */
#include "database/connection/add_connection.h"

#include "platform/system/settings.h"
#include "shared/globals.h"
#include "support/connection_fixtures.h"
#include "support/qstring_printer.h"
#include "support/recording_servers.h"
#include "support/test_environment.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using namespace AddConnection;

// A file that opens but fails the format check still starts with the OK text, followed by a blank
// line and the format message.
const QString OkText = QStringLiteral("Connection OK !");
const QString WrongFormatText =
    QStringLiteral("Connection OK !\n\nInvalid Tavrel database format");

class AddConnectionTest : public testing::Test {
protected:
    void SetUp() override { ConnectionFixtures::createAndOpenRegistry(); }
    // The pointer stays owned by globals(); the tests never delete it.
    Connection *registry() { return globals().SettingsDatabase.get(); }
    // Test files go in the program folder, so the file engine receives full paths.
    QString file(const char *name)
    {
        return QDir(TestEnvironment::programFolder()).filePath(QString::fromLatin1(name));
    }
};

TEST_F(AddConnectionTest, TheEnginesComeFromTheRegistryInItsOrder)
{
    // The optional is empty when no registry is given, as the last check shows. Otherwise the
    // engines keep the registry's row order, with serverId 4 fourth.
    const auto read = ReadEngines(registry());
    ASSERT_TRUE(read.has_value());
    const QVector<Engine> &engines = *read;
    ASSERT_EQ(engines.size(), 4);
    EXPECT_EQ(engines[0].name, QStringLiteral("(Local)"));
    EXPECT_EQ(engines[3].name, QStringLiteral("MS Access"));
    EXPECT_EQ(engines[3].serverId, 4);
    EXPECT_FALSE(ReadEngines(nullptr).has_value());
}

// Engines 2 and 3 differ here only in the server label number. Engine 4 hides the server, so its
// server label number is 0, and it shows browse. Engine 1 alone disables the server field and
// shows the local box.
TEST(AddConnectionFields, EachEngineShowsItsOwnFields)
{
    struct Case {
        int serverId;
        bool serverShown, serverEnabled, clearServer;
        const char *serverText;
        int serverLabel;
        bool browse, localBox, clearDatabase;
        int databaseLabel;
    };
    const Case cases[] = {
        {1, true, false, false, "(Local)", 410, false, true, false, 412},
        {2, true, true, true, "", 410, false, false, true, 412},
        {3, true, true, true, "", 414, false, false, true, 412},
        {4, false, true, false, "MS Access", 0, true, false, true, 415},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.serverId);
        const EngineFields f = FieldsOfEngine(c.serverId);
        EXPECT_TRUE(f.known);
        EXPECT_EQ(f.serverShown, c.serverShown);
        EXPECT_EQ(f.serverEnabled, c.serverEnabled);
        EXPECT_EQ(f.clearServer, c.clearServer);
        EXPECT_EQ(f.serverText, QString::fromLatin1(c.serverText));
        EXPECT_EQ(f.serverLabelNumber, c.serverLabel);
        EXPECT_EQ(f.browseShown, c.browse);
        EXPECT_EQ(f.localBox, c.localBox);
        EXPECT_EQ(f.clearDatabase, c.clearDatabase);
        EXPECT_EQ(f.databaseLabelNumber, c.databaseLabel);
    }
    // An id with no row in the table gives fields with known false, not a default layout.
    EXPECT_FALSE(FieldsOfEngine(0).known);
    EXPECT_FALSE(FieldsOfEngine(5).known);
}

// Each line loses its leading bracketed tags and is indented four spaces under a header and a
// blank line. For example, "[FreeTDS][SQL Server]Login failed for user 'ORV'." becomes "    Login
// failed for user 'ORV'.". An empty message leaves only the header and one newline.
TEST(AddConnectionResult, DriverMessagesLoseTheirSourcesAndStandIndented)
{
    EXPECT_EQ(FailureText(QStringLiteral("[unixODBC][Driver Manager]Data source name not found\n"
                                         "[FreeTDS][SQL Server]Login failed for user 'ORV'.")),
              QStringLiteral("Connection failed :\n\n    Data source name not found\n"
                             "    Login failed for user 'ORV'."));
    EXPECT_EQ(FailureText(QStringLiteral("No reason given")),
              QStringLiteral("Connection failed :\n\n    No reason given"));
    EXPECT_EQ(FailureText({}), QStringLiteral("Connection failed :\n"));
}

TEST(AddConnectionResult, OkNamesTheRegistration)
{
    struct Case {
        int serverId;
        const char *server, *database, *displayName;
        const char *name, *service, *shown;
    };
    const Case cases[] = {
        {4, "MS Access", " C:\\Data\\Plant.lv3 ", "", "C:\\Data\\Plant.lv3", "MS Access", "Plant"},
        {4, "MS Access", "/home/anna/plant.2010.lv3", " ", "/home/anna/plant.2010.lv3",
         "MS Access", "plant"},
        {4, "MS Access", "/x/y.lv3", "Line 2.1", "/x/y.lv3", "MS Access", "Line 2"},
        {4, "MS Access", "/x/y.lv3", "A\\B", "/x/y.lv3", "MS Access", "B"},
        {2, " SRV1 ", " Lines ", "  ", "Lines", "SRV1", "Lines"},
        {3, "ORCL", "scott", " Oracle plant ", "scott", "ORCL", "Oracle plant"},
        {1, "(Local)", "Plant1", "Plant 1.2", "Plant1", "(Local)", "Plant 1.2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.database);
        const auto entry = AcceptedEntry(c.serverId, QString::fromLatin1(c.server),
                                         QString::fromLatin1(c.database),
                                         QString::fromLatin1(c.displayName));
        EXPECT_EQ(entry.serverId, c.serverId);
        EXPECT_EQ(entry.name, QString::fromLatin1(c.name));
        EXPECT_EQ(entry.service, QString::fromLatin1(c.service));
        EXPECT_EQ(entry.displayName, QString::fromLatin1(c.shown));
    }
}

// bare.lv3 is made from an explicit table list; it opens but fails the format check.
TEST_F(AddConnectionTest, AFileIsTestedByOpeningItAndCheckingItsFormat)
{
    ConnectionFixtures::makeMeasurementFile(file("good.lv3"));
    ConnectionFixtures::makeMeasurementFile(file("bare.lv3"), {QStringLiteral("RDirection")});

    const TestResult good = TestConnection(registry(), 4, QStringLiteral("MS Access"), file("good.lv3"));
    EXPECT_TRUE(good.connected);
    EXPECT_TRUE(good.validFormat);
    EXPECT_EQ(good.text, OkText);

    const TestResult bare = TestConnection(registry(), 4, QStringLiteral("MS Access"), file("bare.lv3"));
    EXPECT_TRUE(bare.connected);
    EXPECT_FALSE(bare.validFormat);
    EXPECT_EQ(bare.text, WrongFormatText);

    const TestResult missing = TestConnection(registry(), 4, QStringLiteral("MS Access"), file("none.lv3"));
    EXPECT_FALSE(missing.connected);
    EXPECT_TRUE(missing.text.startsWith(QStringLiteral("Connection failed :\n\n    ")))
        << missing.text.toStdString();
    // A failed test of a missing file must not leave an empty database file behind.
    EXPECT_FALSE(QFile::exists(file("none.lv3"))) << "a test creates no file";
}

// The password comes from the ServerPassword setting. Engines 1 and 2 log in as ORV with the
// database in DATABASE. A server name holding ";" is braced, as in "{SRV;1}". Engine 3 has no
// DATABASE part and uses the database name as UID.
TEST_F(AddConnectionTest, ServersAreTestedWithTheTextsOfTheirEngines)
{
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                          QStringLiteral("ServerPassword"), QStringLiteral("pw"));
    RecordingServers servers;
    EXPECT_EQ(TestConnection(registry(), 1, QStringLiteral("(Local)"), QStringLiteral("Plant1")).text, OkText);
    EXPECT_EQ(TestConnection(registry(), 2, QStringLiteral("SRV;1"), QStringLiteral("Lines")).text, OkText);
    EXPECT_EQ(TestConnection(registry(), 3, QStringLiteral("ORCL"), QStringLiteral("scott")).text, OkText);
    EXPECT_EQ(servers.texts,
              (QStringList{
                  "DRIVER={SQL Server};SERVER=(Local);DSN=;DATABASE=Plant1;UID=ORV;PWD=pw",
                  "DRIVER={SQL Server};SERVER={SRV;1};DSN=;DATABASE=Lines;UID=ORV;PWD=pw",
                  "DRIVER={Microsoft ODBC for Oracle};SERVER=ORCL;DSN=;UID=scott;PWD=pw",
              }));

    // Stripping the tags keeps the space that followed them, so the line is indented five spaces.
    servers.refusal = QStringLiteral("[Microsoft][ODBC Driver Manager] Login failed.");
    const TestResult refused = TestConnection(registry(), 2, QStringLiteral("SRV1"), QStringLiteral("Lines"));
    EXPECT_FALSE(refused.connected);
    EXPECT_EQ(refused.text, QStringLiteral("Connection failed :\n\n     Login failed."));
}

// No recording servers here: the real driver fails. Both the test text and the local listing's
// failure must leave out the stored password.
TEST_F(AddConnectionTest, WithNoServerReachableTheTestSaysWhyAndShowsNoPassword)
{
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("Database"),
                          QStringLiteral("ServerPassword"), QStringLiteral("Secret42"));
    // The real ODBC path: no SQL Server driver or server answers on this machine.
    const TestResult result = TestConnection(registry(), 2, QStringLiteral("127.0.0.1,1"),
                                             QStringLiteral("Lines"));
    EXPECT_FALSE(result.connected);
    EXPECT_TRUE(result.text.startsWith(QStringLiteral("Connection failed :\n\n    ")))
        << result.text.toStdString();
    EXPECT_FALSE(result.text.contains(QStringLiteral("Secret42")));

    const LocalDatabases local = ListLocalDatabases(registry());
    EXPECT_TRUE(local.names.isEmpty());
    EXPECT_FALSE(local.failure.isEmpty());
    EXPECT_FALSE(local.failure.contains(QStringLiteral("Secret42")));
}

// The listing logs in to master on "(Local)" with the program's own login and reads FILENAME and
// NAME. It keeps only rows whose trimmed file name ends in ".lv7", in any case. So "Plant1.lv7 "
// and "LINES.LV7" stay, while "master.mdf" and "old.lv7.bak" go, and NAME is returned in row
// order.
TEST_F(AddConnectionTest, TheLocalServerListsItsMeasurementDatabasesThroughTheProgramsLogin)
{
    RecordingServers servers(ServerKind::LocalSqlServer);
    ResultSet databases;
    databases.columns = {QStringLiteral("FILENAME"), QStringLiteral("NAME")};
    databases.rows = {{QStringLiteral("C:\\MSSQL\\Data\\master.mdf"), QStringLiteral("master")},
                      {QStringLiteral("C:\\Data\\Plant1.lv7 "), QStringLiteral("Plant1")},
                      {QStringLiteral("C:\\Data\\LINES.LV7"), QStringLiteral("Lines")},
                      {QStringLiteral("C:\\Data\\old.lv7.bak"), QStringLiteral("Old")}};
    servers.server.onQuery(QStringLiteral("SYSDATABASES"), databases);

    const LocalDatabases local = ListLocalDatabases(registry());
    EXPECT_EQ(local.names, (QStringList{"Plant1", "Lines"}));
    EXPECT_TRUE(local.failure.isEmpty());
    EXPECT_EQ(servers.texts, QStringList{"DRIVER={SQL Server};SERVER=(Local);DSN=;"
                                         "DATABASE=master;UID=ORV;PWD=QJZ"});
    EXPECT_EQ(servers.server.statementTexts(),
              QStringList{"SELECT FILENAME,NAME FROM SYSDATABASES"});
    // The connection used for the listing is closed once the names are read.
    EXPECT_FALSE(servers.server.isOpen());

    // A refused query gives no names, and the server's own message as the failure.
    servers.server.failWhen(QStringLiteral("SYSDATABASES"), QStringLiteral("Permission denied."));
    const LocalDatabases refused = ListLocalDatabases(registry());
    EXPECT_TRUE(refused.names.isEmpty());
    EXPECT_EQ(refused.failure, QStringLiteral("Permission denied."));
}

} // namespace
