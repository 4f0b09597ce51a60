// A server's refusal as Qt's ODBC driver hands it on: several diagnostic records, of which Qt keeps
// only the last one's number. A lock time-out on a write comes first, with "The statement has
// been terminated." after it; the connection must see the lock all the same.
#include "platform/sql/lock_wait.h"
#include "platform/sql/sql_connection.h"
#include "support/qstring_printer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The test driver answers as a server: a write to "Locked" is refused with the lock time-out and
// the termination notice, a read of it with the lock time-out alone, a write to "Duplicate" with a
// key violation and the termination notice.
const QString ServerText = QStringLiteral("DRIVER=" TAVREL_SERVER_REFUSALS_ODBC_DRIVER
                                          ";SERVER=plant-server;DATABASE=Plant;UID=tavrel;PWD=x");

std::unique_ptr<SqlConnection> openServer()
{
    QString error;
    auto db = SqlConnection::openOdbc(ServerKind::NetworkSqlServer, ServerText, &error);
    EXPECT_TRUE(db) << error.toStdString();
    return db;
}

} // namespace

// What the connection gets from Qt: the records' texts joined, and one native number.
TEST(OdbcRecords, QtsDriverKeepsOnlyTheLastRecordsNumber)
{
    const auto db = openServer();
    ASSERT_TRUE(db);
    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("raw-records"));
    {
        raw.setDatabaseName(ServerText);
        ASSERT_TRUE(raw.open()) << raw.lastError().text().toStdString();
        QSqlQuery query(raw);
        ASSERT_FALSE(query.exec(QStringLiteral("UPDATE Locked SET Name = 'x'")));
        const QSqlError error = query.lastError();
        EXPECT_TRUE(error.databaseText().contains(QStringLiteral("Lock request time out period exceeded.")))
            << error.databaseText().toStdString();
        EXPECT_TRUE(error.databaseText().contains(QStringLiteral("The statement has been terminated.")));
        // The last record's number alone, or every record's: either way the lock is read.
        EXPECT_TRUE(error.nativeErrorCode() == QStringLiteral("3621")
                    || error.nativeErrorCode() == QStringLiteral("1222;3621"))
            << error.nativeErrorCode().toStdString();
        EXPECT_TRUE(SqlConnection::IsLockFailure(ServerKind::NetworkSqlServer, QStringLiteral("1222;3621")));
        raw.close();
    }
    raw = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("raw-records"));
}

// Every way a statement reaches the server reads the lock from whichever record tells it, and
// says so in the one sentence that names the database; a refusal of another kind with the same
// notice after it is no lock.
TEST(OdbcRecords, ALockIsReadFromAnyRecord)
{
    const auto db = openServer();
    ASSERT_TRUE(db);
    const struct {
        const char *name;
        std::function<bool(Connection &)> run;
        bool locked;
    } cases[] = {
        {"a write", [](Connection &c) { return c.exec(QStringLiteral("UPDATE Locked SET Name = ?"), {"x"}); },
         true},
        {"a write run as it stands", [](Connection &c) { return c.execDirect(QStringLiteral("DELETE FROM Locked")); },
         true},
        {"a kept write",
         [](Connection &c) { return c.prepared(QStringLiteral("UPDATE Locked SET Name = ?")).exec({"x"}); }, true},
        {"a read", [](Connection &c) { return c.query(QStringLiteral("SELECT Name FROM Locked")).has_value(); },
         true},
        {"a key violation",
         [](Connection &c) { return c.exec(QStringLiteral("INSERT INTO Duplicate (ID) VALUES (?)"), {1}); },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LockWait::Reset();
        EXPECT_FALSE(c.run(*db));
        EXPECT_EQ(db->lastErrorIsLocked(), c.locked);
        EXPECT_EQ(db->lastErrorIsDatabaseWide(), c.locked);
        if (c.locked) {
            EXPECT_EQ(db->lastError(), SqlConnection::LockedText(QStringLiteral("Plant")));
            EXPECT_EQ(db->lastErrorNumber(), 1222);
            EXPECT_FALSE(LockWait::WaitAllowed()) << "the action's next statement would wait again";
        } else {
            EXPECT_TRUE(db->lastError().contains(QStringLiteral("Violation of PRIMARY KEY")))
                << db->lastError().toStdString();
            EXPECT_EQ(db->lastErrorNumber(), 2627);
        }
    }
    EXPECT_TRUE(db->exec(QStringLiteral("UPDATE Plant SET Name = ?"), {"x"})) << db->lastError().toStdString();
    EXPECT_FALSE(db->lastErrorIsLocked());
}
