/*
 * Wraps sqlite3 connections and prepared statements so that a failed open, prepare, step or exec
 * prints the SQL or path with sqlite3's message and exits the process with status 2, and callers
 * never see an error code. The destructors finalize statements and close connections.
 */
#include "raw_sqlite.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A benchmark whose database work fails measures nothing worth keeping.
[[noreturn]] void fail(sqlite3 *db, const char *what)
{
    std::fprintf(stderr, "sqlite3: %s: %s\n", what, db ? sqlite3_errmsg(db) : "no database");
    std::exit(2);
}

} // namespace

RawStatement::RawStatement(sqlite3 *db, const char *sql) : m_db(db)
{
    // A length of -1 makes sqlite3 read the SQL up to its terminating NUL.
    if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
        fail(db, sql);
}

RawStatement::~RawStatement() { sqlite3_finalize(m_statement); }

RawStatement &RawStatement::bind(int position, int value)
{
    sqlite3_bind_int(m_statement, position, value);
    return *this;
}

RawStatement &RawStatement::bind(int position, double value)
{
    sqlite3_bind_double(m_statement, position, value);
    return *this;
}

RawStatement &RawStatement::bind(int position, const std::string &value)
{
    // SQLITE_TRANSIENT makes sqlite3 copy the text, so the string may go away before the step.
    sqlite3_bind_text(m_statement, position, value.c_str(), int(value.size()), SQLITE_TRANSIENT);
    return *this;
}

RawStatement &RawStatement::bind(int position, const sqlite3_value *value)
{
    sqlite3_bind_value(m_statement, position, value);
    return *this;
}

RawStatement &RawStatement::bindNull(int position)
{
    sqlite3_bind_null(m_statement, position);
    return *this;
}

bool RawStatement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        fail(m_db, sqlite3_sql(m_statement));
    return false;
}

void RawStatement::run()
{
    // Steps through and drops any rows. The reset then clears the bindings, so a position left
    // unbound on the next use is NULL rather than the previous row's value.
    while (step()) {
    }
    reset();
}

void RawStatement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

std::string RawStatement::text(int column) const
{
    const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    // A NULL column gives an empty string; the byte count keeps text with embedded NULs whole.
    return chars ? std::string(chars, size_t(sqlite3_column_bytes(m_statement, column))) : std::string();
}

RawDatabase::RawDatabase(const std::string &path)
{
    if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK)
        fail(m_db, path.c_str());
}

RawDatabase::~RawDatabase() { sqlite3_close(m_db); }

void RawDatabase::exec(const char *sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(m_db, sql);
}
