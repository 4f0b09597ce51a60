#include "database/admin/compact_copy.h"

#include "platform/sql/sql_connection.h"

#include <QFile>
#include <sqlite3.h>

namespace modMaintenance {

namespace {

// A connection straight to the engine. QtSql cannot ask it to refuse links, which is why the
// compaction talks to it directly: with SQLITE_OPEN_NOFOLLOW the engine refuses a name with a
// link in it when it resolves the name, and opens the file itself with O_NOFOLLOW, so a link put
// in place between the two is refused as well. A database it attaches (the target of VACUUM
// INTO among them) is opened under the same flags.
class NoLinkConnection {
public:
    NoLinkConnection(const QString &path, int access)
    {
        const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                           access | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (db) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, SqlConnection::BusyTimeoutMs);
        }
        if (opened != SQLITE_OK)
            noteFailure();
    }
    ~NoLinkConnection() { sqlite3_close_v2(db); }
    NoLinkConnection(const NoLinkConnection &) = delete;
    NoLinkConnection &operator=(const NoLinkConnection &) = delete;

    bool failed() const { return failure.number != 0; }
    const EngineFailure &lastFailure() const { return failure; }

    // Runs `sql` with `text` bound to its one parameter (none when null); an integer result
    // of its first row goes into `value`.
    bool run(const char *sql, const QString *text = nullptr, qint64 *value = nullptr)
    {
        if (failed())
            return false;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return noteFailure();
        const QByteArray bound = text ? text->toUtf8() : QByteArray();
        if (text
            && sqlite3_bind_text(statement, 1, bound.constData(), int(bound.size()),
                                 SQLITE_TRANSIENT)
                   != SQLITE_OK) {
            sqlite3_finalize(statement);
            return noteFailure();
        }
        const int stepped = sqlite3_step(statement);
        if (stepped == SQLITE_ROW && value)
            *value = sqlite3_column_int64(statement, 0);
        const bool done = stepped == SQLITE_ROW || stepped == SQLITE_DONE;
        // The failure of a step is the statement's to tell; finalising gives it back.
        const int finished = sqlite3_finalize(statement);
        if (!done || finished != SQLITE_OK)
            return noteFailure();
        return true;
    }

private:
    bool noteFailure()
    {
        failure.number = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
        if (failure.number == SQLITE_OK)
            failure.number = SQLITE_ERROR;
        failure.text = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        return false;
    }

    sqlite3 *db = nullptr;
    EngineFailure failure;
};

} // namespace

std::optional<EngineFailure> CopyRebuilt(const QString &database, const QString &copy)
{
    NoLinkConnection source(database, SQLITE_OPEN_READWRITE);
    if (!source.run("VACUUM INTO ?", &copy))
        return source.lastFailure();
    return std::nullopt;
}

CopyReading ReadCopy(const QString &copy)
{
    CopyReading reading;
    NoLinkConnection db(copy, SQLITE_OPEN_READONLY);
    CopyFacts facts;
    if (db.run("SELECT COUNT(*) FROM sqlite_master", nullptr, &facts.objects)
        && db.run("PRAGMA page_count", nullptr, &facts.pages)
        && db.run("PRAGMA page_size", nullptr, &facts.pageSize))
        reading.facts = facts;
    else
        reading.failure = db.lastFailure();
    return reading;
}

} // namespace modMaintenance
