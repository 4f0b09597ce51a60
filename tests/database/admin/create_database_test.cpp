// Creating and registering a new database: the statements sent to SQL Server and Oracle, what a
// failed build drops, and the MS Access kind file on disk with its registration.
#include "database/admin/create_database.h"
#include "database/connection/registry_file.h"
#include "database/schema/result_log.h"
#include "platform/sql/sql_connection.h"
#include "platform/system/program_folder.h"
#include "support/qstring_printer.h"
#include "support/recording_servers.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace CreateDatabaseTests {

using CreateDatabase::WizardFields;

// A failed ASSERT inside this void helper ends only the helper, so the calling SetUp goes on and
// reads the registry as it stands.
void makeRegistry()
{
    QString error;
    ASSERT_TRUE(modCreateDatabaseDAO::CreateRegistryFile(&error)) << error.toStdString();
}

// The Register rows (display name, engine, name, service) of the test's registry.
QStringList registrations()
{
    QString error;
    // The registry is the Tavrel.dat file in the program folder, opened as SQLite; registrations
    // reads the rows that CreateDatabase::registerDatabase and the creation runs write there.
    auto registry = SqlConnection::openSqlite(ProgramFolder::file(QStringLiteral("\\Tavrel.dat")),
                                              &error, false);
    EXPECT_TRUE(registry) << error.toStdString();
    QStringList rows;
    // When the registry cannot be opened, the list comes back empty and the failure is already
    // recorded, so no caller queries a null connection.
    if (!registry)
        return rows;
    // Ordering by RegisterID puts a row added by a run last, which is why the tests expect before
    // plus one string at the end.
    const auto set = registry->query(QStringLiteral(
        "SELECT LumavexName, ServerID, Name, Service FROM Register ORDER BY RegisterID"));
    // Each row is joined with bars; for example, the SQL Server run yields "Plant 2024
    // |2|Plant2024|SRV1 ", with the typed blanks kept.
    for (const auto &row : set->rows)
        rows << QStringLiteral("%1|%2|%3|%4").arg(row[0].toString(), row[1].toString(),
                                                  row[2].toString(), row[3].toString());
    return rows;
}

// The failure text ends in CRLF and the success text does not; the tests match each exactly, both
// as the prompt and as the end of the log.
const QString kNotCreated = QStringLiteral("Database Plant2024 not created\r\n");
const QString kCreated = QStringLiteral("Database Plant2024 successfully created");

// Each test starts from a newly made registry and a recording SQL Server whose program login
// already exists, with wizard fields for engine code 2.
class SqlServerCreation : public testing::Test {
protected:
    void SetUp() override
    {
        makeRegistry();
        // The snapshot is taken after the registry is made, so a test that registers nothing
        // expects the registry to equal it again.
        before = registrations();
        // The program's login exists: the login step sends its two lookups only.
        servers.knowProgramLogin();
        fields.engineCode = 2;
        // The trailing blanks in server and alias check that both are passed on and registered as
        // typed, not trimmed.
        fields.server = QStringLiteral("SRV1 ");
        fields.adminUser = QStringLiteral("sa");
        // The ";" in the password forces the connection text to brace it, as the first test
        // checks.
        fields.adminPassword = QStringLiteral("s3cret;pw");
        fields.databaseName = QStringLiteral("Plant2024");
        fields.path = QStringLiteral("D:\\Data\\");
        fields.alias = QStringLiteral("Plant 2024 ");
    }

    // The statements sent after the login step, which ends with its second lookup.
    QStringList buildStatements() const
    {
        const QStringList all = servers.server.statementTexts();
        // QStringList::indexOf with a regular expression needs a match of the whole string, hence
        // the ".*" after the keyword.
        const qsizetype create =
            all.indexOf(QRegularExpression(QStringLiteral("CREATE DATABASE .*")));
        // With no CREATE DATABASE sent, the result is empty, which lets a test that stopped
        // earlier check isEmpty.
        return create < 0 ? QStringList() : all.mid(create);
    }

    RecordingServers servers{ServerKind::NetworkSqlServer};
    ScopedPrompter prompts;
    MemoryResultLog log;
    WizardFields fields;
    QStringList before;
};

TEST_F(SqlServerCreation, BuildsOnMasterAndRegistersTheTextsAsTyped)
{
    log.replace(QStringLiteral("Wait while creating the database..."));
    // The prompter is told the expected message before the call; the run must show exactly this
    // box with one OK button.
    prompts.expectMessage(kCreated, MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    ASSERT_TRUE(CreateDatabase::CreateSqlServerDatabase(fields, true, log));

    // The administrator connection: master, with the password braced for its ";".
    ASSERT_EQ(servers.texts.size(), 2);
    // The second connection text recorded is the administrator's, made on Master with the server
    // kept as "SRV1 ".
    EXPECT_EQ(servers.texts.at(1), QStringLiteral("DRIVER={SQL Server};SERVER=SRV1 ;DSN=;"
                                                  "DATABASE=Master;UID=sa;PWD={s3cret;pw}"));
    const QStringList sent = buildStatements();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.first().startsWith(QStringLiteral("CREATE DATABASE Plant2024")));
    EXPECT_FALSE(sent.join(QLatin1Char('\n')).contains(QStringLiteral("DROP")));
    // The log ends with the last relation check, then the success line, and holds no trace of the
    // password.
    EXPECT_TRUE(log.text().endsWith(QStringLiteral("Relations on table 'RDirection' OK,\r\n")
                                    + kCreated));
    EXPECT_FALSE(log.text().contains(QStringLiteral("s3cret")));
    EXPECT_EQ(registrations(),
              before + QStringList{QStringLiteral("Plant 2024 |2|Plant2024|SRV1 ")});
}

// A build that fails at any statement after CREATE DATABASE drops the database it made, on
// master; one whose CREATE DATABASE failed (the name is taken on the server) drops nothing.
TEST_F(SqlServerCreation, AFailedBuildDropsOnlyTheDatabaseItMade)
{
    struct Case {
        const char *failing;   // the statement text that the server refuses
        bool dropped;
    };
    // Only a refused CREATE DATABASE means that nothing of this run exists on the server, so only
    // that case drops nothing.
    const Case cases[] = {
        {"CREATE DATABASE", false},
        {"USE Plant2024", true},
        {"CREATE TABLE [dbo].[Point]", true},
        {"FK_RDirection_Direction", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failing);
        // Each case records into its own RecordingServers with the program login known, so the
        // case's refusal applies to that run alone.
        RecordingServers recording(ServerKind::NetworkSqlServer);
        recording.knowProgramLogin();
        recording.server.failWhen(QLatin1String(c.failing),
                                  QStringLiteral("[SQL Server]Refused."));
        prompts.expectMessage(kNotCreated, MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
        MemoryResultLog result;
        EXPECT_FALSE(CreateDatabase::CreateSqlServerDatabase(fields, true, result));

        const QStringList sent = recording.server.statementTexts();
        const QStringList drops = sent.filter(QStringLiteral("DROP"));
        if (c.dropped) {
            ASSERT_EQ(drops, QStringList{QStringLiteral("DROP DATABASE Plant2024")});
            // The drop is sent last, right after switching to master, since a database in use
            // cannot be dropped from inside itself.
            EXPECT_EQ(sent.at(sent.size() - 2), QStringLiteral("use master"));
            EXPECT_EQ(sent.last(), QStringLiteral("DROP DATABASE Plant2024"));
        } else {
            EXPECT_TRUE(drops.isEmpty()) << sent.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_TRUE(result.text().endsWith(kNotCreated));
        // No failed build leaves a Register row behind.
        EXPECT_EQ(registrations(), before);
    }
}

// Every statement refused in turn: the database is dropped exactly when this run's CREATE
// DATABASE succeeded and a later step failed (the grants never fail the build).
TEST_F(SqlServerCreation, RefusingEachStatementInTurnDropsOnlyWhatThisRunMade)
{
    prompts.expectMessage(kCreated, MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    // A first, successful run records the full list of statements; each later run refuses one of
    // them by its position.
    ASSERT_TRUE(CreateDatabase::CreateSqlServerDatabase(fields, true, log));
    prompts.verifyDone();
    const QStringList all = servers.server.statementTexts();
    const qsizetype create = all.indexOf(QRegularExpression(QStringLiteral("CREATE DATABASE .*")));
    // The index must be above zero because the login lookups always come before CREATE DATABASE.
    ASSERT_GT(create, 0);

    for (qsizetype n = 0; n < all.size(); ++n) {
        SCOPED_TRACE(all.at(n).left(60).toStdString());
        const bool grant = all.at(n).startsWith(QStringLiteral("EXEC sp_"));
        // Grants sent after CREATE DATABASE are skipped, since refusing them still lets the build
        // succeed and would need the success prompt.
        if (n > create && grant)
            continue;
        RecordingServers recording(ServerKind::NetworkSqlServer);
        recording.knowProgramLogin();
        // n + 1 names the statement at index n of the recorded list, so each pass refuses a
        // different statement of the same sequence.
        recording.server.failAt(int(n) + 1, QStringLiteral("[SQL Server]Refused."));
        // A refusal before CREATE DATABASE falls in the login step, which shows no prompt; from
        // CREATE DATABASE on, the not-created box appears.
        if (n >= create)
            prompts.expectMessage(kNotCreated, MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
        MemoryResultLog result;
        EXPECT_FALSE(CreateDatabase::CreateSqlServerDatabase(fields, true, result));
        prompts.verifyDone();
        const QStringList drops = recording.server.statementTexts().filter(QStringLiteral("DROP"));
        // For example, with CREATE DATABASE at index 2, refusing index 2 drops nothing, while
        // refusing index 3 sends exactly one DROP DATABASE Plant2024.
        if (n > create)
            EXPECT_EQ(drops, QStringList{QStringLiteral("DROP DATABASE Plant2024")});
        else
            EXPECT_TRUE(drops.isEmpty());
    }
    // Only the first, successful run added a row; none of the refused runs registered anything.
    EXPECT_EQ(registrations().size(), before.size() + 1);
}

TEST_F(SqlServerCreation, ANameThatIsNoPlainIdentifierReachesNoStatement)
{
    // A quote, a bracket, a double quote and a leading digit each make the name fail the
    // identifier check, before any statement is sent.
    for (const char *typed : {"Plant'; DROP DATABASE master --", "Plant]2024", "Pl\"ant", "1Plant"}) {
        SCOPED_TRACE(typed);
        RecordingServers recording(ServerKind::NetworkSqlServer);
        fields.databaseName = QLatin1String(typed);
        prompts.expectMessage(QStringLiteral("Database ") + fields.databaseName
                              + QStringLiteral(" not created\r\n"),
                          MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
        MemoryResultLog result;
        EXPECT_FALSE(CreateDatabase::CreateSqlServerDatabase(fields, true, result));
        const QString sent = recording.server.statementTexts().join(QLatin1Char('\n'));
        EXPECT_FALSE(sent.contains(QStringLiteral("CREATE DATABASE")));
        EXPECT_FALSE(sent.contains(QStringLiteral("DROP")));
        EXPECT_TRUE(result.text().contains(QStringLiteral("The database name is not valid")));
        EXPECT_EQ(registrations(), before);
    }
}

// The registry refuses the row (the display name is taken in another letter case): the user is
// told, and the database this run made does not stay behind unregistered.
TEST_F(SqlServerCreation, ARefusedRegistrationIsReportedAndTheNewDatabaseDropped)
{
    {
        QString error;
        // The existing display name differs from the alias "Plant 2024 " only in letter case, and
        // the registry refuses it as a duplicate.
        ASSERT_TRUE(CreateDatabase::registerDatabase(4, QStringLiteral("PLANT 2024 "),
                                                     QStringLiteral("/x.lv3"),
                                                     QStringLiteral("MS Access"), &error));
    }
    // The snapshot is retaken so that it includes the row registered above.
    before = registrations();
    prompts.expectMessage(kNotCreated, MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    EXPECT_FALSE(CreateDatabase::CreateSqlServerDatabase(fields, true, log));
    EXPECT_TRUE(log.text().contains(QStringLiteral("failed to register")));
    // The registration comes after the build, so the refusal is followed by dropping the database
    // that was just made.
    EXPECT_EQ(servers.server.statementTexts().last(), QStringLiteral("DROP DATABASE Plant2024"));
    EXPECT_EQ(registrations(), before);
}

TEST_F(SqlServerCreation, WithoutADriverNothingIsOpened)
{
    fields.engineCode = 9;
    prompts.expectMessage(
        QStringLiteral("Consult your database 'Tavrel.dat'; driver for SQL Server is missing !"),
        MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    EXPECT_FALSE(CreateDatabase::CreateSqlServerDatabase(fields, true, log));
    // No connection text was recorded, so the missing driver stops the run before any open.
    EXPECT_TRUE(servers.texts.isEmpty());
}

// A login step that fails says why in the result box, under the "Connection failed :" line:
// the driver's reason without the names of its sources, never the password; nothing is built.
TEST_F(SqlServerCreation, AFailedConnectionTellsTheDriversReason)
{
    const struct {
        const char *what;
        const char *refusal;       // the server cannot be reached: every open is refused so
        const char *failingStep;   // the server answers but refuses this statement
        const char *shown;         // the reason's lines in the result box
    } cases[] = {
        {"no driver of that name",
         "The database connection cannot be opened: [unixODBC][Driver Manager]Data source name "
         "not found and no default driver specified",
         "", "    Data source name not found and no default driver specified"},
        {"the administrator refused",
         "[FreeTDS][SQL Server]Login failed for user 'sa'.\n[FreeTDS][SQL Server]Unable to connect",
         "", "    Login failed for user 'sa'.\r\n    Unable to connect"},
        {"the login set-up refused", "", "sysusers", "    Invalid object name 'sysusers'."},
    };
    // A refused statement stays refused: that case comes last.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        servers.refusal = QString::fromLatin1(c.refusal);
        // Only a case with a failing step installs a statement refusal.
        if (*c.failingStep)
            servers.server.failWhen(QString::fromLatin1(c.failingStep),
                                    QStringLiteral("Invalid object name 'sysusers'."));
        fields.engineCode = 1;
        fields.server = QStringLiteral("(Local)");
        MemoryResultLog box;
        box.replace(QStringLiteral("Wait while creating the database..."));
        EXPECT_FALSE(CreateDatabase::CreateSqlServerDatabase(fields, false, box));
        // The box text is replaced as a whole: each reason line is indented four spaces, joined
        // with CRLF, and bracketed source names such as "[FreeTDS][SQL Server]" are removed.
        EXPECT_EQ(box.text(), QStringLiteral("Connection failed :\r\n\r\n") + QString::fromLatin1(c.shown));
        EXPECT_FALSE(box.text().contains(fields.adminPassword));
        // A login failure builds nothing, so no CREATE DATABASE reaches the server in any case.
        EXPECT_TRUE(servers.server.statementTexts().filter(QStringLiteral("CREATE DATABASE")).isEmpty());
    }
    EXPECT_EQ(registrations(), before);
}

TEST_F(SqlServerCreation, ALocalServerMakesTheDataFolderAndRefusesOneWithoutParent)
{
    const QString parent = TestEnvironment::programFolder();
    fields.engineCode = 1;
    // The data folder may be made, but only one level deep; here its parent "missing" does not
    // exist, so the path is refused with an exclamation icon.
    fields.path = parent + QStringLiteral("/missing/Data\\");
    prompts.expectMessage(QStringLiteral("Wrong destination path !"), MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK);
    EXPECT_FALSE(CreateDatabase::CreateSqlServerDatabase(fields, false, log));
    EXPECT_TRUE(buildStatements().isEmpty());

    fields.path = parent + QStringLiteral("/SqlData\\");
    prompts.expectMessage(kCreated, MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    EXPECT_TRUE(CreateDatabase::CreateSqlServerDatabase(fields, false, log));
    // With engine code 1, the run made the SqlData folder on disk before building.
    EXPECT_TRUE(QFileInfo(parent + QStringLiteral("/SqlData")).isDir());
}

TEST(OracleCleanUp, DropsTheTrimmedUserWithItsObjectsAndNeverAnUncheckedName)
{
    RecordingServers servers(ServerKind::Oracle);
    WizardFields fields;
    fields.engineCode = 3;
    fields.server = QStringLiteral(" ORCL ");
    fields.adminUser = QStringLiteral("system");
    fields.adminPassword = QStringLiteral("pw");
    fields.databaseName = QStringLiteral(" PLANT24 ");
    // Both the server and the name are trimmed, and the user is dropped with CASCADE over the
    // Oracle driver's connection text.
    CreateDatabase::DropOracleUser(fields);
    EXPECT_EQ(servers.texts, QStringList{QStringLiteral(
                                 "DRIVER={Microsoft ODBC for Oracle};SERVER=ORCL;DSN=;UID=system;PWD=pw")});
    EXPECT_EQ(servers.server.statementTexts(),
              QStringList{QStringLiteral("DROP USER PLANT24 CASCADE")});

    servers.texts.clear();
    servers.server.clearLog();
    // A name holding blanks and a semicolon fails the check, so not even a connection is opened.
    fields.databaseName = QStringLiteral("PLANT24 CASCADE; DROP USER SYSTEM");
    CreateDatabase::DropOracleUser(fields);
    EXPECT_TRUE(servers.texts.isEmpty());
    EXPECT_TRUE(servers.server.statementTexts().isEmpty());
}

TEST(AccessFilePath, AddsTheExtensionOnlyWhenTheNameLacksIt)
{
    const struct {
        const char *folder, *name, *file;
    } cases[] = {
        {"/d/Data\\", "Plant", "/d/Data/Plant.lv3"},
        {"/d/Data", "Plant", "/d/Data/Plant.lv3"},
        {"/d/Data/", "Plant.LV3", "/d/Data/Plant.LV3"},
        {"/d/Data\\", "PLANT.lv3 ", "/d/Data/PLANT.lv3 "},
    };
    // The folder's trailing backslash or missing slash becomes a single "/"; ".lv3" is recognised
    // in any letter case and even before a trailing blank, which stays in the name.
    for (const auto &c : cases)
        EXPECT_EQ(CreateDatabase::accessFilePath(QLatin1String(c.folder), QLatin1String(c.name)),
                  QLatin1String(c.file))
            << c.folder << " " << c.name;
}

// Each test gets a new registry and a target folder NewData that SetUp does not create, with
// engine code 4 and the expected file path.
class AccessCreation : public testing::Test {
protected:
    void SetUp() override
    {
        makeRegistry();
        before = registrations();
        folder = TestEnvironment::programFolder() + QStringLiteral("/NewData");
        fields.engineCode = 4;
        fields.server = QStringLiteral("MS Access");
        fields.adminUser = QStringLiteral("admin");
        fields.databaseName = QStringLiteral("Plant");
        fields.path = folder + QStringLiteral("\\");
        fields.alias = QStringLiteral("Plant A");
        file = folder + QStringLiteral("/Plant.lv3");
    }

    QStringList filesInFolder() const
    {
        // Hidden and system files are listed too, so any journal or working file left by a run
        // would show.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    ScopedPrompter prompts;
    MemoryResultLog log;
    WizardFields fields;
    QStringList before;
    QString folder;
    QString file;
};

TEST_F(AccessCreation, MakesTheFileThatOpensAndRegistersItsFullPath)
{
    log.replace(QStringLiteral("Wait while creating the database..."));
    // The Access messages name the full file path, not just the database name as the SQL Server
    // ones do.
    const QString done = QStringLiteral("Database ") + file + QStringLiteral(" successfully created");
    prompts.expectMessage(done, MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    ASSERT_TRUE(CreateDatabase::CreateMsAccessDatabase(fields, log));
    EXPECT_EQ(log.text(), QStringLiteral("Wait while creating the database...\r\n") + done);
    EXPECT_EQ(registrations(), before + QStringList{QStringLiteral("Plant A|4|") + file
                                                    + QStringLiteral("|MS Access")});
    QString error;
    auto db = SqlConnection::openSqlite(file, &error, false);
    ASSERT_TRUE(db) << error.toStdString();
    // The created file opens as SQLite and already holds the Plant table; the registry keeps the
    // full file path as its name.
    EXPECT_TRUE(db->query(QStringLiteral("SELECT PlantID FROM Plant")).has_value());
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("Plant.lv3")});
}

TEST_F(AccessCreation, AnExistingFileIsRefusedUntouched)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("not ours");
    existing.close();
    const QString failed = QStringLiteral("Database ") + file + QStringLiteral(" not created");
    prompts.expectMessage(failed, MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    EXPECT_FALSE(CreateDatabase::CreateMsAccessDatabase(fields, log));
    EXPECT_EQ(log.text(), failed);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    // The existing file keeps its bytes, and the log holds only the failure line, with no reason
    // appended.
    EXPECT_EQ(existing.readAll(), QByteArray("not ours"));
    EXPECT_EQ(registrations(), before);
}

// A folder that exists but takes no new file, whatever the rights the test runs with.
TEST_F(AccessCreation, AFolderThatCannotBeWrittenLeavesNothing)
{
    folder = QStringLiteral("/proc");
    ASSERT_TRUE(QFileInfo(folder).isDir());
    fields.path = folder + QStringLiteral("\\");
    file = folder + QStringLiteral("/Plant.lv3");
    const QString failed = QStringLiteral("Database ") + file + QStringLiteral(" not created");
    prompts.expectMessage(failed, MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    EXPECT_FALSE(CreateDatabase::CreateMsAccessDatabase(fields, log));
    EXPECT_EQ(log.text(), failed);
    EXPECT_FALSE(QFileInfo::exists(file));
    // No partial or temporary file of the name remains in the folder.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*Plant*")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    EXPECT_EQ(registrations(), before);
}

TEST_F(AccessCreation, AFolderWithoutParentIsAWrongDestination)
{
    fields.path = folder + QStringLiteral("/deeper/still\\");
    prompts.expectMessage(QStringLiteral("Wrong destination path !"), MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK);
    EXPECT_FALSE(CreateDatabase::CreateMsAccessDatabase(fields, log));
    // Two missing levels make the destination wrong, and the run does not even create NewData.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(registrations(), before);
}

TEST_F(AccessCreation, ANameWithAFolderIsRefusedBeforeAnyFileIsMade)
{
    for (const char *typed : {"../Plant", "sub\\Plant"}) {
        SCOPED_TRACE(typed);
        fields.databaseName = QLatin1String(typed);
        // The expected path comes from the same accessFilePath, so the message names the path that
        // the separator would have reached.
        const QString path = CreateDatabase::accessFilePath(fields.path, fields.databaseName);
        const QString refused = QStringLiteral("Database ") + path
            + QStringLiteral(" not created\r\nThe database name may not hold a folder separator.");
        prompts.expectMessage(refused, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
        EXPECT_FALSE(CreateDatabase::CreateMsAccessDatabase(fields, log));
        EXPECT_EQ(log.text(), refused);
        EXPECT_FALSE(QFileInfo::exists(path));
        EXPECT_TRUE(filesInFolder().isEmpty());
        EXPECT_EQ(registrations(), before);
    }
}

TEST_F(AccessCreation, ARefusedRegistrationIsReportedAndLeavesNoFile)
{
    QString error;
    // "plant a" under engine 2 collides with the alias "Plant A" despite the different case and
    // engine; the message quotes the alias as typed.
    ASSERT_TRUE(CreateDatabase::registerDatabase(2, QStringLiteral("plant a"),
                                                 QStringLiteral("Other"),
                                                 QStringLiteral("SRV"), &error));
    before = registrations();
    const QString failed = QStringLiteral("Database ") + file + QStringLiteral(" not created\r\n")
        + QStringLiteral("A database is registered already under the name \"Plant A\".");
    prompts.expectMessage(failed, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    EXPECT_FALSE(CreateDatabase::CreateMsAccessDatabase(fields, log));
    EXPECT_EQ(log.text(), failed);
    // The refused registration leaves no database file behind in the folder.
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_EQ(registrations(), before);
}

} // namespace CreateDatabaseTests
