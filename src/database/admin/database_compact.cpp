#include "database/admin/database_compact.h"

#include "platform/sql/sql_connection.h"
#include "platform/vb/vbformat.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace modMaintenance {

namespace {

// SQLite's own check of a whole file; empty when it is sound, else what is wrong.
QString integrityProblem(Connection &db)
{
    const std::optional<ResultSet> rows = db.query(QStringLiteral("PRAGMA integrity_check"));
    if (!rows)
        return db.lastError();
    if (rows->size() == 1 && rows->value(0, 0).toString() == QLatin1String("ok"))
        return {};
    QStringList problems;
    for (int r = 0; r < rows->size() && r < 5; ++r)
        problems << rows->value(r, 0).toString();
    return problems.isEmpty() ? QStringLiteral("The integrity check gave no answer.")
                              : problems.join(QLatin1Char('\n'));
}

// The repair and compaction with the database closed; false with outcome.error on failure.
bool repairAndCompactFile(const QString &path, CompactOutcome &outcome)
{
    const QString working = CompactWorkingFile(path);
    QString error;
    {
        const std::unique_ptr<SqlConnection> db = SqlConnection::openSqlite(path, &error);
        if (!db) {
            outcome.error = error;
            return false;
        }
        outcome.error = integrityProblem(*db);
        if (!outcome.error.isEmpty())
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
    {
        const std::unique_ptr<SqlConnection> copy = SqlConnection::openSqlite(working, &error);
        if (!copy) {
            outcome.error = error;
            return false;
        }
        outcome.error = integrityProblem(*copy);
        if (!outcome.error.isEmpty())
            return false;
    }
    if (std::rename(QFile::encodeName(working).constData(), QFile::encodeName(path).constData())
        != 0) {
        outcome.error = QStringLiteral("The compacted file cannot replace %1.").arg(path);
        return false;
    }
    return true;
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
        connection->close();
    }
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
    return connection.execDirect(QStringLiteral("EXEC sp_updatestats"));
}

} // namespace modDatabase
