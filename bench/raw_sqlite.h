// A thin layer over the sqlite3 C interface for the benchmarks: the raw loops that our own data
// paths are measured against, and the fast fill of the benchmark databases.
#pragma once

#include <sqlite3.h>

#include <string>

class RawStatement {
public:
    RawStatement(sqlite3 *db, const char *sql);
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    // Positions count from 1, as sqlite3 counts them.
    RawStatement &bind(int position, int value);
    RawStatement &bind(int position, double value);
    RawStatement &bind(int position, const std::string &value);
    RawStatement &bindNull(int position);
    // The value a column of another statement's row holds, as it is (valid until that statement
    // steps on or is reset).
    RawStatement &bind(int position, const sqlite3_value *value);
    // One step: true while a row is at hand. Aborts the benchmark on an error.
    bool step();
    // Runs a statement that returns no rows and makes it ready for the next binding.
    void run();
    void reset();

    int integer(int column) const { return sqlite3_column_int(m_statement, column); }
    double real(int column) const { return sqlite3_column_double(m_statement, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    std::string text(int column) const;
    const sqlite3_value *value(int column) const { return sqlite3_column_value(m_statement, column); }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};

class RawDatabase {
public:
    explicit RawDatabase(const std::string &path);
    ~RawDatabase();
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    sqlite3 *handle() const { return m_db; }
    // Runs statements without rows; aborts the benchmark on an error.
    void exec(const char *sql);
    int lastInsertId() const { return int(sqlite3_last_insert_rowid(m_db)); }

private:
    sqlite3 *m_db = nullptr;
};
