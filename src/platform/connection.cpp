/*
 * Implements the shared parts of Connection and ResultSet: case-insensitive column lookup,
 * range-checked cell reads, a scalar read taken from the first cell of a query, and a
 * per-connection store of statements keyed by their exact text. The default statements hold the
 * connection and text and pass each run to exec and query.
 */
#include "platform/connection.h"

#include <map>

bool isServerKind(int code) { return code >= 1 && code <= 4; }

// Linear scan where the first match wins: with columns {"ID","id"}, asking for "Id" gives 0.
int ResultSet::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ResultSet::value(int row, int column) const
{
    if (row < 0 || row >= rows.size())
        return {};
    const auto &r = rows.at(row);
    if (column < 0 || column >= r.size())
        return {};
    return r.at(column);
}

QVariant ResultSet::value(int row, const QString &column) const
{
    return value(row, columnIndex(column));
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    const auto rs = query(sql, params);
    // A failed query and an empty result both give an invalid QVariant; lastError() tells them
    // apart.
    if (!rs || rs->isEmpty())
        return {};
    return rs->value(0, 0);
}

namespace {

// A statement of a connection that compiles nothing itself: each run goes through the
// connection's exec and query.
class PassedOnStatement final : public PreparedStatement {
public:
    PassedOnStatement(Connection &connection, const QString &sql)
        : m_connection(connection), m_sql(sql)
    {
    }
    bool exec(const QVariantList &params) override { return m_connection.exec(m_sql, params); }
    std::optional<ResultSet> query(const QVariantList &params) override
    {
        return m_connection.query(m_sql, params);
    }

private:
    Connection &m_connection;
    QString m_sql;
};

} // namespace

struct Connection::KeptStatements {
    std::map<QString, std::unique_ptr<PreparedStatement>> bySql;
};

Connection::Connection() = default;
Connection::~Connection() = default;

PreparedStatement &Connection::prepared(const QString &sql)
{
    if (!m_kept)
        m_kept = std::make_unique<KeptStatements>();
    // operator[] inserts an empty slot for a new text, filled below, so each text is kept once;
    // std::map nodes never move, so the returned reference stays valid until the connection is
    // destroyed.
    std::unique_ptr<PreparedStatement> &kept = m_kept->bySql[sql];
    if (!kept)
        kept = std::make_unique<PassedOnStatement>(*this, sql);
    return *kept;
}
