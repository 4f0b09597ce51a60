// Transactions with one owner: a helper that runs inside a caller's transaction joins it and
// never ends it; and the ids of inserted rows, read from each engine in the insert's session.
#include "platform/sql/sql_connection.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

using Call = RecordingConnection::Call;

// Keeps only the kind of each logged call, so a test can compare the order of begins, statements,
// commits and roll-backs.
QVector<Call> calls(const RecordingConnection &db)
{
    QVector<Call> result;
    for (const auto &entry : db.log())
        result << entry.call;
    return result;
}

// A new SQLite file with a table of plants, numbered by the engine.
std::unique_ptr<SqlConnection> plantFile(const char *name)
{
    // The AUTOINCREMENT key makes SQLite number a new table's rows 1, 2, and so on, as the id test
    // below expects.
    auto db = SqlConnection::openSqlite(
        TestEnvironment::programFolder() + QLatin1Char('/') + QString::fromLatin1(name), nullptr,
        true);
    // EXPECT rather than ASSERT, so the connection is still returned; callers then ASSERT that it
    // is non-null.
    EXPECT_TRUE(db && db->execDirect(QStringLiteral("CREATE TABLE Plant (PlantID INTEGER "
                                                    "PRIMARY KEY AUTOINCREMENT, Name TEXT)")));
    return db;
}

bool helperDeletes(Connection &db, const QString &table)
{
    // The helper's whole work is one DELETE run through inTransaction, whose answer is passed
    // back. In the tests below, false follows a failed statement, a refused commit or a closed
    // connection.
    return inTransaction(db, [&] { return db.exec(QStringLiteral("DELETE FROM ") + table); });
}

TEST(Transaction, AHelperOnItsOwnBeginsAndCommits)
{
    RecordingConnection db(ServerKind::NetworkSqlServer);
    EXPECT_TRUE(helperDeletes(db, QStringLiteral("Data")));
    // On its own the helper owns the transaction: one begin, its statement and one commit, after
    // which the depth is back to zero.
    EXPECT_EQ(calls(db), QVector<Call>({Call::Begin, Call::Exec, Call::Commit}));
    EXPECT_EQ(db.transactionDepth(), 0);
}

TEST(Transaction, AHelperInsideACallersTransactionNeitherBeginsNorEndsIt)
{
    RecordingConnection db(ServerKind::NetworkSqlServer);
    {
        // The caller's transaction is made first, so it is the owner and the helper's
        // inTransaction joins it.
        Transaction callers(db);
        ASSERT_TRUE(callers.owns());
        EXPECT_TRUE(helperDeletes(db, QStringLiteral("Data")));
        // After the helper returns, the depth is still one and the transaction still open: the
        // helper's success did not end it.
        EXPECT_EQ(db.transactionDepth(), 1);
        EXPECT_TRUE(db.inTransaction());
        callers.rollback();
    }
    // One begin and the caller's roll-back: the helper's commit never reached the engine.
    EXPECT_EQ(calls(db), QVector<Call>({Call::Begin, Call::Exec, Call::Rollback}));
    EXPECT_FALSE(db.inTransaction());
}

TEST(Transaction, AFailedHelperMakesTheCallersCommitRollBackTheWhole)
{
    RecordingConnection db(ServerKind::Oracle);
    // Only the helper's statement fails; the caller's own DELETE goes through.
    db.failWhen(QStringLiteral("DELETE FROM Point"), QStringLiteral("locked"));
    Transaction callers(db);
    EXPECT_TRUE(db.exec(QStringLiteral("DELETE FROM Direction")));
    EXPECT_FALSE(helperDeletes(db, QStringLiteral("Point")));
    // The helper's failure marks the shared transaction, so the owner's commit sends a roll-back
    // instead and answers false.
    EXPECT_FALSE(callers.commit());
    // Two statements reached the engine, and no commit did.
    EXPECT_EQ(calls(db), QVector<Call>({Call::Begin, Call::Exec, Call::Exec, Call::Rollback}));
    EXPECT_EQ(db.transactionDepth(), 0);
    // The next transaction starts clean.
    EXPECT_TRUE(helperDeletes(db, QStringLiteral("Data")));
}

TEST(Transaction, AJoinedPartThatEndsWithoutCommitCountsAsFailed)
{
    RecordingConnection db(ServerKind::NetworkSqlServer);
    Transaction callers(db);
    {
        // A second Transaction on a connection already in one joins it without owning it. Leaving
        // scope without a commit counts as a failed part, so the owner's later commit rolls back
        // the whole.
        Transaction helper(db);
        EXPECT_TRUE(helper.isOpen());
        EXPECT_FALSE(helper.owns());
    }
    EXPECT_FALSE(callers.commit());
    // The joined part sent nothing of its own: no second begin and no roll-back of its own.
    EXPECT_EQ(calls(db), QVector<Call>({Call::Begin, Call::Rollback}));
}

TEST(Transaction, ARefusedCommitRollsBackAndKeepsItsReason)
{
    RecordingConnection db(ServerKind::LocalSqlServer);
    // The engine refuses the commit itself. The connection then rolls back and keeps the engine's
    // reason as the last error.
    db.failCommit(QStringLiteral("deadlock"));
    EXPECT_FALSE(helperDeletes(db, QStringLiteral("Point")));
    EXPECT_EQ(calls(db), QVector<Call>({Call::Begin, Call::Exec, Call::Commit, Call::Rollback}));
    EXPECT_EQ(db.lastError(), QStringLiteral("deadlock"));
    EXPECT_FALSE(db.inTransaction());
}

TEST(Transaction, ABeginThatFailsOpensNothing)
{
    RecordingConnection db(ServerKind::NetworkSqlServer);
    // With the connection closed, the begin cannot run.
    db.close();
    Transaction transaction(db);
    EXPECT_FALSE(transaction.isOpen());
    EXPECT_FALSE(transaction.commit());
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_FALSE(helperDeletes(db, QStringLiteral("Data")));
}

// A caller's rows written before a helper ran must go with the caller's roll-back, whatever
// the helper did.
TEST(Transaction, OnSqliteTheCallersRollBackTakesTheHelpersRowsWithIt)
{
    // A real SQLite file is used, so the roll-back is checked against stored rows rather than a
    // log.
    auto db = plantFile("owned.db");
    ASSERT_TRUE(db);
    {
        Transaction callers(*db);
        ASSERT_TRUE(callers.owns());
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Plant (Name) VALUES ('Caller')")));
        EXPECT_TRUE(inTransaction(*db, [&] {
            return db->exec(QStringLiteral("INSERT INTO Plant (Name) VALUES ('Helper')"));
        }));
        // Both inserts lie inside the one owned transaction, so this roll-back leaves the table
        // empty.
        callers.rollback();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Plant")).toInt(), 0);
}

// One engine's expected way of reading an id: the last statement sent and the kind of call that
// sends it.
struct IdCase {
    ServerKind kind;
    const char *idQuery;   // the statement that answers the id
    Call idCall;
};

TEST(InsertReturningId, EachEngineAnswersTheIdOfItsOwnRowInTheSameSession)
{
    const QString insert = QStringLiteral("INSERT INTO Plant (Name) VALUES (?)");
    // On both SQL Server kinds the insert and SCOPE_IDENTITY() go as one batch in one query, so
    // the id is read in the insert's own scope. On Oracle, the sequence named by the third
    // argument is read with CURRVAL, which answers the value this session last drew.
    const IdCase cases[] = {
        {ServerKind::NetworkSqlServer,
         "INSERT INTO Plant (Name) VALUES (?); SELECT SCOPE_IDENTITY()", Call::Query},
        {ServerKind::LocalSqlServer,
         "INSERT INTO Plant (Name) VALUES (?); SELECT SCOPE_IDENTITY()", Call::Query},
        {ServerKind::Oracle, "SELECT SEQ_PLANT.CURRVAL FROM DUAL", Call::Query},
    };
    for (const IdCase &c : cases) {
        RecordingConnection db(c.kind);
        // Both canned answers are registered for every kind, and each kind sends only one of the
        // two texts. The SQL Server answer is the double 41.0 and must still come back as the
        // integer 41.
        db.onQuery(QStringLiteral("SCOPE_IDENTITY()"), ResultSet{{""}, {{QVariant(41.0)}}});
        db.onQuery(QStringLiteral("CURRVAL"), ResultSet{{"CURRVAL"}, {{QVariant(41)}}});
        EXPECT_EQ(db.insertReturningId(insert, {"Mill"}, QStringLiteral("SEQ_PLANT")),
                  std::optional<qint64>(41))
            << int(c.kind);
        const auto sent = db.statements();
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.last().sql, QString::fromLatin1(c.idQuery)) << int(c.kind);
        EXPECT_EQ(sent.last().call, c.idCall);
        // No statement may use @@IDENTITY, which can answer a row a trigger inserted, or MAX(),
        // which can answer another session's row.
        for (const auto &entry : sent) {
            EXPECT_FALSE(entry.sql.contains(QStringLiteral("@@IDENTITY")));
            EXPECT_FALSE(entry.sql.contains(QStringLiteral("MAX(")));
        }
    }
}

TEST(InsertReturningId, NoIdIsAskedForAfterAFailedInsertAndNoIdIsAFailure)
{
    RecordingConnection oracle(ServerKind::Oracle);
    oracle.failWhen(QStringLiteral("INSERT"), QStringLiteral("ORA-01400"));
    EXPECT_FALSE(oracle.insertReturningId(QStringLiteral("INSERT INTO Plant (Name) VALUES (?)"),
                                          {"Mill"}, QStringLiteral("SEQ_PLANT")));
    // Only the insert was sent: after it failed, no id was asked for, and its error stays the last
    // one.
    EXPECT_EQ(oracle.statements().size(), 1);
    EXPECT_EQ(oracle.lastError(), QStringLiteral("ORA-01400"));

    RecordingConnection server(ServerKind::NetworkSqlServer);   // answers a Null id
    // A Null id counts as a failure, not as 0.
    server.onQuery(QStringLiteral("SCOPE_IDENTITY()"), ResultSet{{""}, {{QVariant()}}});
    EXPECT_FALSE(server.insertReturningId(QStringLiteral("INSERT INTO Plant (Name) VALUES (?)"),
                                          {"Mill"}, QString()));
}

TEST(InsertReturningId, SqliteGivesItsRowIdAndNothingAfterAStatementThatInsertedNothing)
{
    auto db = plantFile("ids.db");
    ASSERT_TRUE(db);
    // The first row gets id 1, so the next insert's id is 2.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Plant (Name) VALUES ('A')")));
    EXPECT_EQ(db->insertReturningId(QStringLiteral("INSERT INTO Plant (Name) VALUES (?)"), {"B"},
                                    QString()),
              std::optional<qint64>(2));
    EXPECT_TRUE(db->exec(QStringLiteral("UPDATE Plant SET Name = 'C'")));
    // An UPDATE inserts nothing, so no id is offered after it.
    EXPECT_FALSE(db->lastInsertId().isValid());
    // An insert whose SELECT yields no rows must answer no id, even though SQLite's last insert
    // rowid still holds 2 from earlier.
    EXPECT_FALSE(db->insertReturningId(
        QStringLiteral("INSERT INTO Plant (Name) SELECT Name FROM Plant WHERE 0 = 1"), {},
        QString()));
}

} // namespace
