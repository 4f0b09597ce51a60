#include "database/admin/database_compact.h"

#include "database/admin/compact_working_file.h"
#include "platform/sql/database_file.h"
#include "platform/sql/sql_connection.h"
#include "platform/system/durable_rename.h"
#include "platform/system/open_file_holders.h"
#include "platform/vb/vbformat.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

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

// Whether the compacted copy is whole: it opens as a database, holds every object of the
// schema, and is exactly as long as its own pages say (a copy cut short by a full disk is not).
bool copyIsWhole(const QString &copyPath, int expectedObjects, CompactOutcome &outcome)
{
    const std::unique_ptr<SqlConnection> copy = openForRun(copyPath, outcome);
    if (!copy)
        return false;
    const int objects = schemaObjects(*copy, outcome);
    if (objects < 0)
        return false;
    if (objects != expectedObjects)
        return fail(outcome, EngineCorrupt,
                    QStringLiteral("The compacted copy holds %1 of the %2 tables and indexes.")
                        .arg(objects)
                        .arg(expectedObjects));
    const qint64 pages = copy->scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 pageSize = copy->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    if (pages <= 0 || pages * pageSize != QFileInfo(copyPath).size())
        return fail(outcome, EngineCorrupt, QStringLiteral("The compacted copy is incomplete."));
    return true;
}

// The working file was swapped for a link or another file while the engine wrote it: what is
// there now is not the copy, and the database keeps its name.
bool workingFileReplaced(const CompactWorkingFile &working, CompactOutcome &outcome)
{
    return fail(outcome, EngineCantOpen,
                QStringLiteral("The working file %1 was replaced by another file; the database "
                               "is left as it was.")
                    .arg(QDir::toNativeSeparators(working.path())));
}

// The repair and compaction with the database closed; false with the outcome's error on
// failure. SQLite's repair is the rebuild itself: VACUUM INTO reads every row of every table and
// builds every index anew, and a damaged table stops it with an error before anything is
// replaced. (A whole integrity check of the file and of its copy would take four times the
// compaction.) The copy goes into an empty file made here, the one kind of existing file VACUUM
// INTO writes into, and only that file, checked by its identity, takes the database's name.
bool repairAndCompactFile(const QString &path, CompactOutcome &outcome)
{
    int objects = 0;
    std::optional<CompactWorkingFile> working;   // outlives the database's connection
    {
        const std::unique_ptr<SqlConnection> db = openForRun(path, outcome);
        if (!db)
            return false;
        objects = schemaObjects(*db, outcome);
        if (objects < 0)
            return false;
        outcome.compactStage = true;
        working.emplace(path);
        if (!working->isMade())
            return fail(outcome, EngineCantOpen, working->error());
        if (!db->exec(QStringLiteral("VACUUM INTO ?"), {working->path()}))
            return fail(outcome, engineNumber(*db, EngineIoError), db->lastError());
    }
    if (!working->isStillOurs())
        return workingFileReplaced(*working, outcome);
    if (!copyIsWhole(working->path(), objects, outcome))
        return false;
    // VACUUM INTO leaves its copy in the cache; it reaches the disk before it takes the name.
    if (!working->isStillOurs())
        return workingFileReplaced(*working, outcome);
    QString error;
    if (!Platform::DurableRename(working->path(), path, &error))
        return fail(outcome, EngineIoError, error);
    working->renamed();
    return true;
}

} // namespace

CompactOutcome RepairAndCompact(Connection *connection, const QString &path,
                                const std::function<bool()> &reopen)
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
        connection->execDirect(QStringLiteral("ROLLBACK"));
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
        outcome.done = repairAndCompactFile(path, outcome);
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

QString CompactReport(const CompactOutcome &outcome)
{
    if (outcome.done)
        return QStringLiteral("Repair and compact successfully done!\r\n\r\nInitial database "
                              "file size: ")
               + FileSizeText(outcome.initialBytes)
               + QStringLiteral("\r\nFinal database file size: ")
               + FileSizeText(outcome.finalBytes);
    return (outcome.compactStage ? QStringLiteral("Compact unsuccessful!")
                                 : QStringLiteral("Repair unsuccessful!"))
           + QStringLiteral("\rError number: ") + QString::number(outcome.errorNumber)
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
