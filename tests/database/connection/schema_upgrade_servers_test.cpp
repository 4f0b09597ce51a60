// The schema upgrade of SQL Server and Oracle databases as the statements it sends, and the
// repair of the point kind on every engine, through a recording connection.
#include "database/upgrade/schema_upgrade.h"
#include "support/recording_connection.h"

#include <QFile>
#include <gtest/gtest.h>

using Call = RecordingConnection::Call;

namespace {

// Every call as one line: BEGIN, COMMIT, ROLLBACK, EXEC <sql>, DIRECT <sql> or QUERY <sql>.
QStringList callLines(const RecordingConnection &db)
{
    // log() holds every call in the order it was sent, transaction calls included, so the lines
    // show where each step's BEGIN and COMMIT fall around its statements.
    QStringList lines;
    for (const RecordingConnection::Entry &e : db.log()) {
        switch (e.call) {
        case Call::Begin: lines << "BEGIN"; break;
        case Call::Commit: lines << "COMMIT"; break;
        case Call::Rollback: lines << "ROLLBACK"; break;
        case Call::Exec: lines << "EXEC " + e.sql; break;
        case Call::ExecDirect: lines << "DIRECT " + e.sql; break;
        case Call::Query: lines << "QUERY " + e.sql; break;
        // A kept text shows in the EXEC and QUERY lines of its runs.
        case Call::Prepare: break;
        }
    }
    return lines;
}

// The expected calls, one a line, from a file beside this test.
QStringList expectedLines(const QString &fileName)
{
    // The folder is pasted onto the source-directory literal, so the expected files are read from
    // the source tree beside this test.
    QFile file(QStringLiteral(TAVREL_SOURCE_DIR "/tests/database/connection/") + fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << fileName.toStdString();
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // A file ending in a newline splits into a trailing empty entry. Dropping empty entries keeps
    // blank lines from counting as calls.
    lines.removeAll(QString());
    return lines;
}

void expectSameLines(const QStringList &actual, const QStringList &expected)
{
    // Comparing the sizes first stops the test before indexing past the shorter list. Each
    // mismatch after that is reported by its 1-based call number.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "call " << i + 1;
}

// upgrade is the engine's entry point. statements is the number of statements that upgrade sends,
// used to fail each one in turn and to count them when all are refused.
struct Engine {
    const char *name;
    ServerKind kind;
    void (*upgrade)(Connection &);
    const char *expectedFile;
    int statements;
};

const Engine kEngines[] = {
    {"SqlServer", ServerKind::LocalSqlServer, ModShareConnection::UpgradeSchemaSqlServer,
     "schema_upgrade_sqlserver_calls.txt", 27},
    {"Oracle", ServerKind::Oracle, ModShareConnection::UpgradeSchemaOracle,
     "schema_upgrade_oracle_calls.txt", 26},
};

class ServerUpgrade : public testing::TestWithParam<Engine> {};

} // namespace

// The recorded calls must match the engine's file line for line, and no transaction may stay open
// afterwards.
TEST_P(ServerUpgrade, SendsEveryStepInItsOwnTransaction)
{
    RecordingConnection db(GetParam().kind);
    GetParam().upgrade(db);
    expectSameLines(callLines(db), expectedLines(QString::fromLatin1(GetParam().expectedFile)));
    EXPECT_FALSE(db.inTransaction());
}

// A current database refuses every statement: the whole list still goes, step by step.
TEST_P(ServerUpgrade, ACurrentDatabaseRefusingEverythingStillGetsEveryStatement)
{
    RecordingConnection db(GetParam().kind);
    // Every statement text holds a space, so failWhen with a single space refuses them all. The
    // log must still equal the file, and every statement must still be sent.
    db.failWhen(QStringLiteral(" "), QStringLiteral("There is already an object named that."));
    GetParam().upgrade(db);
    expectSameLines(callLines(db), expectedLines(QString::fromLatin1(GetParam().expectedFile)));
    EXPECT_EQ(db.statements().size(), GetParam().statements);
}

// Whichever statement fails, the others are sent all the same and every step is committed.
TEST_P(ServerUpgrade, AFailingStatementIsPassedOver)
{
    const QStringList expected = expectedLines(QString::fromLatin1(GetParam().expectedFile));
    // A fresh connection per n fails exactly one statement, from the first to the last. The
    // expected lines never change, so no single refusal alters which calls follow or drops its
    // step's COMMIT.
    for (int n = 1; n <= GetParam().statements; ++n) {
        RecordingConnection db(GetParam().kind);
        db.failAt(n, QStringLiteral("refused"));
        GetParam().upgrade(db);
        EXPECT_EQ(callLines(db), expected) << "statement " << n << " failing";
        EXPECT_FALSE(db.inTransaction());
    }
}

// A refused commit must not leave the caller's connection inside a transaction.
TEST_P(ServerUpgrade, ARefusedCommitIsRolledBack)
{
    RecordingConnection db(GetParam().kind);
    db.failCommit(QStringLiteral("The transaction log is full."));
    GetParam().upgrade(db);

    // Each COMMIT in the file is followed here by a ROLLBACK, since every refused commit must be
    // rolled back before the next step begins.
    QStringList expected;
    for (const QString &line : expectedLines(QString::fromLatin1(GetParam().expectedFile))) {
        expected << line;
        if (line == QLatin1String("COMMIT"))
            expected << "ROLLBACK";
    }
    expectSameLines(callLines(db), expected);
    EXPECT_FALSE(db.inTransaction());
}

TEST_P(ServerUpgrade, AClosedConnectionSendsNothing)
{
    RecordingConnection db(GetParam().kind);
    // The connection is closed before the upgrade, so the log must stay empty, without even a
    // BEGIN.
    db.close();
    GetParam().upgrade(db);
    EXPECT_TRUE(db.log().isEmpty());
}

// The lambda names each instance after its engine instead of its index.
INSTANTIATE_TEST_SUITE_P(Engines, ServerUpgrade, testing::ValuesIn(kEngines),
                         [](const auto &info) { return std::string(info.param.name); });

// Only the Oracle trigger bodies, with their ":new" and ":old", bypass statement preparation.
TEST(OracleUpgrade, OnlyTriggersGoDirect)
{
    RecordingConnection db(ServerKind::Oracle);
    ModShareConnection::UpgradeSchemaOracle(db);
    int triggers = 0;
    // Each statement must go direct exactly when it starts with CREATE TRIGGER. The count pins the
    // Oracle upgrade at four triggers.
    for (const RecordingConnection::Entry &e : db.statements()) {
        const bool trigger = e.sql.startsWith(QLatin1String("CREATE TRIGGER "));
        EXPECT_EQ(e.direct(), trigger) << e.sql.toStdString();
        triggers += trigger;
    }
    EXPECT_EQ(triggers, 4);
}

namespace {

// pointsWithoutKind decides whether the query on Point answers with a row. expected is the whole
// call list, as callLines writes it.
struct RepairCase {
    const char *name;
    ServerKind kind;
    bool pointsWithoutKind;
    QStringList expected;
};

// MS Access looks for a null FlagKey, while the server engines look for a single space.
const QString kAccessTest = QStringLiteral("QUERY SELECT * FROM Point WHERE FlagKey Is Null");
const QString kAccessUpdate =
    QStringLiteral("EXEC UPDATE Point SET FlagKey ='0' WHERE FlagKey Is Null");
const QString kServerTest = QStringLiteral("QUERY SELECT * FROM Point WHERE FlagKey = ' '");
const QString kServerUpdate =
    QStringLiteral("EXEC UPDATE Point SET FlagKey ='0' WHERE FlagKey = ' '");

class PointKindRepair : public testing::TestWithParam<RepairCase> {};

} // namespace

TEST_P(PointKindRepair, SendsTheEnginesTestAndUpdatesOnlyWhenItFindsPoints)
{
    RecordingConnection db(GetParam().kind);
    // The "FROM Point" match answers the test query with one row whose FlagKey is null. Without it
    // the query finds nothing, and no UPDATE may follow.
    if (GetParam().pointsWithoutKind) {
        ResultSet points;
        points.columns = {"PointID", "FlagKey"};
        points.rows = {{7, QVariant()}};
        db.onQuery(QStringLiteral("FROM Point"), points);
    }
    ModShareConnection::RepairPointFlagKey(db, GetParam().kind);
    EXPECT_EQ(callLines(db), GetParam().expected);
    // Both the test and the update carry their values in the text, with no bound parameters.
    for (const RecordingConnection::Entry &e : db.statements())
        EXPECT_TRUE(e.params.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PointKindRepair,
    testing::Values(
        RepairCase{"AccessWithPoints", ServerKind::MsAccess, true,
                   {kAccessTest, kAccessUpdate}},
        RepairCase{"AccessWithout", ServerKind::MsAccess, false, {kAccessTest}},
        RepairCase{"LocalSqlServer", ServerKind::LocalSqlServer, true, {kServerTest, kServerUpdate}},
        RepairCase{"NetworkSqlServer", ServerKind::NetworkSqlServer, true,
                   {kServerTest, kServerUpdate}},
        RepairCase{"SqlServerWithout", ServerKind::NetworkSqlServer, false, {kServerTest}},
        RepairCase{"Oracle", ServerKind::Oracle, true, {kServerTest, kServerUpdate}},
        RepairCase{"KindZero", static_cast<ServerKind>(0), true, {}},
        RepairCase{"KindFive", static_cast<ServerKind>(5), true, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PointKindRepair, AFailedTestSendsNoUpdate)
{
    RecordingConnection db(ServerKind::Oracle);
    // Refusing the first statement, the test query, must stop the repair before it sends any
    // update.
    db.failAt(1, QStringLiteral("ORA-00942: table or view does not exist"));
    ModShareConnection::RepairPointFlagKey(db, ServerKind::Oracle);
    EXPECT_EQ(callLines(db), QStringList{kServerTest});
}
