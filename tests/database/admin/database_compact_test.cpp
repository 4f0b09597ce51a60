// Repair and compaction of a database file: the sizes it reports, the working file that never
// outlives a run, and a failed compaction that leaves the file untouched and open again.
#include "database/admin/database_compact.h"
#include "database/admin/compact_working_file.h"
#include "support/failing_folder_flush.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/locale_guard.h"
#include "support/measurement_database.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <ctime>
#include <unistd.h>
#include <tuple>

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

    // Every name in the database's folder, links and folders included.
    QStringList folderNames() const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                          | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    // A run leaves nothing of its own beside the database: no working file, no journal.
    void expectOnlyTheDatabase() const
    {
        EXPECT_EQ(folderNames(), QStringList{QStringLiteral("Plant.lv3")});
    }

    // Opens the file again as the program would, into `db`.
    bool reopen()
    {
        QString error;
        db = SqlConnection::openSqlite(path, &error);
        return db != nullptr;
    }
};

// Rows that the compacted copy must carry, a few hundred kilobytes of them.
void fillKeptRows(SqlConnection &db)
{
    ASSERT_TRUE(db.exec("CREATE TABLE Kept (Bytes BLOB)"));
    ASSERT_TRUE(db.exec("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k "
                        "WHERE i < 300) INSERT INTO Kept (Bytes) SELECT randomblob(1000) FROM k"));
}

} // namespace

TEST_F(DatabaseCompact, ACompactionShrinksTheFileAndOpensItAgain)
{
    const CompactOutcome outcome = RepairAndCompact(db.get(), path, [this] { return reopen(); });
    EXPECT_TRUE(outcome.done) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.reopened);
    EXPECT_LT(outcome.finalBytes, outcome.initialBytes);
    EXPECT_EQ(outcome.finalBytes, QFileInfo(path).size());
    expectOnlyTheDatabase();
    ASSERT_TRUE(db && db->isOpen());
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Plant").toInt(), 0);
    EXPECT_TRUE(CompactReport(outcome).startsWith(
        "Repair and compact successfully done!\r\n\r\nInitial database file size: "));
}

// Whatever another user plants where a working file with a fixed name would go, the copy is
// never written through it, and only the file this run made takes the database's name.
TEST_F(DatabaseCompact, NothingPlantedBesideTheDatabaseIsWrittenThroughOrTakesItsName)
{
    const QString outside = TestEnvironment::programFolder() + "/outside";
    ASSERT_TRUE(QDir().mkpath(outside));
    const QString planted = path + ".compact.tmp";
    const struct {
        const char *what;
        std::function<void()> plant;
    } cases[] = {
        {"a link to a file that does not exist yet",
         [&] { ASSERT_TRUE(QFile::link(outside + "/copy.lv3", planted)); }},
        {"a link to a file of the user's",
         [&] {
             ASSERT_TRUE(FileBytes::write(outside + "/copy.lv3", "the user's own words"));
             ASSERT_TRUE(QFile::link(outside + "/copy.lv3", planted));
         }},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(planted)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(outside).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(outside));
        c.plant();
        const QStringList outsideBefore = QDir(outside).entryList(QDir::Files);
        const QByteArray ownBefore = FileBytes::read(outside + "/copy.lv3");
        const CompactOutcome outcome =
            RepairAndCompact(db.get(), path, [this] { return reopen(); });
        EXPECT_TRUE(outcome.done) << outcome.error.toStdString();
        EXPECT_TRUE(outcome.reopened);
        EXPECT_FALSE(QFileInfo(path).isSymLink()) << "the database became the planted link";
        EXPECT_TRUE(QFileInfo(path).isFile());
        EXPECT_EQ(QDir(outside).entryList(QDir::Files), outsideBefore);
        EXPECT_EQ(FileBytes::read(outside + "/copy.lv3"), ownBefore);
        EXPECT_TRUE(QFileInfo(planted).isSymLink() || QFileInfo(planted).isDir());
        ASSERT_TRUE(db && db->isOpen());
        EXPECT_TRUE(db->exec("INSERT INTO Plant (Name) VALUES ('still writable')"));
        QFile::remove(planted);
        QDir(planted).removeRecursively();
    }
}

// Another user who can write the database's folder swaps the working file, after it is made
// and before the engine opens it, for a link or a file of their own: the engine opens no link,
// so nothing is written through one, and what stands at the working file's name never takes the
// database's. The run fails, the database is as it was and open again.
TEST_F(DatabaseCompact, AWorkingFileSwappedBeforeTheEngineOpensItIsNeverWrittenThrough)
{
    fillKeptRows(*db);
    const QString outside = TestEnvironment::programFolder() + "/outside";
    const QString target = outside + "/copy.lv3";
    const struct {
        const char *what;
        std::function<void(const QString &working)> plant;
    } cases[] = {
        {"a link to a file that does not exist yet",
         [&](const QString &working) { ASSERT_TRUE(QFile::link(target, working)); }},
        {"a link to an empty file of the user's",
         [&](const QString &working) {
             ASSERT_TRUE(FileBytes::write(target, ""));
             ASSERT_TRUE(QFile::link(target, working));
         }},
        {"a link to a folder",
         [&](const QString &working) { ASSERT_TRUE(QFile::link(outside, working)); }},
        {"an empty file of another's",
         [&](const QString &working) { ASSERT_TRUE(FileBytes::write(working, "")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(outside).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(outside));
        ASSERT_TRUE(db && db->isOpen());
        db->close();
        const QByteArray original = bytes();
        ASSERT_TRUE(reopen());
        QString planted;
        const CompactOutcome outcome = RepairAndCompact(
            db.get(), path, [this] { return reopen(); },
            [&](const QString &working) {
                planted = working;
                ASSERT_TRUE(QFile::remove(working));
                c.plant(working);
            });
        ASSERT_FALSE(planted.isEmpty());
        EXPECT_FALSE(outcome.done);
        EXPECT_TRUE(outcome.compactStage);
        EXPECT_TRUE(outcome.error.contains("was replaced by another file"))
            << outcome.error.toStdString();
        EXPECT_TRUE(bytes() == original) << "the database changed";
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        const QStringList outsideNow =
            QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_EQ(outsideNow, QFileInfo::exists(target) ? QStringList{"copy.lv3"} : QStringList())
            << "something was written through the link";
        if (QFileInfo::exists(target)) {
            EXPECT_EQ(QFileInfo(target).size(), 0) << "the copy was written through the link";
        }
        // What was planted is not the run's to remove; nothing of the run stays beside it.
        EXPECT_EQ(folderNames(), QStringList({"Plant.lv3", QFileInfo(planted).fileName()}));
        EXPECT_TRUE(outcome.reopened);
        ASSERT_TRUE(db && db->isOpen());
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Kept").toInt(), 300);
        ASSERT_EQ(::unlink(QFile::encodeName(planted).constData()), 0);
    }
}

// The engine opens no link, yet a database whose folder is reached through one (a linked data
// folder) is compacted as any other: the names it is given are those of the files themselves.
TEST_F(DatabaseCompact, ADatabaseInALinkedFolderIsCompactedInItsOwnFolder)
{
    fillKeptRows(*db);
    db->close();
    const QString linked = TestEnvironment::programFolder() + "/LinkedData";
    ASSERT_TRUE(QFile::link(folder, linked));
    const QString throughLink = linked + "/Plant.lv3";
    const CompactOutcome outcome = RepairAndCompact(nullptr, throughLink, {});
    EXPECT_TRUE(outcome.done) << outcome.error.toStdString();
    EXPECT_LT(outcome.finalBytes, outcome.initialBytes);
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
    EXPECT_EQ(QFileInfo(path).size(), outcome.finalBytes);
    expectOnlyTheDatabase();
    ASSERT_TRUE(reopen());
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Kept").toInt(), 300);
}

// The copy took the database's name, but the disk did not confirm the folder: the run is done,
// and its report says that the new file is in place, with the reason the flush gave.
TEST_F(DatabaseCompact, AFolderTheDiskDoesNotTakeIsToldAfterTheCopyTookTheName)
{
    fillKeptRows(*db);
    CompactOutcome outcome;
    {
        FailingFolderFlush disk;
        outcome = RepairAndCompact(db.get(), path, [this] { return reopen(); });
    }
    EXPECT_TRUE(outcome.done) << outcome.error.toStdString();
    EXPECT_EQ(outcome.notFlushed, FailingFolderFlush::reason(folder));
    EXPECT_LT(outcome.finalBytes, outcome.initialBytes);
    EXPECT_EQ(outcome.finalBytes, QFileInfo(path).size());
    EXPECT_EQ(CompactReport(outcome),
              "Repair and compact successfully done!\r\n\r\nInitial database file size: "
                  + FileSizeText(outcome.initialBytes) + "\r\nFinal database file size: "
                  + FileSizeText(outcome.finalBytes)
                  + "\r\nThe new file is in place, but the change may not survive a power "
                    "failure: "
                  + FailingFolderFlush::reason(folder));
    expectOnlyTheDatabase();
    EXPECT_TRUE(outcome.reopened);
    ASSERT_TRUE(db && db->isOpen());
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Kept").toInt(), 300);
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
    EXPECT_TRUE(CompactReport(outcome).startsWith("Repair unsuccessful!\rError number: 5\r"));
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
    expectOnlyTheDatabase();
}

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
    // The engine's number of the failure: a full disk (13) or a write that failed (10, with its
    // detail in the upper bits).
    const QRegularExpressionMatch number =
        QRegularExpression("^Compact unsuccessful!\rError number: (\\d+)\r(.+)$",
                           QRegularExpression::DotMatchesEverythingOption)
            .match(CompactReport(outcome));
    ASSERT_TRUE(number.hasMatch()) << CompactReport(outcome).toStdString();
    EXPECT_TRUE(QList<int>({10, 13}).contains(number.captured(1).toInt() & 0xFF))
        << number.captured(1).toStdString();
    EXPECT_EQ(number.captured(2), outcome.error);
    EXPECT_TRUE(outcome.reopened);
    EXPECT_TRUE(bytes() == before) << "the database file changed";
    expectOnlyTheDatabase();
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
    expectOnlyTheDatabase();
    EXPECT_TRUE(outcome.error.contains("malformed")) << outcome.error.toStdString();
    EXPECT_TRUE(CompactReport(outcome).startsWith("Compact unsuccessful!\rError number: 11"))
        << CompactReport(outcome).toStdString();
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
    EXPECT_EQ(CompactReport(outcome), "Repair unsuccessful!\rError number: 26\r" + outcome.error);
}

TEST(CompactSizes, SizesInMegabytesWithOneDecimalAndGroupedThousands)
{
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};
    EXPECT_EQ(FileSizeText(10LL * 1024 * 1024), QStringLiteral("10.0 Mb"));
    EXPECT_EQ(FileSizeText(1024LL * 1024 * 1024), QStringLiteral("1,024.0 Mb"));
    EXPECT_EQ(FileSizeText(1024 * 1024 * 3 / 10), QStringLiteral("0.3 Mb"));
}

// The working file is made empty beside the database, under a name of six random characters,
// with the database's permissions; two runs never share a name.
TEST_F(DatabaseCompact, TheWorkingFileIsMadeBesideTheDatabaseUnderAnUnforeseeableName)
{
    db->close();
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner
                                                | QFile::ReadGroup));
    const CompactWorkingFile first(path);
    const CompactWorkingFile second(path);
    ASSERT_TRUE(first.isMade()) << first.error().toStdString();
    ASSERT_TRUE(second.isMade()) << second.error().toStdString();
    const QRegularExpression shape("^" + QRegularExpression::escape(path)
                                   + "\\.compact\\.[A-Za-z0-9]{6}$");
    EXPECT_TRUE(shape.match(first.path()).hasMatch()) << first.path().toStdString();
    EXPECT_NE(first.path(), second.path());
    EXPECT_EQ(QFileInfo(first.path()).size(), 0);
    EXPECT_EQ(QFileInfo(first.path()).permissions() & 0x0777, QFileInfo(path).permissions() & 0x0777);
    EXPECT_TRUE(first.isStillOurs());
}

// The name is checked for the file made here before it takes the database's name: a link or
// another file put in its place is not ours and stays, and what a link points to is never removed.
TEST_F(DatabaseCompact, AWorkingFileSwappedForAnotherIsNoLongerOurs)
{
    db->close();
    const QString precious = folder + "/precious.txt";
    const QString other = folder + "/other.lv3";
    const struct {
        const char *what;
        std::function<void(const QString &working)> swap;
    } cases[] = {
        {"left alone", [](const QString &) {}},
        {"a link put in its place",
         [&](const QString &working) {
             const QString link = folder + "/link";
             ASSERT_TRUE(QFile::link(precious, link));
             ASSERT_EQ(::rename(QFile::encodeName(link).constData(),
                                QFile::encodeName(working).constData()),
                       0);
         }},
        {"another file put in its place",
         [&](const QString &working) {
             ASSERT_TRUE(FileBytes::write(other, ""));
             ASSERT_EQ(::rename(QFile::encodeName(other).constData(),
                                QFile::encodeName(working).constData()),
                       0);
         }},
        {"removed", [](const QString &working) { ASSERT_TRUE(QFile::remove(working)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(FileBytes::write(precious, "kept"));
        const bool planted = std::string(c.what).find("put in its place") != std::string::npos;
        QString name;
        {
            CompactWorkingFile working(path);
            ASSERT_TRUE(working.isMade());
            name = QFileInfo(working.path()).fileName();
            ASSERT_TRUE(FileBytes::write(working.path() + "-journal", "journal"));
            c.swap(working.path());
            EXPECT_EQ(working.isStillOurs(), std::string(c.what) == "left alone");
        }
        EXPECT_EQ(FileBytes::read(precious), QByteArray("kept"));
        // What another put at the name is not the run's to remove; its journal is.
        QStringList expected{"Plant.lv3", "precious.txt"};
        if (planted)
            expected.insert(1, name);
        EXPECT_EQ(folderNames(), expected);
        ::unlink(QFile::encodeName(folder + "/" + name).constData());
    }
}

// What runs stopped by a kill left beside the database goes at the next run: working files and
// their journals by the shape of their names, never another file, a link, a working file of
// another database or one another program still has open.
TEST_F(DatabaseCompact, TheNextRunRemovesWhatKilledRunsLeftAndNothingElse)
{
    db->close();
    const QString precious = TestEnvironment::programFolder() + "/precious.txt";
    ASSERT_TRUE(FileBytes::write(precious, "kept"));
    const struct {
        const char *name;
        bool link;
        bool removed;
    } cases[] = {
        {"Plant.lv3.compact.Ab12Cd", false, true},
        {"Plant.lv3.compact.Ab12Cd-journal", false, true},
        {"Plant.lv3.compact.zz0099-wal", false, true},
        {"Plant.lv3.compact.Zz99Yy", true, false},
        {"Plant.lv3.compact.tmp", false, false},
        {"Plant.lv3.compact.Ab12Cd.bak", false, false},
        {"Plant.lv3.compact.Ab1-Cd", false, false},
        {"Other.lv3.compact.Ab12Cd", false, false},
        {"plant.lv3.compact.Ab12Cd", false, false},
    };
    for (const auto &c : cases) {
        const QString at = folder + "/" + c.name;
        ASSERT_TRUE(c.link ? QFile::link(precious, at) : FileBytes::write(at, "left"));
    }
    const QString held = folder + "/Plant.lv3.compact.Held00";
    ASSERT_TRUE(FileBytes::write(held, ""));
    QProcess holder;
    holder.setStandardInputFile(held);
    holder.start("sleep", {"30"});
    ASSERT_TRUE(holder.waitForStarted());

    CompactWorkingFile::removeLeftovers(path);
    holder.kill();
    holder.waitForFinished();
    for (const auto &c : cases)
        EXPECT_EQ(QFileInfo(folder + "/" + c.name).exists() || QFileInfo(folder + "/" + c.name).isSymLink(),
                  !c.removed)
            << c.name;
    EXPECT_TRUE(QFileInfo::exists(held));
    EXPECT_EQ(FileBytes::read(precious), QByteArray("kept"));
}

// A kill at any step of a run leaves the database as it was (the copy takes its name in one
// step); the next run clears what the killed one left and compacts.
TEST_F(DatabaseCompact, AfterAKillAtAnyStepTheDatabaseIsWholeAndTheNextRunClearsUp)
{
    fillKeptRows(*db);
    db->close();
    const QByteArray original = bytes();
    QByteArray copy;   // what VACUUM INTO makes of it
    {
        const QString probe = TestEnvironment::programFolder() + "/probe.lv3";
        QString error;
        auto source = SqlConnection::openSqlite(path, &error);
        ASSERT_TRUE(source && source->exec("VACUUM INTO ?", {probe}));
        copy = FileBytes::read(probe);
    }
    const struct {
        const char *step;
        QByteArray working;   // the working file as the kill left it
        bool journal;
    } cases[] = {
        {"working file made", QByteArray(), false},
        {"copy half written", copy.left(copy.size() / 2), true},
        {"copy whole, not yet renamed", copy, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_TRUE(FileBytes::write(path, original));
        const QString working = path + ".compact.k1LL3d";
        ASSERT_TRUE(FileBytes::write(working, c.working));
        if (c.journal) {
            ASSERT_TRUE(FileBytes::write(working + "-journal", QByteArray(512, '\0')));
        }
        QString error;
        auto killed = SqlConnection::openSqlite(path, &error);
        ASSERT_TRUE(killed) << error.toStdString();
        EXPECT_EQ(killed->scalar("SELECT COUNT(*) FROM Kept").toInt(), 300);
        killed.reset();
        EXPECT_TRUE(bytes() == original);

        const CompactOutcome outcome = RepairAndCompact(nullptr, path, {});
        EXPECT_TRUE(outcome.done) << outcome.error.toStdString();
        expectOnlyTheDatabase();
        ASSERT_TRUE(reopen());
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Kept").toInt(), 300);
        db->close();
    }
}

// Killed for real at moments spread over a whole run: the database is always a whole file with
// every row, and the run after the kill leaves nothing beside it.
TEST_F(DatabaseCompact, KilledAtMomentsSpreadOverARunTheDatabaseStaysWhole)
{
    fillKeptRows(*db);
    db->close();
    const QByteArray original = bytes();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(RepairAndCompact(nullptr, path, {}).done);
    const qint64 runNanoseconds = clock.nsecsElapsed();
    constexpr int Kills = 16;
    for (int k = 0; k < Kills; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(FileBytes::write(path, original));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child is killed somewhere in the run: its outcome is never looked at.
            std::ignore = RepairAndCompact(nullptr, path, {});
            ::_exit(0);
        }
        const qint64 delay = runNanoseconds * 5 / 4 * k / (Kills - 1);
        const timespec pause{time_t(delay / 1000000000), long(delay % 1000000000)};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        {
            QString error;
            auto killed = SqlConnection::openSqlite(path, &error);
            ASSERT_TRUE(killed) << error.toStdString();
            EXPECT_EQ(killed->scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
            EXPECT_EQ(killed->scalar("SELECT COUNT(*) FROM Kept").toInt(), 300);
        }
        const CompactOutcome next = RepairAndCompact(nullptr, path, {});
        EXPECT_TRUE(next.done) << next.error.toStdString();
        expectOnlyTheDatabase();
    }
}
