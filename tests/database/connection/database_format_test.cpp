/*
 * Tests CheckDatabaseFormat, which takes a connection and a readOnly out-flag. It returns whether
 * the ten measurement tables answer a query, and it sets readOnly from a write test on
 * GraphDatabase. The first test records the exact statements sent to a scripted server. The others
 * run on real SQLite files made by the fixtures, with a table left out, with writes refused by a
 * trigger or by the file system, or with the connection closed.
 */
#include "support/connection_fixtures.h"
#include "database/connection/database_format.h"
#include "support/qstring_printer.h"
#include "support/recording_connection.h"
#include "support/test_environment.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using ModShareConnection::CheckDatabaseFormat;

QString measurementPath()
{
    return TestEnvironment::programFolder() + QStringLiteral("/Plant.lv3");
}

// value_or turns a failed query into an empty ResultSet, so a missing table reads as zero rows.
ResultSet graphRows(Connection &db)
{
    return db.query(QStringLiteral("SELECT GGID, GGSpLong FROM GraphDatabase ORDER BY GGID"))
        .value_or(ResultSet{});
}

TEST(CheckDatabaseFormat, SendsTheTenQueriesThenTheWriteTest)
{
    // The scripted server answers any query that contains "GraphDatabase" with the single row GGID
    // 4, GGSpLong 12.
    RecordingConnection server(ServerKind::NetworkSqlServer);
    ResultSet graph;
    graph.columns = {QStringLiteral("GGID"), QStringLiteral("GGSpLong")};
    graph.rows = {{4, 12}};
    server.onQuery(QStringLiteral("GraphDatabase"), graph);
    // Starts true, so the test can see the write test clear it.
    bool readOnly = true;
    EXPECT_TRUE(CheckDatabaseFormat(server, readOnly));
    EXPECT_FALSE(readOnly);
    // Each probe uses "WHERE 1=0", which returns no rows and only checks that the table and its
    // key column exist. After the probes, GraphDatabase is read and written back.
    EXPECT_EQ(server.statementTexts(),
              (QStringList{"SELECT PlantID FROM Plant WHERE 1=0",
                           "SELECT MachineID FROM Machine WHERE 1=0",
                           "SELECT PointID FROM Point WHERE 1=0",
                           "SELECT DirectionID FROM Direction WHERE 1=0",
                           "SELECT DataID FROM Data WHERE 1=0",
                           "SELECT RRID FROM Route WHERE 1=0",
                           "SELECT RFID FROM RPlant WHERE 1=0",
                           "SELECT RMID FROM RMachine WHERE 1=0",
                           "SELECT RPID FROM RPoint WHERE 1=0",
                           "SELECT RDID FROM RDirection WHERE 1=0",
                           "SELECT  GGID, GGSpLong FROM GraphDatabase",
                           "UPDATE GraphDatabase SET GGSpLong = ? WHERE GGID = ?"}));
    // The update sends the row's own values, 12 for GGID 4, so the write test leaves the data as
    // it found it.
    EXPECT_EQ(server.statements().last().params, (QVariantList{12, 4}));
}

TEST(CheckDatabaseFormat, AFreshMeasurementDatabasePassesAndGetsItsFirstGraphRow)
{
    ConnectionFixtures::makeMeasurementFile(measurementPath());
    auto db = ConnectionFixtures::openFile(measurementPath());
    bool readOnly = true;
    // GraphDatabase starts empty here, so the write test has to add a row, and that row is the one
    // counted below.
    EXPECT_TRUE(CheckDatabaseFormat(*db, readOnly));
    EXPECT_FALSE(readOnly);
    const ResultSet rows = graphRows(*db);
    ASSERT_EQ(rows.size(), 1);
    // The added row holds 0 in GGSpLong, the column's default.
    EXPECT_EQ(rows.value(0, 1).toInt(), 0);
}

TEST(CheckDatabaseFormat, ExistingGraphRowsKeepTheirValues)
{
    ConnectionFixtures::makeMeasurementFile(measurementPath());
    auto db = ConnectionFixtures::openFile(measurementPath());
    ASSERT_TRUE(
        db->exec(QStringLiteral("INSERT INTO GraphDatabase (GGSpLong) VALUES (7), (NULL)")));
    bool readOnly = true;
    EXPECT_TRUE(CheckDatabaseFormat(*db, readOnly));
    EXPECT_FALSE(readOnly);
    const ResultSet rows = graphRows(*db);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, 1).toInt(), 7);
    EXPECT_TRUE(rows.value(1, 1).isNull());
}

TEST(CheckDatabaseFormat, AnyMissingTableFailsIt)
{
    const char *tables[] = {"Plant", "Machine", "Point", "Direction", "Data",
                            "Route", "RPlant", "RMachine", "RPoint", "RDirection"};
    for (const char *table : tables) {
        SCOPED_TRACE(table);
        // The file is removed first because makeMeasurementFile creates its tables and would fail
        // on tables left over from the previous iteration.
        QFile::remove(measurementPath());
        ConnectionFixtures::makeMeasurementFile(measurementPath(), {QString::fromLatin1(table)});
        auto db = ConnectionFixtures::openFile(measurementPath());
        bool readOnly = true;
        EXPECT_FALSE(CheckDatabaseFormat(*db, readOnly));
        // The write test runs all the same.
        EXPECT_FALSE(readOnly);
    }
}

TEST(CheckDatabaseFormat, ADatabaseThatRefusesWritesIsReadOnly)
{
    ConnectionFixtures::makeMeasurementFile(measurementPath());
    auto db = ConnectionFixtures::openFile(measurementPath());
    // The trigger aborts every insert into GraphDatabase. On the empty table the write test is an
    // insert, so it fails and readOnly turns true.
    ASSERT_TRUE(db->execDirect(QStringLiteral(
        "CREATE TRIGGER NoWrites BEFORE INSERT ON GraphDatabase "
        "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END")));
    bool readOnly = false;
    EXPECT_TRUE(CheckDatabaseFormat(*db, readOnly));
    EXPECT_TRUE(readOnly);
    // The refused insert left no row behind.
    EXPECT_EQ(graphRows(*db).size(), 0);
}

// A file that cannot be written, even by the superuser, whom file permissions do not bind: the
// path of its journal is taken by a link, which no write may replace.
TEST(CheckDatabaseFormat, AFileThatCannotBeWrittenIsReadOnly)
{
    ConnectionFixtures::makeMeasurementFile(measurementPath());
    QFile::setPermissions(
        measurementPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/journal"),
                            measurementPath() + QStringLiteral("-journal")));
    auto db = ConnectionFixtures::openFile(measurementPath());
    // Opening still succeeds; only the write fails.
    ASSERT_TRUE(db);
    bool readOnly = false;
    EXPECT_TRUE(CheckDatabaseFormat(*db, readOnly));
    EXPECT_TRUE(readOnly);
}

TEST(CheckDatabaseFormat, WithoutGraphDatabaseTheFormatHoldsButNothingIsWritable)
{
    // The ten keyed tables still pass the format check, but with no GraphDatabase there is nothing
    // for the write test to write.
    ConnectionFixtures::makeMeasurementFile(measurementPath(), {QStringLiteral("GraphDatabase")});
    auto db = ConnectionFixtures::openFile(measurementPath());
    bool readOnly = false;
    EXPECT_TRUE(CheckDatabaseFormat(*db, readOnly));
    EXPECT_TRUE(readOnly);
}

TEST(CheckDatabaseFormat, AClosedConnectionFailsBoth)
{
    RecordingConnection server(ServerKind::Oracle);
    server.close();
    bool readOnly = false;
    // A closed connection fails the format check and sets readOnly, even though readOnly started
    // false.
    EXPECT_FALSE(CheckDatabaseFormat(server, readOnly));
    EXPECT_TRUE(readOnly);
}

} // namespace
