// The SQL Server builder through a recording connection: the statements it sends, the lines it
// writes and where each failure stops it.
#include "database/schema/result_log.h"
#include "database/schema/statement_fixture.h"
#include "database/schema/sqlserver_builder.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"

#include <gtest/gtest.h>

namespace {

// The statements of a build of "Plant2024" in "D:\Data\", one a line, in the order sent.
QStringList expectedStatements() { return statementFixture("sqlserver_build_statements.txt"); }

// The sixteen tables in the order their table lines appear in the box. boxAfterSteps and the
// failure test both index into this list, so the order must follow the builder's CREATE TABLE
// statements exactly.
const QStringList kTables = {"Plant",    "Machine",       "MachDesc", "NotePad",  "Point",
                             "Direction", "Data",         "GraphDatabase", "GPlant", "GMachine",
                             "GDirection", "Route",       "RPlant",   "RMachine", "RPoint",
                             "RDirection"};

// One constraint step. ok is the line added to the box when the step's statement succeeds.
// failText is what the build writes into its failure argument when that statement is refused. Both
// are compared character for character, so the mixed wording, capitals and double spaces below are
// part of what is checked.
struct ConstraintLine {
    const char *ok;
    const char *failText;
};

// The constraint steps in order, with the line each writes and the text each fails with.
const ConstraintLine kConstraintLines[] = {
    {"Alter table 'Plant' OK,", "Alter 'Plant' failed  ..."},
    {"Alter table 'Machine' OK,", "Alter 'Machine' failed  ..."},
    {"Relation on table 'Machine' OK,", "Fail to relate 'Machine' ..."},
    {"Alter table 'MachDesc' OK,", "Fail to alter 'MachDesc' ..."},
    {"Relation on table 'MachDesc' OK,", "Fail to relate 'MachDesc' ..."},
    {"Alter table 'NotePad' OK,", "Alter 'NotePad' failed  ..."},
    {"Relation on table 'Notepad' OK,", "Fail to relate 'NotePad' ..."},
    {"Alter table 'Point' OK,", "Alter 'Point' failed  ..."},
    {"Relation on table 'Point' OK,", "Fail to relate 'Point' ..."},
    {"Alter table 'Direction' OK,", "Alter 'Direction' failed  ..."},
    {"Relation on table 'Direction' OK,", "Fail to relate 'Direction' ..."},
    {"Alter table 'Data' OK,", "Alter 'Data' failed  ..."},
    {"Relation on table 'Data' OK,", "Fail to relate 'Data' ..."},
    {"Alter table 'GraphDatabase' OK,", "Alter 'GraphDatabase' failed  ..."},
    {"Alter table 'GPlant' OK,", "Alter 'GPlant' failed  ..."},
    {"Relations on table 'GPlant' OK,", "Fail to relate 'GPlant' ..."},
    {"Alter table 'GMachine' OK,", "Alter 'GMachine' failed  ..."},
    {"Relations on table 'GMachine' OK,", "Fail to relate 'GMachine' ..."},
    {"Alter table 'GDirection' OK,", "Fail to alter 'GDirection' ..."},
    {"Relations on table 'GDirection' OK,", "Fail to relate 'GDirection' ..."},
    {"Alter table 'Route' OK,", "Alter 'Route' failed  ..."},
    {"Alter table 'RPlant' OK,", "Alter 'RPlant' failed  ..."},
    {"Relations on table 'RPlant' OK,", "Fail to relate 'RPlant' ..."},
    {"Alter table 'RMachine' OK,", "Alter 'RMachine' failed  ..."},
    {"Relations on table 'RMachine' OK,", "Fail to relate 'RMachine' ..."},
    {"Alter table 'RPoint' OK,", "Alter 'RPoint' failed  ..."},
    {"Relations on table 'RPoint' OK,", "Fail to relate 'RPoint' ..."},
    {"Alter table 'RDirection' OK,", "Fail to alter 'RDirection' ..."},
    {"Relations on table 'RDirection' OK,", "Fail to relate 'RDirection' ..."},
};

// Statement 1 (CREATE DATABASE) and statement 2 (USE) stop the build when refused, while a refused
// statement 3 to 5 is passed over. The failure test splits its cases on this count.
constexpr int kGrantStatements = 5;   // CREATE DATABASE, USE and the three grants
// Each of the 16 tables and each of the 29 constraint steps sends exactly one statement, so 5 + 16
// + 29 = 50. The first test checks that the fixture file has that many lines.
constexpr int kStatementCount = kGrantStatements + 16 + 29;

// The box after the first n step lines: the database line, then the table and constraint lines.
QString boxAfterSteps(int n)
{
    // Box order is index 0 for the database line, 1 to 16 for the table lines and 17 to 45 for the
    // constraint lines. That makes 46 lines, which is why a complete build is compared with
    // boxAfterSteps(46).
    QStringList lines{QStringLiteral("Database Plant2024 created")};
    for (const QString &table : kTables)
        lines << QStringLiteral("Table '%1' created ...").arg(table);
    for (const ConstraintLine &line : kConstraintLines)
        lines << QLatin1String(line.ok);
    // Every kept line ends in kCrLf, the last one included, and n of 0 gives an empty string. n
    // may not exceed 46, the number of lines built above.
    QString box;
    for (int i = 0; i < n; ++i)
        box += lines.at(i) + kCrLf;
    return box;
}

// Holds one default build: a local-server recording connection, an in-memory box, and name, folder
// and failure text. The build reads these and writes back into them. Tests that loop make their
// own copies, so each pass starts from fresh values.
class SqlServerBuild : public testing::Test {
protected:
    bool build()
    {
        // The build works on the fixture's own members, so afterwards name, path, log and failText
        // show whatever the builder wrote into them.
        return modCreateDatabaseSQL::CreateSqlServerSchema(admin, name, path, log, failText);
    }

    RecordingConnection admin{ServerKind::LocalSqlServer};
    MemoryResultLog log;
    QString name = QStringLiteral("Plant2024");
    QString path = QStringLiteral("D:\\Data\\");
    // A marker: if the text is still "untouched" after a build, the build never wrote a failure
    // text.
    QString failText = QStringLiteral("untouched");
};

TEST_F(SqlServerBuild, SendsEveryStatementInOrderAndWritesALinePerStep)
{
    // The expected box below has no wait line, so a passing build must replace the text that was
    // there, not append to it.
    log.replace(QStringLiteral("Wait while creating the database..."));
    ASSERT_TRUE(build());

    const QStringList expected = expectedStatements();
    // Checks the fixture itself first. A fixture with the wrong number of lines would make the
    // comparison statement by statement check the wrong thing.
    ASSERT_EQ(expected.size(), kStatementCount);
    const QStringList sent = admin.statementTexts();
    // Sizes are compared before contents, so a run that sends too few or too many statements fails
    // once instead of reading past the end of sent.
    ASSERT_EQ(sent.size(), expected.size());
    // Messages number statements from 1, the same numbering that failAt uses in the failure test.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(sent.at(i), expected.at(i)) << "statement " << i + 1;
    // Nothing is prepared: a prepared USE would give the database back when its batch ends.
    for (const auto &entry : admin.statements())
        EXPECT_TRUE(entry.direct()) << entry.sql.toStdString();

    // All 46 step lines, with the wait text gone. A successful build also leaves the failure text
    // as it was and the given connection open.
    EXPECT_EQ(log.text(), boxAfterSteps(46));
    EXPECT_EQ(failText, QStringLiteral("untouched"));
    EXPECT_TRUE(admin.isOpen());
}

TEST_F(SqlServerBuild, TrimsTheNameAndEndsTheFolderWithOneBackslash)
{
    // A folder ends in the server's own separator whatever it was typed with: "D:\Data/" as a
    // wizard that ends folders with the system's "/" hands it on.
    for (const QString &typedPath :
         {QStringLiteral("  D:\\Data "), QStringLiteral("D:\\Data\\"), QStringLiteral("D:\\Data/"),
          QStringLiteral(" D:\\Data/ ")}) {
        SCOPED_TRACE(typedPath.toStdString());
        // A network server here, while the fixture uses a local one, so the trimming is seen with
        // both server kinds.
        RecordingConnection server(ServerKind::NetworkSqlServer);
        MemoryResultLog box;
        QString typedName = QStringLiteral("  Plant2024 ");
        QString folder = typedPath;
        ASSERT_TRUE(modCreateDatabaseSQL::CreateSqlServerSchema(server, typedName, folder, box,
                                                                failText));
        EXPECT_EQ(typedName, QStringLiteral("Plant2024"));
        EXPECT_EQ(folder, QStringLiteral("D:\\Data\\"));
        // Only the first statement, the CREATE DATABASE, is compared. It must match a build from
        // the clean name and folder.
        EXPECT_EQ(server.statementTexts().value(0), expectedStatements().value(0));
    }
}

// Each of the 50 statements is refused in turn, and the test checks what was sent, what the box
// holds and what failure text came back.
TEST_F(SqlServerBuild, StopsAtTheStatementThatFailsAndSendsNothingAfterIt)
{
    // The bracketed prefixes must be stripped: only "Refused." reaches the box and the failure
    // text.
    const QString error = QStringLiteral("[Microsoft][ODBC SQL Server Driver][SQL Server]Refused.");
    for (int n = 1; n <= kStatementCount; ++n) {
        SCOPED_TRACE(testing::Message() << "statement " << n << " fails");
        RecordingConnection server(ServerKind::LocalSqlServer);
        // failAt counts from 1, the same numbering as n.
        server.failAt(n, error);
        MemoryResultLog box;
        QString typedName = name, folder = path, text = QStringLiteral("untouched");
        const bool built = modCreateDatabaseSQL::CreateSqlServerSchema(server, typedName, folder,
                                                                       box, text);
        // The count includes the refused statement itself, so sent == n means nothing after it
        // went out.
        const int sent = int(server.statementTexts().size());

        if (n == 1) {
            // No database: the box starts with the "Connection failed" line.
            EXPECT_FALSE(built);
            EXPECT_EQ(sent, 1);
            // A refused CREATE DATABASE replaces all step lines with "Connection failed:", an
            // empty line, and the message indented by four spaces, with CR LF between lines and
            // none at the end.
            EXPECT_EQ(box.text(), QStringLiteral("Connection failed:\r\n\r\n    Refused."));
            EXPECT_EQ(text, QStringLiteral("Refused."));
        } else if (n == 2) {
            // A failed USE would leave the tables to land in master.
            EXPECT_FALSE(built);
            EXPECT_EQ(sent, 2);
            EXPECT_EQ(box.text(), boxAfterSteps(1));
            EXPECT_EQ(text, QStringLiteral("Fail to use 'Plant2024' ..."));
        } else if (n <= kGrantStatements) {
            // The grants never fail the build.
            EXPECT_TRUE(built);
            // A refused grant is passed over: all 50 statements are still sent and the box is the
            // same as after a full build.
            EXPECT_EQ(sent, kStatementCount);
            EXPECT_EQ(box.text(), boxAfterSteps(46));
            EXPECT_EQ(text, QStringLiteral("untouched"));
        } else if (n <= kGrantStatements + 16) {
            // Statement 6 is the first table, so n = 6 gives index 0 (Plant) and n = 21 gives 15
            // (RDirection). The box holds the database line plus only the tables created before
            // the refused one.
            const int table = n - kGrantStatements - 1;
            EXPECT_FALSE(built);
            EXPECT_EQ(sent, n);
            EXPECT_EQ(box.text(), boxAfterSteps(1 + table));
            EXPECT_EQ(text, QStringLiteral("Table '%1' failed to create ...").arg(kTables.at(table)));
        } else {
            // Statement 22 is the first constraint step, so n = 22 gives step 0 and n = 50 gives
            // step 28. The box holds the database line, all 16 table lines and the steps before
            // the refused one.
            const int step = n - kGrantStatements - 16 - 1;
            EXPECT_FALSE(built);
            EXPECT_EQ(sent, n);
            EXPECT_EQ(box.text(), boxAfterSteps(17 + step));
            EXPECT_EQ(text, QLatin1String(kConstraintLines[step].failText));
        }
    }
}

// Only CREATE DATABASE is refused. Leading bracketed prefixes are dropped from each line of the
// error, each line becomes its own indented box line, and the failure text is the last line.
TEST_F(SqlServerBuild, ShowsEachMessageOfARefusedDatabaseWithoutItsPrefixes)
{
    struct Case {
        const char *error;
        const char *box;
        const char *failText;
    };
    const Case cases[] = {
        {"[Microsoft][ODBC SQL Server Driver][SQL Server]Database 'Plant2024' already exists.",
         "Connection failed:\r\n\r\n    Database 'Plant2024' already exists.",
         "Database 'Plant2024' already exists."},
        {"Device activation error.", "Connection failed:\r\n\r\n    Device activation error.",
         "Device activation error."},
        {"[a][b]First message.\n[c]CREATE DATABASE failed.",
         "Connection failed:\r\n\r\n    First message.\r\n    CREATE DATABASE failed.",
         "CREATE DATABASE failed."},
        // Without any message the box holds the line alone and the failure text is kept.
        {"", "Connection failed:\r\n", "untouched"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        RecordingConnection server(ServerKind::LocalSqlServer);
        // Only the first statement is refused, so every case checks the database-creation path.
        server.failAt(1, QString::fromUtf8(c.error));
        MemoryResultLog box;
        QString typedName = name, folder = path, text = QStringLiteral("untouched");
        EXPECT_FALSE(modCreateDatabaseSQL::CreateSqlServerSchema(server, typedName, folder, box, text));
        EXPECT_EQ(box.text(), QString::fromUtf8(c.box));
        EXPECT_EQ(text, QString::fromUtf8(c.failText));
        EXPECT_EQ(server.statementTexts().size(), 1);
    }
}

// Names and folders that fail the checks must be refused before any statement is sent. The reason
// is shown in the same "Connection failed" form as a refused CREATE DATABASE.
TEST_F(SqlServerBuild, RefusesATypedNameOrFolderThatCouldChangeAStatement)
{
    struct Case {
        const char *name;
        const char *path;
        const char *message;
    };
    const char *badName = "The database name is not valid: use only letters, digits and "
                          "underscores, beginning with a letter.";
    const char *badPath = "The database folder is not valid: it may not hold quotes, "
                          "semicolons or control characters.";
    // A semicolon, a closing bracket and an empty string fail the name check. A quote or a
    // semicolon fails the folder check.
    const Case cases[] = {
        {"x; DROP DATABASE master", "D:\\Data\\", badName},
        {"Plant]2024", "D:\\Data\\", badName},
        {"", "D:\\Data\\", badName},
        {"Plant2024", "D:\\Data', SIZE = 1MB); DROP DATABASE master --", badPath},
        {"Plant2024", "D:\\Data;\\", badPath},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " in " << c.path);
        RecordingConnection server(ServerKind::LocalSqlServer);
        MemoryResultLog box;
        QString typedName = QString::fromUtf8(c.name), folder = QString::fromUtf8(c.path);
        // Starts empty here, unlike the other tests, so its final value can only be the message
        // the build wrote.
        QString text;
        EXPECT_FALSE(modCreateDatabaseSQL::CreateSqlServerSchema(server, typedName, folder, box, text));
        EXPECT_TRUE(server.statementTexts().isEmpty());
        // Reported as a database that was not created, so the caller drops nothing.
        EXPECT_EQ(box.text(),
                  QStringLiteral("Connection failed:\r\n\r\n    ") + QString::fromUtf8(c.message));
        EXPECT_EQ(text, QString::fromUtf8(c.message));
    }
}

} // namespace
