// Repair and compaction of a database file: the sizes it reports, the working file that never
// outlives a run, and a failed compaction that leaves the file untouched and open again.
#include "database/admin/database_compact.h"
#include "support/file_bytes.h"
#include "support/locale_guard.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace modMaintenance;

namespace {

class DatabaseCompact : public testing::Test {
protected:
    QString folder;
    QString path;
    std::unique_ptr<SqlConnection> db;

    void SetUp() override
    {
        folder = TestEnvironment::programFolder() + "/Data";
        ASSERT_TRUE(QDir().mkpath(folder));
        path = folder + "/Plant.lv3";
        db = MeasurementDatabase::create(path);
        ASSERT_TRUE(db);
        // Rows that leave free pages behind when they go.
        ASSERT_TRUE(db->exec("CREATE TABLE Filler (Bytes BLOB)"));
        ASSERT_TRUE(db->exec("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k "
                             "WHERE i < 3000) INSERT INTO Filler (Bytes) "
                             "SELECT zeroblob(2000) FROM k"));
        ASSERT_TRUE(db->exec("DELETE FROM Filler"));
    }
    void TearDown() override
    {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QByteArray bytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opens the file again as the program would, into `db`.
    bool reopen()
    {
        QString error;
        db = SqlConnection::openSqlite(path, &error);
        return db != nullptr;
    }
};

} // namespace

TEST_F(DatabaseCompact, ACompactionShrinksTheFileAndOpensItAgain)
{
    const CompactOutcome outcome = RepairAndCompact(db.get(), path, [this] { return reopen(); });
    EXPECT_TRUE(outcome.done) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.reopened);
    EXPECT_LT(outcome.finalBytes, outcome.initialBytes);
    EXPECT_EQ(outcome.finalBytes, QFileInfo(path).size());
    EXPECT_FALSE(QFileInfo::exists(CompactWorkingFile(path)));
    ASSERT_TRUE(db && db->isOpen());
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Plant").toInt(), 0);
    EXPECT_TRUE(CompactReport(outcome).startsWith(
        "Repair and compact successfully done!\r\n\r\nInitial database file size: "));
}

TEST_F(DatabaseCompact, ATargetThatCannotBeWrittenLeavesTheFileUntouchedAndOpen)
{
    // Something that is no file stands where the compacted copy would go.
    ASSERT_TRUE(QDir().mkpath(CompactWorkingFile(path)));
    db->close();
    const QByteArray before = bytes();
    const CompactOutcome outcome = RepairAndCompact(db.get(), path, [this] { return reopen(); });
    EXPECT_FALSE(outcome.done);
    EXPECT_TRUE(outcome.compactStage);
    EXPECT_TRUE(outcome.reopened);
    EXPECT_TRUE(bytes() == before) << "the database file changed";
    ASSERT_TRUE(db && db->isOpen());
    EXPECT_TRUE(db->exec("INSERT INTO Plant (Name) VALUES ('still writable')"));
    EXPECT_TRUE(CompactReport(outcome).startsWith("Compact unsuccessful!\r"));
}

// Another program holding the database would keep it from opening again after the compaction:
// the run is refused while the database is still open here, and nothing is closed.
TEST_F(DatabaseCompact, ADatabaseAnotherProgramHoldsIsNotClosed)
{
    QString error;
    auto other = SqlConnection::openSqlite(path, &error);
    ASSERT_TRUE(other) << error.toStdString();
    ASSERT_TRUE(other->execDirect("BEGIN EXCLUSIVE"));
    bool reopenCalled = false;
    const CompactOutcome outcome = RepairAndCompact(db.get(), path, [&] {
        reopenCalled = true;
        return reopen();
    });
    EXPECT_FALSE(outcome.done);
    EXPECT_TRUE(outcome.reopened);
    EXPECT_FALSE(reopenCalled);
    EXPECT_TRUE(outcome.error.startsWith("The database is in use by another program"))
        << outcome.error.toStdString();
    ASSERT_TRUE(other->execDirect("ROLLBACK"));
    ASSERT_TRUE(db->isOpen()) << "the database was closed";
    EXPECT_TRUE(db->exec("INSERT INTO Plant (Name) VALUES ('still here')"));
}

// A program that merely has the file open, between two reads, holds no lock; after a rename it
// would go on with the old file and lose what it wrote next. The run waits for the file to be free.
TEST_F(DatabaseCompact, AFileAnotherProgramHasOpenIsNotReplaced)
{
    QProcess reader;
    reader.setStandardInputFile(path);
    reader.start("sleep", {"30"});
    ASSERT_TRUE(reader.waitForStarted());
    const QString readerId = QString::number(reader.processId());
    const QByteArray before = bytes();
    bool reopenCalled = false;
    const CompactOutcome outcome = RepairAndCompact(db.get(), path, [&] {
        reopenCalled = true;
        return reopen();
    });
    reader.kill();
    reader.waitForFinished();
    EXPECT_FALSE(outcome.done);
    EXPECT_TRUE(outcome.reopened);
    EXPECT_FALSE(reopenCalled);
    EXPECT_EQ(outcome.error,
              QStringLiteral("The database is in use by another program (process %1).").arg(readerId));
    EXPECT_TRUE(bytes() == before) << "the database file changed";
    ASSERT_TRUE(db->isOpen()) << "the database was closed";
    EXPECT_TRUE(db->exec("INSERT INTO Plant (Name) VALUES ('still here')"));
}

TEST_F(DatabaseCompact, AFolderThatCannotBeWrittenLeavesTheFileUntouchedAndOpen)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop the superuser";
    db->close();
    const QByteArray before = bytes();
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const CompactOutcome outcome = RepairAndCompact(db.get(), path, [this] { return reopen(); });
    EXPECT_FALSE(outcome.done);
    EXPECT_TRUE(outcome.reopened);
    EXPECT_TRUE(bytes() == before) << "the database file changed";
    EXPECT_FALSE(QFileInfo::exists(CompactWorkingFile(path)));
}

namespace {

// Rows that the compacted copy must carry, a few hundred kilobytes of them.
void fillKeptRows(SqlConnection &db)
{
    ASSERT_TRUE(db.exec("CREATE TABLE Kept (Bytes BLOB)"));
    ASSERT_TRUE(db.exec("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k "
                        "WHERE i < 300) INSERT INTO Kept (Bytes) SELECT randomblob(1000) FROM k"));
}

// Files this process writes cannot grow past `bytes` while it lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

} // namespace

TEST_F(DatabaseCompact, NoRoomForTheCopyLeavesTheFileUntouchedAndOpen)
{
    fillKeptRows(*db);
    db->close();
    const QByteArray before = bytes();
    CompactOutcome outcome;
    {
        FileSizeLimit full(64 * 1024);
        outcome = RepairAndCompact(db.get(), path, [this] { return reopen(); });
    }
    EXPECT_FALSE(outcome.done);
    EXPECT_TRUE(outcome.compactStage);
    EXPECT_TRUE(outcome.error.contains("full") || outcome.error.contains("I/O"))
        << outcome.error.toStdString();
    EXPECT_TRUE(outcome.reopened);
    EXPECT_TRUE(bytes() == before) << "the database file changed";
    EXPECT_FALSE(QFileInfo::exists(CompactWorkingFile(path)));
    ASSERT_TRUE(db && db->isOpen());
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Kept").toInt(), 300);
}

// The compaction is the repair: it reads every row, so a damaged table stops it before the file
// is replaced, and the damaged file is kept as it was for the user's own rescue.
TEST_F(DatabaseCompact, ADamagedTableStopsTheRunAndTheFileStaysAsItWas)
{
    fillKeptRows(*db);
    const int root = db->scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Kept'").toInt();
    const int pageSize = db->scalar("PRAGMA page_size").toInt();
    db->close();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(qint64(root - 1) * pageSize));
        ASSERT_EQ(file.write("\x42", 1), 1) << "no such page type";
    }
    const QByteArray before = bytes();
    const CompactOutcome outcome = RepairAndCompact(db.get(), path, [this] { return reopen(); });
    EXPECT_FALSE(outcome.done);
    EXPECT_TRUE(outcome.reopened);
    EXPECT_TRUE(bytes() == before) << "the database file changed";
    EXPECT_FALSE(QFileInfo::exists(CompactWorkingFile(path)));
    EXPECT_TRUE(outcome.error.contains("malformed")) << outcome.error.toStdString();
    EXPECT_TRUE(CompactReport(outcome).startsWith("Compact unsuccessful!\r"));
}

TEST_F(DatabaseCompact, AFileThatIsNoDatabaseFailsTheRepairUntouched)
{
    db->close();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(8192, 'x'));
    }
    const QByteArray before = bytes();
    const CompactOutcome outcome = RepairAndCompact(db.get(), path, [] { return false; });
    EXPECT_FALSE(outcome.done);
    EXPECT_FALSE(outcome.compactStage);
    EXPECT_TRUE(bytes() == before) << "the file changed";
    EXPECT_TRUE(CompactReport(outcome).startsWith("Repair unsuccessful!\r"));
}

TEST(CompactSizes, SizesInMegabytesWithOneDecimalAndGroupedThousands)
{
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};
    EXPECT_EQ(FileSizeText(10LL * 1024 * 1024), QStringLiteral("10.0 Mb"));
    EXPECT_EQ(FileSizeText(1024LL * 1024 * 1024), QStringLiteral("1,024.0 Mb"));
    EXPECT_EQ(FileSizeText(1024 * 1024 * 3 / 10), QStringLiteral("0.3 Mb"));
}
