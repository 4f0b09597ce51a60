// An import of a transfer file killed at random moments, then run again: every record ends up in
// the database exactly once and the file ends empty, wherever the kill fell (between records,
// inside a record's statements or in the middle of the commit of both files), and SQLite's record
// of a commit of both files is not left behind.
#include "instrument/transfer_file_attach.h"
#include "platform/sql/sql_connection.h"
#include "support/file_lock_holder.h"
#include "transfer_import_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <chrono>
#include <functional>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct Planned {
    QString key;
    qint32 target;
    QString text;      // the note the record leaves in its machine's notes, unique in the test
    qint32 machine;
    qint32 direction;  // 0 for a note
    double date;
};

class TransferImportKillRun : public TransferImportFixture {
protected:
    static constexpr int Records = 8;

    // A transfer file of notes and measurements of the round, each with a text of its own.
    QList<Planned> plan(int round, const QString &path)
    {
        QList<Planned> planned;
        QList<TransferFile::Row> rows;
        const qint32 directions[] = {pumpH, pumpV, fanH};
        for (int i = 0; i < Records; ++i) {
            const double date = 46000 + round + (i + 1) / 100.0;
            const QString text = QStringLiteral("round %1 record %2").arg(round).arg(i);
            if (i % 3 == 2) {
                rows << note(i, date, text);
                planned << Planned{QStringLiteral("B%1").arg(i), i % 2 ? pump : fan, text,
                                   i % 2 ? pump : fan, 0, date};
            } else {
                const qint32 direction = directions[i % 3];
                rows << measurement(i, date, 2, text);
                planned << Planned{QStringLiteral("K%1").arg(i), direction, text,
                                   direction == fanH ? fan : pump, direction, date};
            }
        }
        EXPECT_TRUE(TransferFile::Write(path, rows));
        return planned;
    }

    // Files every record still in the file on a connection of its own.
    static bool importRest(const QString &database, const QString &path, const QList<Planned> &planned)
    {
        const auto connection = SqlConnection::openSqlite(database, nullptr);
        const auto opened = modDatabaseDAO::OpenedTransferFile::open(path);
        if (!connection || !opened)
            return false;
        for (const auto &item : modDatabaseDAO::ReadTransferFileRecords(path).items)
            for (const Planned &p : planned)
                if (p.key == item.key
                    && TransferImport::FileRecord(*connection, *opened,
                                                  *TransferFile::ParseKey(item.key),
                                                  {p.direction != 0, p.target}, OpenedAt)
                               .outcome
                           != Outcome::Filed)
                    return false;
        return true;
    }

    // Runs the import in a child process and kills it after `delay`; a negative delay lets it
    // end by itself. The child's exit status, or -1 when it was killed.
    static int importKilledAfter(const QString &database, const QString &path,
                                 const QList<Planned> &planned, std::chrono::microseconds delay)
    {
        const pid_t child = fork();
        if (child == 0)
            _exit(importRest(database, path, planned) ? 0 : 3);
        if (delay.count() >= 0) {
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs the import in a child process and kills it once `due` holds (polled, for at most
    // 20 s); false when it never did.
    static bool importKilledWhen(const QString &database, const QString &path,
                                 const QList<Planned> &planned, const std::function<bool()> &due)
    {
        const pid_t child = fork();
        if (child == 0)
            _exit(importRest(database, path, planned) ? 0 : 3);
        QElapsedTimer waited;
        waited.start();
        bool came = due();
        while (!came && waited.elapsed() < 20000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            came = due();
        }
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        return came;
    }

    // What the runs left beside the database: SQLite's records of commits of several files. (A
    // journal a kill cut off before its header was written is SQLite's, never played back and
    // reused by the file's next write.)
    QStringList leftovers() const
    {
        const QFileInfo database(db->connectionText());
        return database.dir().entryList({database.fileName() + QStringLiteral("-mj*")},
                                        QDir::Files | QDir::Hidden | QDir::System);
    }

    // Rounds of a transfer file of their own, each imported in a child process killed at a
    // random moment within the time a whole import takes here, then handed to `afterKill`.
    void killedRounds(int rounds,
                      const std::function<void(const QString &path, const QList<Planned> &planned)> &afterKill)
    {
        const QString database = db->connectionText();
        const QString first = dir.filePath(QStringLiteral("round0.tr3"));
        const QList<Planned> warmUp = plan(0, first);
        QElapsedTimer clock;
        clock.start();
        ASSERT_EQ(importKilledAfter(database, first, warmUp, std::chrono::microseconds(-1)), 0);
        const auto whole = std::chrono::microseconds(clock.nsecsElapsed() / 1000);

        const unsigned seed = std::random_device{}();
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        std::uniform_int_distribution<qint64> when(0, qint64(whole.count() * 1.1));
        for (int round = 1; round <= rounds; ++round) {
            SCOPED_TRACE(round);
            const QString path = dir.filePath(QStringLiteral("round%1.tr3").arg(round));
            const QList<Planned> planned = plan(round, path);
            importKilledAfter(database, path, planned, std::chrono::microseconds(when(random)));
            afterKill(path, planned);
        }
    }

    // How many times the record's text stands in its machine's notes, and how many Data rows
    // it has.
    std::pair<int, int> copiesOf(const Planned &p)
    {
        const int inNotes = int(notes(p.machine).count(p.text));
        const int rows = p.direction == 0
                             ? 0
                             : db->scalar(QStringLiteral("SELECT COUNT(*) FROM Data WHERE "
                                                         "DirectionID = ? AND MeasDate = ?"),
                                          {p.direction, p.date})
                                   .toInt();
        return {inNotes, rows};
    }
};

TEST_F(TransferImportKillRun, AKilledImportLosesAndDoublesNothing)
{
    int cutMidway = 0;
    killedRounds(30, [&](const QString &path, const QList<Planned> &planned) {
        const int left = int(modDatabaseDAO::ReadTransferFileRecords(path).items.size());
        cutMidway += left > 0 && left < Records;

        ASSERT_TRUE(importRest(db->connectionText(), path, planned));
        EXPECT_EQ(keys(path), QString());
        for (const Planned &p : planned) {
            const auto [inNotes, rows] = copiesOf(p);
            EXPECT_EQ(inNotes, 1) << p.key.toStdString();
            EXPECT_EQ(rows, p.direction == 0 ? 0 : 1) << p.key.toStdString();
        }
        EXPECT_EQ(leftovers(), QStringList());
    });
    // The kills fell inside the imports, not all before or after them.
    EXPECT_GT(cutMidway, 0);
}

// A measurement database that another program switched to a write-ahead log commits apart from
// the transfer file: each record is committed to the database first and removed from the file
// after, as the import window says. A kill then never loses a record; one it cut off between
// the two stays in both, and filing it again stores it once: its measurement row is replaced and
// its note text, which the day's note holds already, is not appended again.
TEST_F(TransferImportKillRun, AKilledImportIntoAWriteAheadLogLosesAndDoublesNothing)
{
    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA journal_mode = WAL")));
    ASSERT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(TransferImport::FilesInOneTransaction(*db), false);
    killedRounds(20, [&](const QString &path, const QList<Planned> &planned) {
        const QStringList listed = keys(path).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const Planned &p : planned) {
            const bool stored = copiesOf(p).first > 0;
            EXPECT_TRUE(stored || listed.contains(p.key)) << p.key.toStdString() << " is lost";
        }

        ASSERT_TRUE(importRest(db->connectionText(), path, planned));
        EXPECT_EQ(keys(path), QString());
        for (const Planned &p : planned) {
            const auto [inNotes, rows] = copiesOf(p);
            EXPECT_EQ(inNotes, 1) << p.key.toStdString();
            EXPECT_EQ(rows, p.direction == 0 ? 0 : 1) << p.key.toStdString();
        }
        EXPECT_EQ(leftovers(), QStringList());
    });
}

// A kill between the two commits, every time: another program writing the transfer file keeps
// the import waiting to remove the record it has committed to the database, and the import is
// killed there. Filed again, each record is in the database once: a measurement in its one row,
// and every note text once in the day's note.
TEST_F(TransferImportKillRun, ARecordKilledBetweenItsTwoCommitsIsStoredOnceWhenFiledAgain)
{
    ASSERT_TRUE(db->execDirect(QStringLiteral("PRAGMA journal_mode = WAL")));
    const QString path = write({note(1, 46000.5, QStringLiteral("belt replaced\nbearing warm")),
                                measurement(2, 46000.25, 2, QStringLiteral("loud"))});
    const QList<Planned> planned{
        {QStringLiteral("B1"), pump, QStringLiteral("belt replaced\nbearing warm"), pump, 0, 46000.5},
        {QStringLiteral("K2"), pumpH, QStringLiteral("loud"), pump, pumpH, 46000.25}};
    for (const Planned &p : planned) {
        SCOPED_TRACE(p.key.toStdString());
        FileLockHolder writer;
        ASSERT_EQ(writer.reserveDatabase(path), QString());
        ASSERT_TRUE(importKilledWhen(db->connectionText(), path, {p},
                                     [&] { return copiesOf(p).first > 0; }))
            << "the record never reached the database";
        ASSERT_TRUE(writer.release());
        ASSERT_TRUE(keys(path).contains(p.key)) << "the kill came after the removal";

        ASSERT_TRUE(importRest(db->connectionText(), path, {p}));
        EXPECT_FALSE(keys(path).contains(p.key));
        const auto [inNotes, rows] = copiesOf(p);
        EXPECT_EQ(inNotes, 1);
        EXPECT_EQ(rows, p.direction == 0 ? 0 : 1);
    }
    EXPECT_EQ(notes(pump), QStringLiteral("46000:belt replaced\nbearing warm\nloud"));
}

} // namespace
