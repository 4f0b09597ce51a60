#include "database/admin/database_compact.h"

#include "platform/sql/sql_connection.h"
#include "platform/system/durable_rename.h"
#include "platform/system/open_file_holders.h"
#include "platform/vb/vbformat.h"

#include <QFile>
#include <QFileInfo>

namespace modMaintenance {

namespace {

// The number of objects (tables, indexes) in a database's schema, or -1 with the reason in
// `error` when the file cannot be read as a database.
int schemaObjects(Connection &db, QString &error)
{
    const QVariant count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    if (!count.isValid()) {
        error = db.lastError();
        return -1;
    }
    return count.toInt();
}

// Whether the compacted copy is whole: it opens as a database, holds every object of the
// schema, and is exactly as long as its own pages say (a copy cut short by a full disk is not).
QString copyProblem(const QString &copyPath, int expectedObjects)
{
    QString error;
    const std::unique_ptr<SqlConnection> copy = SqlConnection::openSqlite(copyPath, &error);
    if (!copy)
        return error;
    const int objects = schemaObjects(*copy, error);
    if (objects < 0)
        return error;
    if (objects != expectedObjects)
        return QStringLiteral("The compacted copy holds %1 of the %2 tables and indexes.")
            .arg(objects)
            .arg(expectedObjects);
    const qint64 pages = copy->scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 pageSize = copy->scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    if (pages <= 0 || pages * pageSize != QFileInfo(copyPath).size())
        return QStringLiteral("The compacted copy is incomplete.");
    return {};
}

// The repair and compaction with the database closed; false with outcome.error on failure.
// SQLite's repair is the rebuild itself: VACUUM INTO reads every row of every table and builds
// every index anew, and a damaged table stops it with an error before anything is replaced.
// (A whole integrity check of the file and of its copy would take four times the compaction.)
bool repairAndCompactFile(const QString &path, CompactOutcome &outcome)
{
    const QString working = CompactWorkingFile(path);
    QString error;
    int objects = 0;
    {
        const std::unique_ptr<SqlConnection> db = SqlConnection::openSqlite(path, &error);
        if (!db) {
            outcome.error = error;
            return false;
        }
        objects = schemaObjects(*db, outcome.error);
        if (objects < 0)
            return false;
        outcome.compactStage = true;
        if (QFileInfo::exists(working) && !QFile::remove(working)) {
            outcome.error = QStringLiteral("The working file %1 cannot be replaced.").arg(working);
            return false;
        }
        if (!db->exec(QStringLiteral("VACUUM INTO ?"), {working})) {
            outcome.error = db->lastError();
            return false;
        }
    }
    outcome.error = copyProblem(working, objects);
    if (!outcome.error.isEmpty())
        return false;
    // VACUUM INTO leaves its copy in the cache; it reaches the disk before it takes the name.
    return Platform::DurableRename(working, path, &outcome.error);
}

} // namespace

QString CompactWorkingFile(const QString &path)
{
    return path + QStringLiteral(".compact.tmp");
}

CompactOutcome RepairAndCompact(Connection *connection, const QString &path,
                                const std::function<bool()> &reopen)
{
    CompactOutcome outcome;
    if (connection && connection->isOpen()) {
        // Another program that holds the database would keep this one from opening it again
        // after the compaction: the run is refused while the database is still open here.
        if (!connection->execDirect(QStringLiteral("BEGIN IMMEDIATE"))) {
            outcome.error = QStringLiteral("The database is in use by another program: ")
                            + connection->lastError();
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
        outcome.error = QStringLiteral("The database is in use by another program (process %1).")
                            .arg(ids.join(QStringLiteral(", ")));
        outcome.reopened = connection && connection->isOpen();
        return outcome;
    }
    if (connection && connection->isOpen())
        connection->close();
    outcome.initialBytes = QFileInfo(path).size();
    if (!QFileInfo(path).isFile())
        outcome.error = QStringLiteral("The database file %1 does not exist.").arg(path);
    else
        outcome.done = repairAndCompactFile(path, outcome);
    // The working file never outlives the run, whatever became of it.
    const QString working = CompactWorkingFile(path);
    if (QFileInfo(working).isFile())
        QFile::remove(working);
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
