/*
 * Runs one SQL text of an SqlConnection again and again with new values. The first run compiles it
 * on the connection's engine, and later runs reuse that compiled query. Each run binds the values
 * by position and executes, then either reads the rows or notes the changes. It always calls
 * finish() before it returns, once the query has run. Success and failure are reported through the
 * connection's own fail and succeed, so its lastError describes this statement's last run.
 */
#include "platform/sql/sql_prepared_statement.h"

#include "platform/sql/sql_connection.h"

#include <QSqlError>
#include <QSqlRecord>

SqlPreparedStatement::SqlPreparedStatement(SqlConnection &connection, const QString &sql)
    : m_connection(connection), m_sql(sql)
{
}

bool SqlPreparedStatement::execStatement(const QVariantList &params) { return run(params, nullptr); }

std::optional<ResultSet> SqlPreparedStatement::runQuery(const QVariantList &params)
{
    const auto read = [&]() -> std::optional<ResultSet> {
        ResultSet rows;
        if (!run(params, &rows))
            return std::nullopt;
        return rows;
    };
    // On SQLite the read goes through readOfCurrentSchema, so the connection's view of the schema
    // is brought up to date first; other engines read at once.
    return m_connection.isSqlite() ? m_connection.readOfCurrentSchema(read) : read();
}

bool SqlPreparedStatement::run(const QVariantList &params, ResultSet *rows)
{
    if (!m_connection.ready())
        return false;
    // Only a run that changes data clears the insert id and row count, so a read leaves the
    // figures of the last change standing.
    if (!rows) {
        m_connection.m_lastInsertId.clear();
        m_connection.m_rowsAffected = 0;
    }
    // m_compiled stays false when prepare fails, so the same text is compiled again at the next
    // run.
    if (!m_compiled) {
        m_query = QSqlQuery(m_connection.m_db);
        m_query.setForwardOnly(true);
        if (!m_query.prepare(m_sql))
            return m_connection.fail(m_connection.errorOf(m_query));
        m_compiled = true;
    }
    for (int i = 0; i < params.size(); ++i)
        m_query.bindValue(i, params.at(i));
    if (!m_query.exec()) {
        // Read before finish(), which clears the driver's records.
        const QSqlError error = m_connection.errorOf(m_query);
        m_query.finish();
        return m_connection.fail(error);
    }
    // Both branches call finish() once the result has been read or noted, so the statement holds
    // no lock between runs.
    if (rows) {
        const bool read = m_connection.readResult(m_query, *rows);
        m_query.finish();
        if (!read)
            return false;
    } else {
        m_connection.noteChanges(m_query, m_sql);
        m_query.finish();
    }
    return m_connection.succeed();
}
