#include "platform/sql/sql_connection.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <gtest/gtest.h>
#include <functional>

namespace {

class SqliteConnection : public testing::Test {
protected:
    // Every connection a test opens on this path, first or second, sees the same database.
    QString path = TestEnvironment::programFolder() + QStringLiteral("/measure.lv3");

    std::unique_ptr<SqlConnection> create()
    {
        QString error;
        // Passing true lets a missing file be created; without it a missing file is refused.
        auto connection = SqlConnection::openSqlite(path, &error, true);
        EXPECT_TRUE(connection) << error.toStdString();
        return connection;
    }

    // A parent and a child table whose rows go with their parent.
    std::unique_ptr<SqlConnection> createWithTables()
    {
        auto db = create();
        // EXPECT rather than ASSERT, because a fatal gtest assertion can only return from a
        // function returning void.
        EXPECT_TRUE(db->execDirect(QStringLiteral(
            "CREATE TABLE Machine (MachineID INTEGER PRIMARY KEY, Name TEXT)")));
        EXPECT_TRUE(db->execDirect(QStringLiteral(
            "CREATE TABLE Point (PointID INTEGER PRIMARY KEY, Name TEXT, MachineID INTEGER "
            "NOT NULL REFERENCES Machine (MachineID) ON DELETE CASCADE)")));
        return db;
    }

    int count(Connection &db, const QString &table)
    {
        // The table name is pasted, not bound, because SQL cannot bind a table name; callers pass
        // only fixed names.
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};

TEST_F(SqliteConnection, MissingFileIsCreatedOnlyWhenAsked)
{
    QString error;
    // Without the create flag a missing file fails with a reason and is not made as a side effect.
    EXPECT_FALSE(SqlConnection::openSqlite(path, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("does not exist"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));

    {
        auto db = createWithTables();
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Machine (Name) VALUES (?)"), {"Fan"}));
        // An SQLite connection reports MsAccess as its kind, and its connection text is the bare
        // path.
        EXPECT_EQ(db->kind(), ServerKind::MsAccess);
        EXPECT_EQ(db->connectionText(), path);
    }

    // Opened without the create flag, this succeeds only because the file now exists, and the
    // earlier row shows its contents were kept.
    auto again = SqlConnection::openSqlite(path, &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT Name FROM Machine")), QVariant("Fan"));
}

TEST_F(SqliteConnection, CreateInAMissingFolderLeavesNothingBehind)
{
    const QString folder = TestEnvironment::programFolder() + QStringLiteral("/absent");
    QString error;
    // The missing folder is not created for the file, so the open fails and no folder is left
    // behind.
    EXPECT_FALSE(SqlConnection::openSqlite(folder + QStringLiteral("/new.lv3"), &error, true));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(SqliteConnection, EveryOpenEnforcesForeignKeysAndWaitsForLocks)
{
    createWithTables();
    QString error;
    auto db = SqlConnection::openSqlite(path, &error);
    ASSERT_TRUE(db) << error.toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), SqlConnection::BusyTimeoutMs);

    // No Machine has ID 99, so the foreign key refuses the insert.
    EXPECT_FALSE(db->exec(QStringLiteral("INSERT INTO Point (Name, MachineID) VALUES (?, ?)"),
                          {"Orphan", 99}));
    EXPECT_TRUE(db->lastError().contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive))
        << db->lastError().toStdString();

    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Machine (Name) VALUES (?)"), {"Pump"}));
    // The new MachineID becomes the parent of the point inserted next.
    const QVariant machine = db->lastInsertId();
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Point (Name, MachineID) VALUES (?, ?)"),
                         {"P1", machine}));
    ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM Machine WHERE MachineID = ?"), {machine}));
    // Deleting the machine cascades to its point.
    EXPECT_EQ(count(*db, QStringLiteral("Point")), 0);
}

TEST_F(SqliteConnection, BoundValuesArriveAsGiven)
{
    auto db = createWithTables();
    // Values that would break or change a statement if pasted into its text: quotes, a statement
    // terminator, placeholder-like marks, non-ASCII text and a null.
    const QVariantList values = {
        QStringLiteral("O'Brien's \"fan\""),
        QStringLiteral("'; DROP TABLE Machine; --"),
        QStringLiteral("what? :new and ?"),
        QStringLiteral("Lüfter µm"),
        QVariant(),
    };
    for (const QVariant &value : values) {
        // The null QVariant traces with an empty name, since its toString is empty.
        SCOPED_TRACE(value.toString().toStdString());
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Machine (Name) VALUES (?)"), {value}))
            << db->lastError().toStdString();
        const auto rows = db->query(QStringLiteral("SELECT Name FROM Machine WHERE MachineID = ?"),
                                    {db->lastInsertId()});
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->size(), 1);
        // The lower-case name still finds the Name column, so value matches column names without
        // regard to case.
        EXPECT_EQ(rows->value(0, QStringLiteral("name")).toString(), value.toString());
        // Nullness is checked separately, because a null and an empty string give the same empty
        // toString.
        EXPECT_EQ(rows->value(0, 0).isNull(), value.isNull());
    }
    EXPECT_EQ(count(*db, QStringLiteral("Machine")), values.size());
}

TEST_F(SqliteConnection, QueryGivesColumnsRowsAndFailures)
{
    auto db = createWithTables();
    for (const char *name : {"A", "B", "C"})
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Machine (Name) VALUES (?)"), {name}));
    // Three inserts into an empty table give IDs 1 to 3, and the last one is returned as a 64-bit
    // integer.
    EXPECT_EQ(db->lastInsertId(), QVariant(qint64(3)));

    // The alias is what columns reports, and the bound 1 keeps IDs 2 and 3.
    const auto rows = db->query(QStringLiteral(
        "SELECT MachineID, Name AS Label FROM Machine WHERE MachineID > ? ORDER BY MachineID"), {1});
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->columns, QStringList({"MachineID", "Label"}));
    ASSERT_EQ(rows->size(), 2);
    // Row 1 is ID 3, whose name is C.
    EXPECT_EQ(rows->value(1, QStringLiteral("label")), QVariant("C"));

    // A query that matches nothing still succeeds and still names its columns.
    const auto empty = db->query(QStringLiteral("SELECT Name FROM Machine WHERE 1=0"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->columns, QStringList({"Name"}));

    EXPECT_FALSE(db->query(QStringLiteral("SELECT Nothing FROM Nowhere")));
    EXPECT_FALSE(db->lastError().isEmpty());
    // scalar has no optional, so its failure shows as an invalid QVariant.
    EXPECT_FALSE(db->scalar(QStringLiteral("SELECT Nothing FROM Nowhere")).isValid());
    // A successful statement clears the failure left by the one before, even when it changes no
    // rows.
    EXPECT_TRUE(db->exec(QStringLiteral("DELETE FROM Machine WHERE 1=0")));
    EXPECT_TRUE(db->lastError().isEmpty());
}

TEST_F(SqliteConnection, TransactionsCommitOrLeaveNothing)
{
    auto db = createWithTables();
    const QString insert = QStringLiteral("INSERT INTO Machine (Name) VALUES (?)");

    {
        // Leaving the scope without a commit rolls back, so the insert is gone.
        Transaction transaction(*db);
        ASSERT_TRUE(transaction.owns());
        ASSERT_TRUE(db->exec(insert, {"Gone"}));
    }
    EXPECT_EQ(count(*db, QStringLiteral("Machine")), 0);

    // The second insert names a missing table, so the lambda returns false and the first insert is
    // rolled back with it.
    EXPECT_FALSE(inTransaction(*db, [&] {
        return db->exec(insert, {"Half"}) && db->exec(QStringLiteral("INSERT INTO Nowhere VALUES (1)"));
    }));
    EXPECT_EQ(count(*db, QStringLiteral("Machine")), 0);

    EXPECT_TRUE(inTransaction(*db, [&] { return db->exec(insert, {"Kept"}); }));
    EXPECT_EQ(count(*db, QStringLiteral("Machine")), 1);
}

// A write the database refuses as a whole (another connection holds the write lock past the
// busy time-out, the database is read-only, the disk is full) fails with the engine's own
// reason and is marked as refusing every write, also where SQLite rolled the transaction back
// by itself before the connection's roll-back found none to end; a failure of the statement
// itself is not marked so.
TEST_F(SqliteConnection, AWriteTheDatabaseRefusesKeepsTheEnginesReason)
{
    const QString insert = QStringLiteral("INSERT INTO Machine (Name) VALUES (?)");
    const QString orphan = QStringLiteral("INSERT INTO Point (Name, MachineID) VALUES (?, 99)");
    // In each case arrange sets up a refusal, then up to 100 inserts run inside one transaction
    // until one fails.
    const struct {
        const char *what;
        std::function<void(SqlConnection &db, std::unique_ptr<SqlConnection> &other)> arrange;
        QString statement;
        const char *reason;
        int number;   // the engine's result code
        bool databaseWide;
    } cases[] = {
        {"write lock of another connection",
         [this](SqlConnection &db, std::unique_ptr<SqlConnection> &other) {
             QString error;
             other = SqlConnection::openSqlite(path, &error);
             ASSERT_TRUE(other) << error.toStdString();
             // BEGIN EXCLUSIVE keeps the other connection holding the write lock until it is
             // reset, and a 20 ms busy time-out makes this connection give up quickly.
             ASSERT_TRUE(other->execDirect(QStringLiteral("BEGIN EXCLUSIVE")));
             ASSERT_TRUE(db.execDirect(QStringLiteral("PRAGMA busy_timeout = 20")));
         },
         insert, "is locked by another program", 5, true},
        {"read-only database",
         [](SqlConnection &db, std::unique_ptr<SqlConnection> &) {
             // query_only makes this connection refuse every write.
             ASSERT_TRUE(db.execDirect(QStringLiteral("PRAGMA query_only = ON")));
         },
         insert, "readonly database", 8, true},
        {"full disk",
         [](SqlConnection &db, std::unique_ptr<SqlConnection> &) {
             // The file is capped at one page more than it has now, so the 2000-character names
             // run out of room within the loop.
             const int pages = db.scalar(QStringLiteral("PRAGMA page_count")).toInt();
             ASSERT_TRUE(db.query(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 1)));
         },
         insert, "database or disk is full", 13, true},
        {"row of no parent", [](SqlConnection &, std::unique_ptr<SqlConnection> &) {}, orphan,
         "FOREIGN KEY", 19, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file first gives each case a fresh database with its tables created again.
        QFile::remove(path);
        auto db = createWithTables();
        std::unique_ptr<SqlConnection> other;
        c.arrange(*db, other);
        const QString name(2000, QLatin1Char('x'));
        EXPECT_FALSE(inTransaction(*db, [&] {
            for (int i = 0; i < 100; ++i) {
                if (!db->exec(c.statement, {name}))
                    return false;
            }
            return true;
        }));
        EXPECT_TRUE(db->lastError().contains(QLatin1String(c.reason), Qt::CaseInsensitive))
            << db->lastError().toStdString();
        EXPECT_FALSE(db->lastError().contains(QLatin1String("rollback"), Qt::CaseInsensitive))
            << db->lastError().toStdString();
        // Masking with 0xFF takes SQLite's primary result code from an extended one; for example,
        // a foreign-key failure's extended code 787 masks to 19.
        EXPECT_EQ(db->lastErrorNumber() & 0xFF, c.number);
        EXPECT_EQ(db->lastErrorIsDatabaseWide(), c.databaseWide);
        // Only the busy case, code 5, counts as locked; the read-only and full cases are
        // database-wide without being a lock.
        EXPECT_EQ(db->lastErrorIsLocked(), c.number == 5);
        // Dropping the other connection releases its exclusive lock before the count reads the
        // table.
        other.reset();
        // Nothing of the transaction is left, and the next success clears the mark.
        EXPECT_EQ(count(*db, QStringLiteral("Machine")), 0);
        EXPECT_FALSE(db->lastErrorIsDatabaseWide());
        EXPECT_EQ(db->lastErrorNumber(), 0);
    }
}

// Each change tells the rows it changed itself, whichever way it ran; a failed one changed none.
TEST_F(SqliteConnection, EachChangeTellsTheRowsItChanged)
{
    auto db = createWithTables();
    // One statement inserting three rows reports 3, not 1.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO Machine (Name) VALUES ('a'), ('b'), ('c')")));
    EXPECT_EQ(db->lastRowsAffected(), 3);
    // IDs 2 and 3 match, so 2.
    ASSERT_TRUE(db->execDirect(QStringLiteral("UPDATE Machine SET Name = 'x' WHERE MachineID > 1")));
    EXPECT_EQ(db->lastRowsAffected(), 2);
    PreparedStatement &remove = db->prepared(QStringLiteral("DELETE FROM Machine WHERE MachineID = ?"));
    // The first run deletes ID 3, and the second finds nothing and must report 0 rather than carry
    // over the 1.
    ASSERT_TRUE(remove.exec({3}));
    EXPECT_EQ(db->lastRowsAffected(), 1);
    ASSERT_TRUE(remove.exec({3}));
    EXPECT_EQ(db->lastRowsAffected(), 0);
    EXPECT_FALSE(db->exec(QStringLiteral("DELETE FROM Nowhere")));
    // A failed delete reports 0 rather than the previous success's count.
    EXPECT_EQ(db->lastRowsAffected(), 0);
}

// SQLite rolls a transaction back by itself when the disk is full; a caller that passes over
// the failed statement learns at its commit that nothing is kept, and why.
TEST_F(SqliteConnection, ACommitAfterAPassedOverFullDiskTellsWhyNothingIsKept)
{
    auto db = createWithTables();
    const int pages = db->scalar(QStringLiteral("PRAGMA page_count")).toInt();
    // One page above the current size, so the transaction's inserts fill the file.
    ASSERT_TRUE(db->query(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 1)));
    const QString name(2000, QLatin1Char('x'));
    // inTransaction must still return false although the lambda returns true, because the commit
    // finds the transaction already gone and reports the full disk.
    EXPECT_FALSE(inTransaction(*db, [&] {
        for (int i = 0; i < 100; ++i) {
            if (!db->exec(QStringLiteral("INSERT INTO Machine (Name) VALUES (?)"), {name}))
                break;
        }
        return true;   // the failure passed over
    }));
    EXPECT_TRUE(db->lastError().contains(QLatin1String("database or disk is full")))
        << db->lastError().toStdString();
    EXPECT_TRUE(db->lastErrorIsDatabaseWide());
    // None of the inserts made before the failure are kept.
    EXPECT_EQ(count(*db, QStringLiteral("Machine")), 0);
}

// Another connection widens a table that this one has read: the next read sees the new
// columns, in a transaction or not, instead of overrunning the row it had sized before.
TEST_F(SqliteConnection, AReadAfterAnotherConnectionWidenedTheTableSeesTheNewColumns)
{
    auto reader = createWithTables();
    ASSERT_TRUE(reader->exec(QStringLiteral("INSERT INTO Machine (Name) VALUES ('Fan')")));
    // This read is shaped to the two columns the table has at this point.
    ASSERT_TRUE(reader->query(QStringLiteral("SELECT * FROM Machine")));
    // A second connection on the same file, opened without asking for an error text.
    auto writer = SqlConnection::openSqlite(path, nullptr);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->execDirect(QStringLiteral("ALTER TABLE Machine ADD COLUMN Speed REAL")));
    ASSERT_TRUE(writer->execDirect(
        QStringLiteral("ALTER TABLE Machine ADD COLUMN Note TEXT DEFAULT 'none'")));

    auto rows = reader->query(QStringLiteral("SELECT * FROM Machine"));
    ASSERT_TRUE(rows) << reader->lastError().toStdString();
    EXPECT_EQ(rows->columns, QStringList({"MachineID", "Name", "Speed", "Note"}));
    // The existing row carries the added column's default.
    EXPECT_EQ(rows->value(0, QStringLiteral("Note")), QVariant("none"));

    // The writer changes the table again after this transaction begins, and the read inside it
    // must still give all five columns.
    Transaction transaction(*reader);
    ASSERT_TRUE(transaction.owns());
    ASSERT_TRUE(writer->execDirect(QStringLiteral("ALTER TABLE Machine ADD COLUMN Rpm INTEGER")));
    rows = reader->query(QStringLiteral("SELECT * FROM Machine"));
    ASSERT_TRUE(rows) << reader->lastError().toStdString();
    EXPECT_EQ(rows->columns.size(), 5);
    EXPECT_TRUE(transaction.commit());
}

TEST_F(SqliteConnection, EachConnectionOwnsItsNameUntilClosed)
{
    // Qt keeps a list of connection names, and each open must add its own while each close or
    // destruction removes it.
    const QStringList before = QSqlDatabase::connectionNames();
    auto first = create();
    auto second = SqlConnection::openSqlite(path, nullptr);
    ASSERT_TRUE(second);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 2);

    first->close();
    EXPECT_FALSE(first->isOpen());
    // After close, each call fails instead of reopening, and leaves a reason.
    EXPECT_FALSE(first->exec(QStringLiteral("SELECT 1")));
    EXPECT_FALSE(first->query(QStringLiteral("SELECT 1")));
    // A transaction on a closed connection does not open.
    EXPECT_FALSE(Transaction(*first).isOpen());
    EXPECT_FALSE(first->lastError().isEmpty());
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 1);

    EXPECT_TRUE(second->isOpen());
    EXPECT_EQ(second->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    // Destroying the second connection removes its name, which returns the list to what it was
    // before the test.
    second.reset();
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

} // namespace
