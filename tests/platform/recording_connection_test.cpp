#include "support/qstring_printer.h"
#include "support/recording_connection.h"

#include <gtest/gtest.h>

namespace {

using Call = RecordingConnection::Call;

TEST(RecordingConnection, KeepsEveryStatementInOrder)
{
    RecordingConnection db(ServerKind::Oracle, QStringLiteral("DRIVER={Oracle};UID=ORV;PWD=x"));
    EXPECT_EQ(db.kind(), ServerKind::Oracle);
    EXPECT_TRUE(db.isOracle());
    EXPECT_TRUE(db.isOpen());

    EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO Plant (Name) VALUES (?)"), {"Mill"}));
    // execDirect is recorded with direct() true, and its text is kept exactly as given, including
    // the :new.PlantID name.
    EXPECT_TRUE(db.execDirect(QStringLiteral("CREATE TRIGGER t BEFORE INSERT ... :new.PlantID")));
    EXPECT_TRUE(db.query(QStringLiteral("SELECT * FROM Plant WHERE PlantID = ?"), {7}));

    const auto sent = db.statements();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].call, Call::Exec);
    EXPECT_FALSE(sent[0].direct());
    EXPECT_EQ(sent[0].params, QVariantList{"Mill"});
    EXPECT_TRUE(sent[1].direct());
    EXPECT_EQ(sent[2].call, Call::Query);
    EXPECT_EQ(sent[2].params, QVariantList{7});
    EXPECT_EQ(db.statementTexts().value(1),
              QStringLiteral("CREATE TRIGGER t BEFORE INSERT ... :new.PlantID"));

    db.close();
    EXPECT_FALSE(db.exec(QStringLiteral("DELETE FROM Plant")));
    EXPECT_EQ(db.statements().size(), 3);   // nothing reaches a closed connection
}

TEST(RecordingConnection, ScriptedFailuresAndAnswers)
{
    RecordingConnection db(ServerKind::NetworkSqlServer);
    // The second statement sent is refused: the first UPDATE succeeds and the second fails.
    db.failAt(2, QStringLiteral("second refused"));
    db.failWhen(QStringLiteral("drop table"), QStringLiteral("no drops"));
    ResultSet plants;
    plants.columns = {"PlantID", "Name"};
    plants.rows = {{1, "North"}, {2, "South"}};
    ResultSet one;
    one.columns = {"N"};
    one.rows = {{42}};
    // Scripts match by substring, case aside, so "FROM PLANT" also matches the COUNT(*) query
    // further down; that is why the order of scripting matters there.
    db.onQuery(QStringLiteral("FROM PLANT"), plants);
    db.onQuery(QStringLiteral("COUNT(*)"), one);
    db.setLastInsertId(17);

    EXPECT_TRUE(db.exec(QStringLiteral("UPDATE Plant SET Name = 'A'")));
    EXPECT_TRUE(db.lastError().isEmpty());
    EXPECT_FALSE(db.exec(QStringLiteral("UPDATE Plant SET Name = 'B'")));
    EXPECT_EQ(db.lastError(), QStringLiteral("second refused"));
    EXPECT_FALSE(db.execDirect(QStringLiteral("DROP TABLE Plant")));
    EXPECT_EQ(db.lastError(), QStringLiteral("no drops"));

    const auto rows = db.query(QStringLiteral("SELECT PlantID, Name FROM Plant"));
    ASSERT_TRUE(rows);
    // Column names are looked up regardless of case: "name" finds the Name column.
    EXPECT_EQ(rows->value(1, QStringLiteral("name")), QVariant("South"));
    // The later script wins where both match.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Plant")), QVariant(42));
    // A query that no script matches still succeeds, with an empty result set.
    EXPECT_TRUE(db.query(QStringLiteral("SELECT * FROM Machine"))->isEmpty());
    EXPECT_EQ(db.lastInsertId(), QVariant(17));
    // Six statements: the two updates, the refused drop and the three queries.
    EXPECT_EQ(db.statements().size(), 6);   // failed statements were sent too
}

TEST(RecordingConnection, RecordsTransactions)
{
    RecordingConnection db(ServerKind::LocalSqlServer);
    {
        Transaction transaction(db);
        EXPECT_TRUE(db.inTransaction());
        EXPECT_TRUE(db.exec(QStringLiteral("DELETE FROM Data")));
        EXPECT_TRUE(transaction.commit());
    }
    EXPECT_FALSE(db.inTransaction());

    db.failCommit(QStringLiteral("deadlock"));
    // inTransaction begins, runs the lambda and commits; the scripted commit failure makes it
    // return false and roll back, and the transaction is closed afterwards.
    EXPECT_FALSE(inTransaction(db, [&] { return db.exec(QStringLiteral("DELETE FROM Point")); }));
    EXPECT_FALSE(db.inTransaction());

    QVector<Call> calls;
    for (const auto &entry : db.log())
        calls << entry.call;
    // The log holds transaction calls as well as statements: one begin, exec and commit for each
    // block, then the rollback after the failed commit.
    EXPECT_EQ(calls, QVector<Call>({Call::Begin, Call::Exec, Call::Commit, Call::Begin, Call::Exec,
                                    Call::Commit, Call::Rollback}));
    // statementTexts keeps only the statements, never Begin, Commit or Rollback.
    EXPECT_EQ(db.statementTexts(),
              QStringList({"DELETE FROM Data", "DELETE FROM Point"}));
}

} // namespace
