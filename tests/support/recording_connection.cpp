/*
 * Records every call made on the connection and answers from scripts set beforehand. Each exec,
 * direct exec and query goes through send, which logs it, counts it, applies the numbered failures
 * and then the substring failures, and picks a scripted row count; a query then picks scripted
 * rows. The transaction calls log themselves and keep the open-transaction flag. fail and succeed
 * keep lastError in step with every result, so an error text always belongs to the latest call.
 */
#include "support/recording_connection.h"

RecordingConnection::RecordingConnection(ServerKind kind, const QString &connectionText)
    : m_kind(kind), m_text(connectionText)
{
}

// A second failAt for the same number replaces the earlier error, as QMap::insert does.
void RecordingConnection::failAt(int n, const QString &error) { m_failAt.insert(n, error); }

void RecordingConnection::failWhen(const QString &substring, const QString &error)
{
    // Scripts are checked in the order they were added, and the first one that matches gives the
    // error.
    m_failWhen.append({substring, error});
}

void RecordingConnection::onQuery(const QString &substring, const ResultSet &rows)
{
    m_answers.append({substring, rows});
}

void RecordingConnection::reportRows(const QString &substring, qint64 rows)
{
    m_rowCounts.append({substring, rows});
}

QVector<RecordingConnection::Entry> RecordingConnection::statements() const
{
    QVector<Entry> result;
    for (const Entry &entry : m_log)
        if (entry.isStatement())
            result << entry;
    return result;
}

QStringList RecordingConnection::statementTexts() const
{
    QStringList result;
    for (const Entry &entry : m_log)
        if (entry.isStatement())
            result << entry.sql;
    return result;
}

QStringList RecordingConnection::changeTexts() const
{
    QStringList result;
    for (const QString &sql : statementTexts()) {
        // The verb is the first space-separated word of the trimmed text, upper-cased. For
        // example, "  update T set x = 1" gives UPDATE and is kept, while a statement that starts
        // with WITH is left out.
        const QString verb = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        if (verb == QLatin1String("INSERT") || verb == QLatin1String("UPDATE")
            || verb == QLatin1String("DELETE"))
            result << sql;
    }
    return result;
}

QStringList RecordingConnection::preparedTexts() const
{
    QStringList result;
    for (const Entry &entry : m_log)
        if (entry.call == Call::Prepare)
            result << entry.sql;
    return result;
}

// Each run goes through exec and query as a statement of its own, so that scripted answers and
// failures apply to it as to any other.
PreparedStatement &RecordingConnection::prepared(const QString &sql)
{
    // The set limits the log to one Prepare entry per text, however often the text is asked for.
    // The call still goes on to Connection::prepared each time.
    if (!m_preparedTexts.contains(sql)) {
        m_preparedTexts.insert(sql);
        m_log.append({Call::Prepare, sql, {}});
    }
    return Connection::prepared(sql);
}

bool RecordingConnection::execStatement(const QString &sql, const QVariantList &params)
{
    return send(Call::Exec, sql, params);
}

bool RecordingConnection::execDirectStatement(const QString &sql) { return send(Call::ExecDirect, sql, {}); }

std::optional<ResultSet> RecordingConnection::runQuery(const QString &sql, const QVariantList &params)
{
    if (!send(Call::Query, sql, params))
        return std::nullopt;
    // The search runs from the newest script back, so the latest match wins. With scripts "users"
    // and then "sysusers", the query "select name from sysusers" gets the second script's rows.
    for (auto it = m_answers.crbegin(); it != m_answers.crend(); ++it)
        if (sql.contains(it->first, Qt::CaseInsensitive))
            return it->second;
    // A successful query with no matching script answers an empty result, so nullopt means only a
    // failed send.
    return ResultSet{};
}

bool RecordingConnection::beginTransactionImpl()
{
    // A closed connection refuses before anything is logged, so the log never holds a Begin made
    // while closed.
    if (!m_open)
        return fail(QStringLiteral("The database connection is closed."));
    m_log.append({Call::Begin, {}, {}});
    m_inTransaction = true;
    return succeed();
}

bool RecordingConnection::commitImpl()
{
    // The check comes before logging, so a commit outside a transaction leaves no Commit entry.
    if (!transactionIsOpen())
        return false;
    m_log.append({Call::Commit, {}, {}});
    // A refused commit leaves the transaction open, as a server does, for the caller to roll back.
    if (!m_commitError.isEmpty())
        return fail(m_commitError);
    m_inTransaction = false;
    return succeed();
}

bool RecordingConnection::rollbackImpl()
{
    if (!transactionIsOpen())
        return false;
    m_log.append({Call::Rollback, {}, {}});
    m_inTransaction = false;
    return true;   // the reason of the failure before it stays readable
}

bool RecordingConnection::transactionIsOpen()
{
    if (!m_open)
        return fail(QStringLiteral("The database connection is closed."));
    if (!m_inTransaction)
        return fail(QStringLiteral("No transaction is open."));
    return true;
}

bool RecordingConnection::send(Call call, const QString &sql, const QVariantList &params)
{
    // This is cleared first so that a refused statement, even on a closed connection, reports 0
    // rather than the previous statement's count.
    m_rowsAffected = 0;
    if (!m_open)
        return fail(QStringLiteral("The database connection is closed."));
    // Logging comes before the failure checks, so a scripted failure still shows in the log. Only
    // a closed connection leaves no entry and leaves the count as it was.
    m_log.append({call, sql, params});
    ++m_sent;
    // Counting starts at 1. With failAt(2, e), the sequence exec, query, exec fails at the query.
    if (m_failAt.contains(m_sent))
        return fail(m_failAt.value(m_sent));
    for (const auto &[substring, error] : m_failWhen)
        if (sql.contains(substring, Qt::CaseInsensitive))
            return fail(error);
    m_rowsAffected = -1;
    for (auto it = m_rowCounts.crbegin(); it != m_rowCounts.crend(); ++it)
        if (sql.contains(it->first, Qt::CaseInsensitive)) {
            m_rowsAffected = it->second;
            break;
        }
    return succeed();
}

bool RecordingConnection::fail(const QString &error)
{
    m_error = error;
    return false;
}

bool RecordingConnection::succeed()
{
    m_error.clear();
    return true;
}
