// A connection to a database engine, shaped like the calls the data procedures make: statements
// with bound values, materialised result sets, transactions and the engine's own new ids.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

// The engine of a registered database, numbered as the connection registry stores it.
enum class ServerKind { LocalSqlServer = 1, NetworkSqlServer = 2, Oracle = 3, MsAccess = 4 };

bool isServerKind(int code);

// The rows of one query, read in full. Column names are matched without regard to case.
class ResultSet {
public:
    QStringList columns;
    QVector<QVector<QVariant>> rows;

    int size() const { return int(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    int columnIndex(const QString &name) const;   // -1 when there is no such column
    // The value of a column in a row; an invalid QVariant when either is out of range.
    QVariant value(int row, const QString &column) const;
    QVariant value(int row, int column) const;
};

// A statement compiled once and run many times with new values bound to its "?" placeholders,
// in order. Obtained from Connection::prepared, which owns it.
class PreparedStatement {
public:
    virtual ~PreparedStatement() = default;
    virtual bool exec(const QVariantList &params = {}) = 0;
    // Runs the query and reads every row; nullopt on failure (the connection's lastError() says
    // why).
    virtual std::optional<ResultSet> query(const QVariantList &params = {}) = 0;
};

class Connection {
public:
    Connection();
    virtual ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    virtual ServerKind kind() const = 0;
    // The connection text the connection was opened with. Never log or show it: it can hold
    // a password.
    virtual QString connectionText() const = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    // Prepares and runs one statement with "?" placeholders bound to params, in order.
    virtual bool exec(const QString &sql, const QVariantList &params = {}) = 0;
    // Runs one statement exactly as it stands, never prepared, so that texts such as Oracle
    // trigger bodies with ":new" reach the engine untouched. Only for program-made texts.
    virtual bool execDirect(const QString &sql) = 0;
    // Runs a query and reads every row; nullopt on failure (lastError() says why).
    virtual std::optional<ResultSet> query(const QString &sql, const QVariantList &params = {}) = 0;
    // The first column of the first row, or an invalid QVariant when there is none or on failure.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    // The statement of this text, compiled at its first use and kept by the connection until it
    // closes, so that a loop binds its values to one compiled statement instead of sending a
    // new text each time. For texts the program makes, with every value bound, never written
    // in: each text is kept. A text that does not compile fails each run, and lastError() says
    // why. This form runs each time through exec and query; engines keep compiled statements.
    virtual PreparedStatement &prepared(const QString &sql);

    // The id the engine gave the row of the last successful insert.
    virtual QVariant lastInsertId() = 0;

    virtual bool beginTransaction() = 0;
    virtual bool commit() = 0;
    virtual bool rollback() = 0;

    // The text of the last failure; empty after a success.
    virtual QString lastError() const = 0;

    bool isOracle() const { return kind() == ServerKind::Oracle; }
    bool isSqlServer() const
    {
        return kind() == ServerKind::LocalSqlServer || kind() == ServerKind::NetworkSqlServer;
    }
    bool isAccess() const { return kind() == ServerKind::MsAccess; }

private:
    struct KeptStatements;
    std::unique_ptr<KeptStatements> m_kept;
};

namespace detail {
// Ends the transaction just begun: commits when the body succeeded, rolls back otherwise.
inline bool finishTransaction(Connection &connection, bool bodySucceeded)
{
    if (!bodySucceeded) {
        connection.rollback();
        return false;
    }
    if (!connection.commit()) {
        connection.rollback();
        return false;
    }
    return true;
}
} // namespace detail

// Runs a body inside one transaction: commits when it returns true, rolls back otherwise, so a
// failure leaves nothing half done.
template <typename Body>
bool inTransaction(Connection &connection, Body &&body)
{
    if (!connection.beginTransaction())
        return false;
    return detail::finishTransaction(connection, body());
}

// The same for a change that may also be called inside a caller's own transaction (a direction
// delete removing its measurements, say): when no transaction can be begun because the caller
// holds one open, the body runs inside the caller's, which then commits or rolls back the whole.
template <typename Body>
bool inOwnOrCallersTransaction(Connection &connection, Body &&body)
{
    if (!connection.beginTransaction())
        return body();
    return detail::finishTransaction(connection, body());
}
