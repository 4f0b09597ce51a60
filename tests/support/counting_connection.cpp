/*
 * Records every statement sent through CountingConnection and lets it through only while the cut
 * is not reached. Statements run through prepared() are wrapped in Counted objects, one per SQL
 * text, which record and step the same way.
 */
#include "support/counting_connection.h"

int CountingConnection::count(const QString &substring) const
{
    // A statement counts once, however often the substring occurs in it.
    int n = 0;
    for (const QString &sql : m_statements)
        if (sql.contains(substring, Qt::CaseInsensitive))
            ++n;
    return n;
}

bool CountingConnection::execStatement(const QString &sql, const QVariantList &params)
{
    // Recorded before the step is checked, so statements refused after the cut still appear in
    // statements().
    m_statements << sql;
    // && stops at a refused step, so the inner connection never sees that statement.
    return step() && m_inner.exec(sql, params);
}

bool CountingConnection::execDirectStatement(const QString &sql)
{
    m_statements << sql;
    return step() && m_inner.execDirect(sql);
}

std::optional<ResultSet> CountingConnection::runQuery(const QString &sql, const QVariantList &params)
{
    m_statements << sql;
    if (!step())
        return std::nullopt;
    return m_inner.query(sql, params);
}

class CountingConnection::Counted final : public PreparedStatement {
public:
    Counted(CountingConnection &owner, const QString &sql)
        : m_owner(owner), m_sql(sql), m_inner(owner.m_inner.prepared(sql))
    {
    }
    bool execStatement(const QVariantList &params) override
    {
        m_owner.m_statements << m_sql;
        return m_owner.step() && m_inner.exec(params);
    }
    std::optional<ResultSet> runQuery(const QVariantList &params) override
    {
        m_owner.m_statements << m_sql;
        if (!m_owner.step())
            return std::nullopt;
        return m_inner.query(params);
    }

private:
    CountingConnection &m_owner;
    QString m_sql;
    PreparedStatement &m_inner;
};

PreparedStatement &CountingConnection::prepared(const QString &sql)
{
    // operator[] makes an empty slot for a new text. The Counted is made once and reused, so the
    // returned reference stays valid while the connection lives.
    std::unique_ptr<PreparedStatement> &kept = m_counted[sql];
    if (!kept)
        kept = std::make_unique<Counted>(*this, sql);
    // clear() empties this list but not m_counted, so a text asked for again after clear is listed
    // anew while its old wrapper is reused.
    if (!m_preparedTexts.contains(sql))
        m_preparedTexts << sql;
    return *kept;
}
