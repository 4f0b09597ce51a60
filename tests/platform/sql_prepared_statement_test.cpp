// Statements an SQLite connection compiles once and runs again with new values.
#include "platform/sql/sql_connection.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

class PreparedStatements : public testing::Test {
protected:
    // The file is recreated by SetUp with one Machine table before each test.
    QString path = TestEnvironment::programFolder() + QStringLiteral("/prepared.lv3");
    std::unique_ptr<SqlConnection> db;

    void SetUp() override
    {
        QString error;
        // Passing true lets the file be created if it is missing.
        db = SqlConnection::openSqlite(path, &error, true);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(db->execDirect("CREATE TABLE Machine (MachineID INTEGER PRIMARY KEY, Name TEXT)"));
    }
};

} // namespace

TEST_F(PreparedStatements, OneStatementRunsAgainWithNewValues)
{
    PreparedStatement &insert = db->prepared("INSERT INTO Machine (Name) VALUES (?)");
    // Asking for the same text again returns the same object, so the connection compiles it once
    // and keeps it.
    EXPECT_EQ(&db->prepared("INSERT INTO Machine (Name) VALUES (?)"), &insert);
    for (const char *name : {"Fan", "Pump", "Mill"}) {
        ASSERT_TRUE(insert.exec({QString::fromLatin1(name)})) << db->lastError().toStdString();
        // Each run's lastInsertId equals the highest ID, so the kept statement reports its own
        // insert and not the first one.
        EXPECT_EQ(db->lastInsertId().toInt(),
                  db->scalar("SELECT MAX(MachineID) FROM Machine").toInt());
    }

    PreparedStatement &byId = db->prepared("SELECT MachineID, Name FROM Machine WHERE MachineID = ?");
    // The IDs come out of order to show that each run binds its new value instead of reading on
    // from the last.
    for (int id : {3, 1, 2}) {
        const auto rows = byId.query({id});
        ASSERT_TRUE(rows) << db->lastError().toStdString();
        ASSERT_EQ(rows->size(), 1);
        EXPECT_EQ(rows->columns, QStringList({"MachineID", "Name"}));
        EXPECT_EQ(rows->value(0, 0).toInt(), id);
    }
    const auto none = byId.query({99});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    // An empty result still names its columns.
    EXPECT_EQ(none->columns, QStringList({"MachineID", "Name"}));
}

TEST_F(PreparedStatements, FailuresAreTheConnectionsAndPassWithTheirCause)
{
    // A text that names a missing table fails each run, until the table is there.
    PreparedStatement &later = db->prepared("SELECT COUNT(*) FROM Point");
    // The table is missing, so the run fails, but the text stays kept and is tried again after the
    // CREATE TABLE.
    EXPECT_FALSE(later.query());
    EXPECT_TRUE(db->lastError().contains("Point")) << db->lastError().toStdString();
    ASSERT_TRUE(db->execDirect("CREATE TABLE Point (PointID INTEGER PRIMARY KEY)"));
    const auto counted = later.query();
    ASSERT_TRUE(counted) << db->lastError().toStdString();
    EXPECT_EQ(counted->value(0, 0).toInt(), 0);
    // The success clears the failure the earlier run left on the connection.
    EXPECT_TRUE(db->lastError().isEmpty());

    // The trigger aborts any insert named Bad with the message refused.
    ASSERT_TRUE(db->execDirect("CREATE TRIGGER refuse BEFORE INSERT ON Machine WHEN NEW.Name = "
                               "'Bad' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    PreparedStatement &insert = db->prepared("INSERT INTO Machine (Name) VALUES (?)");
    EXPECT_FALSE(insert.exec({"Bad"}));
    EXPECT_TRUE(db->lastError().contains("refused")) << db->lastError().toStdString();
    // A failed run leaves the kept statement usable for the next values.
    EXPECT_TRUE(insert.exec({"Good"}));
    EXPECT_TRUE(db->lastError().isEmpty());
}

TEST_F(PreparedStatements, AKeptStatementHoldsNoLockBetweenRuns)
{
    ASSERT_TRUE(db->exec("INSERT INTO Machine (Name) VALUES ('Fan'), ('Pump')"));
    PreparedStatement &all = db->prepared("SELECT Name FROM Machine");
    ASSERT_TRUE(all.query());

    // Another connection writes, and this one changes the schema and commits.
    QString error;
    const auto other = SqlConnection::openSqlite(path, &error);
    ASSERT_TRUE(other) << error.toStdString();
    // The other connection's write goes through only if the kept SELECT released its read after
    // running.
    EXPECT_TRUE(other->exec("INSERT INTO Machine (Name) VALUES ('Mill')"))
        << other->lastError().toStdString();
    Transaction transaction(*db);
    ASSERT_TRUE(transaction.isOpen());
    ASSERT_TRUE(all.query());
    // The schema changes inside the transaction while the kept statement still exists.
    EXPECT_TRUE(db->execDirect("CREATE TABLE Plant (PlantID INTEGER PRIMARY KEY)"));
    EXPECT_TRUE(transaction.commit()) << db->lastError().toStdString();
    // After the commit the kept statement also sees the other connection's row, 3 in all.
    EXPECT_EQ(all.query()->size(), 3);
}

TEST_F(PreparedStatements, AClosedConnectionFailsItsKeptStatements)
{
    PreparedStatement &all = db->prepared("SELECT Name FROM Machine");
    ASSERT_TRUE(all.query());
    db->close();
    // The same text asked for on a closed connection fails, and lastError gives the fixed closed
    // text.
    EXPECT_FALSE(db->prepared("SELECT Name FROM Machine").query());
    EXPECT_EQ(db->lastError(), "The database connection is closed.");
}

TEST(RecordedPreparedStatements, EachTextIsPreparedOnceAndEveryRunRecorded)
{
    RecordingConnection server(ServerKind::Oracle);
    // The recording connection is given a canned one-row answer for Machine queries, so the
    // prepared query returns a row without a server.
    server.onQuery("FROM Machine", ResultSet{{"Name"}, {{"Fan"}}});
    for (int id : {1, 2})
        EXPECT_EQ(server.prepared("SELECT Name FROM Machine WHERE MachineID = ?").query({id})->size(), 1);
    EXPECT_TRUE(server.prepared("DELETE FROM Machine WHERE MachineID = ?").exec({3}));
    // Two runs of one text prepare it only once, so each text appears once, in the order it was
    // first used.
    EXPECT_EQ(server.preparedTexts(), QStringList({"SELECT Name FROM Machine WHERE MachineID = ?",
                                                   "DELETE FROM Machine WHERE MachineID = ?"}));
    const auto sent = server.statements();
    // Three runs are recorded in all, two queries and one exec, and the second query carried the
    // parameter 2.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[1].params, QVariantList{2});
    EXPECT_EQ(sent[2].call, RecordingConnection::Call::Exec);
}
