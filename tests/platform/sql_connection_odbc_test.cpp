/*
 * Runs the connection's ODBC path with a real driver over a file that SetUp builds through the
 * SQLite path, then reopens it through openOdbc as if it were a network SQL Server. SetUp must run
 * before open(), because the connection text only names the file and the tests rely on the Plant
 * table and its single row already being there. The tests check bound values, row counts, how a
 * transaction nests and ends, and that a failed open keeps the connection text out of its message.
 */
#include "platform/sql/sql_connection.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

// The ODBC path run for real: unixODBC's SQLite3 driver stands in for a database server.
class OdbcConnection : public testing::Test {
protected:
    QString path = TestEnvironment::programFolder() + QStringLiteral("/server.db");

    void SetUp() override
    {
        QString error;
        // Passing true lets openSqlite create the missing file; the SQLite tests show that without
        // it a missing file is refused.
        auto db = SqlConnection::openSqlite(path, &error, true);
        ASSERT_TRUE(db) << error.toStdString();
        ASSERT_TRUE(db->execDirect(QStringLiteral(
            "CREATE TABLE Plant (PlantID INTEGER PRIMARY KEY, Name TEXT, Speed REAL)")));
        // The tests below start from this one row, PlantID 1 with speed 1480.5, so counts begin at
        // one.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Plant (Name, Speed) VALUES (?, ?)"),
                             {"North", 1480.5}));
    }

    std::unique_ptr<SqlConnection> open()
    {
        QString error;
        auto db = SqlConnection::openOdbc(ServerKind::NetworkSqlServer, text(), &error);
        EXPECT_TRUE(db) << error.toStdString();
        return db;
    }

    // DRIVER picks the SQLite3 ODBC driver by name, and connectionText must give this exact text
    // back.
    QString text() const { return QStringLiteral("DRIVER=SQLite3;Database=") + path; }
};

TEST_F(OdbcConnection, RunsStatementsWithTheTextAsGiven)
{
    auto db = open();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->kind(), ServerKind::NetworkSqlServer);
    EXPECT_EQ(db->connectionText(), text());

    // A value holding both kinds of quote must come back unchanged, which shows it was bound
    // rather than pasted into the statement.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Plant (Name, Speed) VALUES (?, ?)"),
                         {QStringLiteral("O'Neil \"South\""), 2970.25}))
        << db->lastError().toStdString();
    ASSERT_TRUE(db->execDirect(QStringLiteral("UPDATE Plant SET Speed = 1500 WHERE PlantID = 1")));

    // The bound 1000 keeps both rows, 1500 after the update and 2970.25 from the insert, in
    // PlantID order.
    const auto rows = db->query(QStringLiteral("SELECT Name, Speed FROM Plant WHERE Speed > ? "
                                               "ORDER BY PlantID"), {1000});
    ASSERT_TRUE(rows) << db->lastError().toStdString();
    EXPECT_EQ(rows->columns, QStringList({"Name", "Speed"}));
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->value(0, QStringLiteral("Speed")).toDouble(), 1500.0);
    EXPECT_EQ(rows->value(1, QStringLiteral("Name")), QVariant(QStringLiteral("O'Neil \"South\"")));

    // A missing table gives an empty optional, and the reason is left in lastError.
    EXPECT_FALSE(db->query(QStringLiteral("SELECT * FROM Nowhere")));
    EXPECT_FALSE(db->lastError().isEmpty());
}

// The driver's count of the rows a statement changed, as a server reports it.
TEST_F(OdbcConnection, EachChangeTellsTheRowsItChanged)
{
    auto db = open();
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Plant (Name) VALUES (?)"), {"South"}));
    EXPECT_EQ(db->lastRowsAffected(), 1);
    ASSERT_TRUE(db->execDirect(QStringLiteral("UPDATE Plant SET Speed = 3000")));
    // The SetUp row and South make two rows, so the unfiltered update reports 2.
    EXPECT_EQ(db->lastRowsAffected(), 2);
    PreparedStatement &remove = db->prepared(QStringLiteral("DELETE FROM Plant WHERE Speed = ?"));
    ASSERT_TRUE(remove.exec({3000}));
    // Both rows now have speed 3000, so the first run deletes 2. Running the same kept statement
    // again finds none and must report 0, not the earlier count.
    EXPECT_EQ(db->lastRowsAffected(), 2);
    ASSERT_TRUE(remove.exec({3000}));
    EXPECT_EQ(db->lastRowsAffected(), 0);
}

TEST_F(OdbcConnection, TransactionsRollBack)
{
    auto db = open();
    ASSERT_TRUE(db);
    {
        Transaction transaction(*db);
        ASSERT_TRUE(transaction.owns()) << db->lastError().toStdString();
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Plant")));
        // Rolled back before the scope ends, so the DELETE is undone and the SetUp row stays.
        transaction.rollback();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Plant")).toInt(), 1);

    // inTransaction commits when the lambda returns true, so this DELETE is kept and the count
    // drops to 0.
    EXPECT_TRUE(inTransaction(*db, [&] { return db->exec(QStringLiteral("DELETE FROM Plant")); }));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Plant")).toInt(), 0);
}

// The driver accepts a begin inside an open transaction, and its commit would commit the
// caller's work too: a helper inside the caller's transaction must join it instead.
TEST_F(OdbcConnection, AHelperInsideTheCallersTransactionLeavesItsEndToTheCaller)
{
    auto db = open();
    ASSERT_TRUE(db);
    const QString insert = QStringLiteral("INSERT INTO Plant (Name) VALUES (?)");
    {
        Transaction callers(*db);
        ASSERT_TRUE(callers.owns()) << db->lastError().toStdString();
        ASSERT_TRUE(db->exec(insert, {"Caller"}));
        // The helper's true result must not commit. The caller's rollback then removes both
        // inserts, which leaves only the SetUp row.
        EXPECT_TRUE(inTransaction(*db, [&] { return db->exec(insert, {"Helper"}); }));
        callers.rollback();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Plant")).toInt(), 1);
}

TEST(OdbcConnectionFailure, ErrorNeverShowsTheConnectionText)
{
    // The driver name is unknown, so the open fails. The test checks that the PWD value in the
    // text never appears in the message.
    const QString text = QStringLiteral(
        "DRIVER={No Such Driver};SERVER=(Local);DSN=;DATABASE=Plant;UID=ORV;PWD=Sesame42");
    QString error;
    EXPECT_FALSE(SqlConnection::openOdbc(ServerKind::LocalSqlServer, text, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(QStringLiteral("Sesame42"))) << error.toStdString();
}

} // namespace
