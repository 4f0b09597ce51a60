/*
 * Lookups on materialised result sets, the engine-specific ways Connection reads a new row's id,
 * the nesting of Transaction objects over one connection, and the connection's cache of statements
 * by text. Every Transaction of a connection works through the connection's shared depth and
 * failure flag: the first one begins the engine's transaction and later ones only count themselves
 * in and out. A joined part's roll-back only sets the flag, and the owner's commit then turns into
 * a roll-back. Kept statements here compile nothing and pass each run back to the connection's own
 * exec and query.
 */
#include "platform/sql/connection.h"

#include <map>
#include <tuple>

// Codes 1 through 4 are exactly the values of the ServerKind enumerators.
bool isServerKind(int code) { return code >= 1 && code <= 4; }

// A linear scan ignoring case, so with two columns differing only in case the first one wins.
int ResultSet::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Row and column are each checked against the row's own length, so a short row answers invalid
// rather than reading past its end.
QVariant ResultSet::value(int row, int column) const
{
    if (row < 0 || row >= rows.size())
        return {};
    const auto &r = rows.at(row);
    if (column < 0 || column >= r.size())
        return {};
    return r.at(column);
}

// An unknown name gives -1, which the int overload turns into an invalid QVariant.
QVariant ResultSet::value(int row, const QString &column) const
{
    return value(row, columnIndex(column));
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    const auto rs = query(sql, params);
    // A failed query and an empty result both give an invalid QVariant; only lastError() tells
    // them apart.
    if (!rs || rs->isEmpty())
        return {};
    return rs->value(0, 0);
}

// Each engine reads the id its own way, but all three end in the same check: the id must be a
// number above zero.
std::optional<qint64> Connection::insertReturningId(const QString &sql, const QVariantList &params,
                                                    const QString &oracleSequence)
{
    QVariant id;
    if (isSqlServer()) {
        // One batch, so that the insert and SCOPE_IDENTITY() share a scope.
        const std::optional<ResultSet> rows =
            query(sql + QStringLiteral("; SELECT SCOPE_IDENTITY()"), params);
        if (!rows)
            return std::nullopt;
        id = rows->value(0, 0);
    } else if (isOracle()) {
        if (!exec(sql, params))
            return std::nullopt;
        // CURRVAL is read in the same session right after the insert; if that query fails, scalar
        // gives an invalid value and the check below answers nullopt.
        id = scalar(QStringLiteral("SELECT ") + oracleSequence + QStringLiteral(".CURRVAL FROM DUAL"));
    } else {
        if (!exec(sql, params))
            return std::nullopt;
        id = lastInsertId();
    }
    bool ok = false;
    // A null id counts as 0 and so is refused, as are ids that are not numbers and ids of zero or
    // below.
    const qint64 number = id.isNull() ? 0 : id.toLongLong(&ok);
    if (ok && number > 0)
        return number;
    // A failed id query has said why already.
    return std::nullopt;
}

// A failed begin leaves the object NotBegun and the connection's depth and flag untouched, so
// isOpen() answers false.
Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    if (m_connection.m_transactionDepth > 0) {
        m_state = State::Joined;
        ++m_connection.m_transactionDepth;
        return;
    }
    if (!m_connection.beginTransaction())
        return;
    m_state = State::Owner;
    m_connection.m_transactionDepth = 1;
    // The owner clears any failure mark left over, so a new transaction starts clean.
    m_connection.m_transactionFailed = false;
}

Transaction::~Transaction()
{
    if (isOpen())
        rollback();
}

// A joined part's commit only counts it out and reports whether no part has failed so far; a later
// failure can still make the owner roll the whole back.
bool Transaction::commit()
{
    if (m_state == State::Joined) {
        end();
        return !m_connection.m_transactionFailed;
    }
    if (m_state != State::Owner)
        return false;
    // Example: a joined helper rolled back, setting the flag; the owner then skips the engine's
    // commit, rolls back and returns false.
    const bool partFailed = m_connection.m_transactionFailed;
    const bool committed = !partFailed && m_connection.commit();
    // The caller learns that nothing was committed; a refused roll-back leaves nothing more to
    // try here, and its reason stays in lastError().
    if (!committed)
        std::ignore = m_connection.rollback();
    end();
    return committed;
}

// On a NotBegun or Ended object this does nothing, so a roll-back after commit, or the destructor
// after either, is harmless.
void Transaction::rollback()
{
    if (m_state == State::Joined)
        m_connection.m_transactionFailed = true;
    else if (m_state == State::Owner)
        // A refused roll-back leaves nothing more to try here; its reason stays in lastError().
        std::ignore = m_connection.rollback();
    else
        return;
    end();
}

// The owner resets the depth to 0 even while joined objects still live; the >0 guard keeps their
// later end from driving the depth below zero.
void Transaction::end()
{
    if (m_state == State::Owner) {
        m_connection.m_transactionDepth = 0;
        m_connection.m_transactionFailed = false;
    } else if (m_state == State::Joined && m_connection.m_transactionDepth > 0) {
        --m_connection.m_transactionDepth;
    }
    m_state = State::Ended;
}

namespace {

// A statement of a connection that compiles nothing itself: each run goes through the
// connection's exec and query.
class PassedOnStatement final : public PreparedStatement {
public:
    // Holds a reference to its connection; the connection's own map owns it, so it goes with the
    // connection.
    PassedOnStatement(Connection &connection, const QString &sql)
        : m_connection(connection), m_sql(sql)
    {
    }
    bool execStatement(const QVariantList &params) override { return m_connection.exec(m_sql, params); }
    std::optional<ResultSet> runQuery(const QVariantList &params) override
    {
        return m_connection.query(m_sql, params);
    }

private:
    Connection &m_connection;
    QString m_sql;
};

} // namespace

// One statement per distinct text: std::map keys on the exact SQL, so texts differing in spacing
// or case are kept apart.
struct Connection::KeptStatements {
    std::map<QString, std::unique_ptr<PreparedStatement>> bySql;
};

Connection::Connection() = default;
Connection::~Connection() = default;

PreparedStatement &Connection::prepared(const QString &sql)
{
    if (!m_kept)
        m_kept = std::make_unique<KeptStatements>();
    // operator[] inserts an empty pointer for a new text, filled on the next line; map nodes do
    // not move, so the returned reference stays valid as more texts are added.
    std::unique_ptr<PreparedStatement> &kept = m_kept->bySql[sql];
    if (!kept)
        kept = std::make_unique<PassedOnStatement>(*this, sql);
    return *kept;
}
