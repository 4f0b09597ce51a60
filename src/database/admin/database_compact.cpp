#include "database/admin/database_compact.h"

#include "database/admin/compact_copy.h"
#include "database/admin/compact_working_file.h"
#include "platform/sql/database_file.h"
#include "platform/sql/sql_connection.h"
#include "platform/system/durable_rename.h"
#include "platform/system/open_file_holders.h"
#include "platform/vb/vbformat.h"
#include "shared/translation.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <tuple>

namespace modMaintenance {

namespace {

// The numbers of the failures the run finds itself, taken from the engine's own result codes, so
// that every report numbers its failure the same way.
constexpr int EngineBusy = 5;            // another program holds the database
constexpr int EngineIoError = 10;        // a file could not be flushed or renamed
constexpr int EngineCorrupt = 11;        // the compacted copy is not whole
constexpr int EngineCantOpen = 14;       // a file could not be opened or made
constexpr int EngineNotADatabase = 26;   // the file holds no database

bool fail(CompactOutcome &outcome, int number, const QString &error)
{
    outcome.errorNumber = number;
    outcome.error = error;
    return false;
}

// The engine's number of the connection's last failure, or `fallback` when it gave none.
int engineNumber(const SqlConnection &db, int fallback)
{
    return db.lastErrorNumber() != 0 ? db.lastErrorNumber() : fallback;
}

// Opens a database file for the run, or fails the outcome with the reason.
std::unique_ptr<SqlConnection> openForRun(const QString &path, CompactOutcome &outcome)
{
    QString error;
    std::unique_ptr<SqlConnection> db = SqlConnection::openSqlite(path, &error);
    if (!db) {
        const DatabaseFileKind kind = databaseFileKind(path);
        fail(outcome,
             kind == DatabaseFileKind::Other || kind == DatabaseFileKind::Jet ? EngineNotADatabase
                                                                             : EngineCantOpen,
             error);
    }
    return db;
}

// The number of objects (tables, indexes) in a database's schema, or -1 with the outcome failed
// when the file cannot be read as a database.
int schemaObjects(SqlConnection &db, CompactOutcome &outcome)
{
    const QVariant count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    if (!count.isValid()) {
        fail(outcome, engineNumber(db, EngineCorrupt), db.lastError());
        return -1;
    }
    return count.toInt();
}

// The working file was swapped for a link or another file: what is there now is not the copy,
// and the database keeps its name.
[[nodiscard]] bool workingFileReplaced(const CompactWorkingFile &working, CompactOutcome &outcome)
{
    return fail(outcome, EngineCantOpen,
                QStringLiteral("The working file %1 was replaced by another file; the database "
                               "is left as it was.")
                    .arg(QDir::toNativeSeparators(working.path())));
}

// Whether the compacted copy is whole: it opens as a database, holds every object of the
// schema, and the file made here is exactly as long as its own pages say (a copy cut short by a
// full disk is not).
[[nodiscard]] bool copyIsWhole(const CompactWorkingFile &working, int expectedObjects,
                               CompactOutcome &outcome)
{
    const CopyReading copy = ReadCopy(working.path());
    if (!copy.facts) {
        if (!working.isStillOurs())
            return workingFileReplaced(working, outcome);
        return fail(outcome, copy.failure.number, copy.failure.text);
    }
    if (copy.facts->objects != expectedObjects)
        return fail(outcome, EngineCorrupt,
                    QStringLiteral("The compacted copy holds %1 of the %2 tables and indexes.")
                        .arg(copy.facts->objects)
                        .arg(expectedObjects));
    if (copy.facts->pages <= 0 || copy.facts->pages * copy.facts->pageSize != working.size())
        return fail(outcome, EngineCorrupt, QStringLiteral("The compacted copy is incomplete."));
    return true;
}

// The folder of `path` under its own name, with no link in it: the one spelling of the working
// file's name that the engine opens, since it refuses links.
QString unlinkedFolderOf(const QString &path)
{
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QFileInfo(path).absolutePath() : folder;
}

// The repair and compaction with the database closed; false with the outcome's error on
// failure. SQLite's repair is the rebuild itself: VACUUM INTO reads every row of every table and
// builds every index anew, and a damaged table stops it with an error before anything is
// replaced. (A whole integrity check of the file and of its copy would take four times the
// compaction.) The copy goes into an empty file made here, the one kind of existing file VACUUM
// INTO writes into, through a connection that refuses links, and only that file, checked by its
// identity, takes the database's name. `beforeCopy` is told the working file's name between its
// making and the engine's open of it.
bool repairAndCompactFile(const QString &path, CompactOutcome &outcome,
                          const std::function<void(const QString &)> &beforeCopy)
{
    int objects = 0;
    // The database as the engine opens it: its own file, whatever links lead to it.
    const QString source = QFileInfo(path).canonicalFilePath();
    if (source.isEmpty())
        return fail(outcome, EngineCantOpen,
                    QStringLiteral("The database file %1 does not exist.").arg(path));
    std::optional<CompactWorkingFile> working;   // outlives the database's connection
    {
        const std::unique_ptr<SqlConnection> db = openForRun(path, outcome);
        if (!db)
            return false;
        objects = schemaObjects(*db, outcome);
        if (objects < 0)
            return false;
    }
    outcome.compactStage = true;
    working.emplace(unlinkedFolderOf(path) + QLatin1Char('/') + QFileInfo(path).fileName());
    if (!working->isMade())
        return fail(outcome, EngineCantOpen, working->error());
    if (beforeCopy)
        beforeCopy(working->path());
    if (const std::optional<EngineFailure> failure = CopyRebuilt(source, working->path())) {
        if (!working->isStillOurs())
            return workingFileReplaced(*working, outcome);
        return fail(outcome, failure->number, failure->text);
    }
    if (!working->isStillOurs())
        return workingFileReplaced(*working, outcome);
    if (!copyIsWhole(*working, objects, outcome))
        return false;
    // VACUUM INTO leaves its copy in the cache; it reaches the disk before it takes the name.
    if (!working->isStillOurs())
        return workingFileReplaced(*working, outcome);
    QString error;
    switch (Platform::DurableReplace(working->path(), path, &error)) {
    case Platform::Replacement::NotReplaced:
        return fail(outcome, EngineIoError, error);
    case Platform::Replacement::NotFlushed:
        // The copy took the name: the run is done, though the disk did not confirm it.
        outcome.notFlushed = error;
        break;
    case Platform::Replacement::Replaced:
        break;
    }
    working->renamed();
    return true;
}

} // namespace

CompactOutcome RepairAndCompact(Connection *connection, const QString &path,
                                const std::function<bool()> &reopen,
                                const std::function<void(const QString &)> &beforeCopy)
{
    CompactOutcome outcome;
    if (connection && connection->isOpen()) {
        // Another program that holds the database would keep this one from opening it again
        // after the compaction: the run is refused while the database is still open here.
        if (!connection->execDirect(QStringLiteral("BEGIN IMMEDIATE"))) {
            fail(outcome, EngineBusy,
                 QStringLiteral("The database is in use by another program: ")
                     + connection->lastError());
            outcome.reopened = true;
            return outcome;
        }
        // Nothing was written in the probe, and the connection is closed before the file is
        // copied: a roll-back the engine refuses leaves nothing behind.
        std::ignore = connection->execDirect(QStringLiteral("ROLLBACK"));
    }
    // A program that only reads the database holds no lock between its reads, yet it keeps the
    // file open: after the rename it would go on with the old file, and what it then wrote would
    // be lost. The file is replaced only while no other program has it open.
    const QList<qint64> holders = Platform::OtherProcessesHolding(path);
    if (!holders.isEmpty()) {
        QStringList ids;
        for (const qint64 pid : holders)
            ids << QString::number(pid);
        fail(outcome, EngineBusy,
             QStringLiteral("The database is in use by another program (process %1).")
                 .arg(ids.join(QStringLiteral(", "))));
        outcome.reopened = connection && connection->isOpen();
        return outcome;
    }
    if (connection && connection->isOpen())
        connection->close();
    outcome.initialBytes = QFileInfo(path).size();
    if (!QFileInfo(path).isFile()) {
        fail(outcome, EngineCantOpen,
             QStringLiteral("The database file %1 does not exist.").arg(path));
    } else {
        // What a run stopped by a kill left beside the database goes first.
        CompactWorkingFile::removeLeftovers(path);
        outcome.done = repairAndCompactFile(path, outcome, beforeCopy);
    }
    outcome.finalBytes = QFileInfo(path).size();
    outcome.reopened = reopen ? reopen() : false;
    return outcome;
}

QString FileSizeText(qint64 bytes)
{
    const float megabytes = float(double(bytes) / 1024.0 / 1024.0);
    return VB::format(double(megabytes), QStringLiteral("#,##0.0")) + QStringLiteral(" Mb");
}

QString CompactFailureText(const CompactOutcome &outcome)
{
    return outcome.compactStage ? QStringLiteral("Compact unsuccessful!")
                                : QStringLiteral("Repair unsuccessful!");
}

QString CompactReport(const CompactOutcome &outcome)
{
    if (outcome.done)
        return QStringLiteral("Repair and compact successfully done!\r\n\r\nInitial database "
                              "file size: ")
               + FileSizeText(outcome.initialBytes)
               + QStringLiteral("\r\nFinal database file size: ")
               + FileSizeText(outcome.finalBytes)
               + (outcome.notFlushed.isEmpty()
                      ? QString()
                      : QStringLiteral("\r\n")
                            + ModShare::TranslateMessage(
                                QStringLiteral("The new file is in place, but the change may "
                                               "not survive a power failure"),
                                10110)
                            + QStringLiteral(": ") + outcome.notFlushed);
    return CompactFailureText(outcome) + QStringLiteral("\rError number: ") + QString::number(outcome.errorNumber)
           + QStringLiteral("\r") + outcome.error;
}

} // namespace modMaintenance

namespace modDatabase {

bool UpdateStatistics(Connection &connection)
{
    if (!connection.isSqlServer())
        return false;
    // The server's count of affected rows decides: 0 says nothing was updated, while a negative
    // count, which the server gives when it does not count rows, is success.
    return connection.execDirect(QStringLiteral("EXEC sp_updatestats"))
           && connection.lastRowsAffected() != 0;
}

} // namespace modDatabase
