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
// The public calls are not virtual, so that every compiler tells a caller that drops their
// result; the engines implement the protected ones.
class PreparedStatement {
public:
    virtual ~PreparedStatement() = default;
    [[nodiscard]] bool exec(const QVariantList &params = {}) { return execStatement(params); }
    // Runs the query and reads every row; nullopt on failure (the connection's lastError() says
    // why).
    [[nodiscard]] std::optional<ResultSet> query(const QVariantList &params = {})
    {
        return runQuery(params);
    }

protected:
    virtual bool execStatement(const QVariantList &params) = 0;
    virtual std::optional<ResultSet> runQuery(const QVariantList &params) = 0;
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

    // Prepares and runs one statement with "?" placeholders bound to params, in order. (These
    // three are not virtual, so that every compiler tells a caller that drops their result; an
    // engine implements execStatement, execDirectStatement and runQuery.)
    [[nodiscard]] bool exec(const QString &sql, const QVariantList &params = {})
    {
        return execStatement(sql, params);
    }
    // Runs one statement exactly as it stands, never prepared, so that texts such as Oracle
    // trigger bodies with ":new" reach the engine untouched. Only for program-made texts.
    [[nodiscard]] bool execDirect(const QString &sql) { return execDirectStatement(sql); }
    // Runs a query and reads every row; nullopt on failure (lastError() says why).
    [[nodiscard]] std::optional<ResultSet> query(const QString &sql, const QVariantList &params = {})
    {
        return runQuery(sql, params);
    }
    // The first column of the first row, or an invalid QVariant when there is none or on failure.
    [[nodiscard]] QVariant scalar(const QString &sql, const QVariantList &params = {});

    // The statement of this text, compiled at its first use and kept by the connection until it
    // closes, so that a loop binds its values to one compiled statement instead of sending a
    // new text each time. For texts the program makes, with every value bound, never written
    // in: each text is kept. A text that does not compile fails each run, and lastError() says
    // why. This form runs each time through exec and query; engines keep compiled statements.
    // A kept query names its columns: SQLite compiles a kept statement again when another
    // connection changed the schema, and a "*" would then bring rows wider than the driver
    // sized them for.
    virtual PreparedStatement &prepared(const QString &sql);

    // The id SQLite gave the row of the last statement that inserted one, read without asking
    // the engine again; invalid after any other statement and on the database servers, whose
    // ids come through insertReturningId.
    virtual QVariant lastInsertId() = 0;

    // The rows the last insert, update or delete run through exec, execDirect or a kept
    // statement's exec reported as changed, as the engine counted them in its own session (so
    // other clients' work at the same time does not enter it). Negative when the engine does
    // not count (a server with its row counts switched off, a procedure); 0 after a failure.
    virtual qint64 lastRowsAffected() const { return -1; }

    // Runs one INSERT of a single row into a table whose key the engine numbers, and reads the
    // id the engine gave that row in the same session: SQLite's last row id, SQL Server's
    // SCOPE_IDENTITY() in the insert's own batch (a trigger's inserts cannot change it), on
    // Oracle the CURRVAL of `oracleSequence`, the sequence whose trigger numbered the row.
    // nullopt when the insert failed or no id can be read (lastError() says why); the inserted
    // row is then the caller's to roll back.
    [[nodiscard]] std::optional<qint64> insertReturningId(const QString &sql, const QVariantList &params,
                                            const QString &oracleSequence);

    // How many Transaction objects of this connection are open, the owner's included.
    int transactionDepth() const { return m_transactionDepth; }

    // The text of the last failure; empty after a success.
    virtual QString lastError() const = 0;
    // Whether the last failure concerns the whole database rather than the one statement: the
    // database is locked by another program past the busy time-out, cannot be written, is full
    // or damaged, or the connection is closed. Every further write fails the same way until
    // someone acts, so a loop of writes stops at the first. False after a success and where the
    // engine does not tell.
    virtual bool lastErrorIsDatabaseWide() const { return false; }
    // Whether the last failure was a lock that another program holds on the database past the
    // engine's wait (lastError() then says so in one sentence that names the database). Such a
    // failure is also database-wide; nothing is wrong with the connection itself, so opening it
    // again is of no use: the work can be tried again once the other program lets go.
    virtual bool lastErrorIsLocked() const { return false; }

    bool isOracle() const { return kind() == ServerKind::Oracle; }
    bool isSqlServer() const
    {
        return kind() == ServerKind::LocalSqlServer || kind() == ServerKind::NetworkSqlServer;
    }
    bool isAccess() const { return kind() == ServerKind::MsAccess; }

protected:
    virtual bool execStatement(const QString &sql, const QVariantList &params) = 0;
    virtual bool execDirectStatement(const QString &sql) = 0;
    virtual std::optional<ResultSet> runQuery(const QString &sql, const QVariantList &params) = 0;

    // The engine's own transaction calls. Only Transaction makes them, once per owned
    // transaction: an engine reached through ODBC accepts a nested begin and would commit the
    // caller's work with the inner commit. A refused commit leaves the engine's transaction open
    // for the roll-back that follows; a successful roll-back keeps lastError() as it was, so the
    // reason of the failure that led to it stays readable.
    // (Plain calls over the engines' ...Impl ones, so that every compiler tells a dropped result.)
    [[nodiscard]] bool beginTransaction() { return beginTransactionImpl(); }
    [[nodiscard]] bool commit() { return commitImpl(); }
    [[nodiscard]] bool rollback() { return rollbackImpl(); }
    virtual bool beginTransactionImpl() = 0;
    virtual bool commitImpl() = 0;
    virtual bool rollbackImpl() = 0;

    // For a connection that hands every call on to another one.
    [[nodiscard]] static bool beginTransactionOn(Connection &target) { return target.beginTransaction(); }
    [[nodiscard]] static bool commitOn(Connection &target) { return target.commit(); }
    [[nodiscard]] static bool rollbackOn(Connection &target) { return target.rollback(); }

private:
    friend class Transaction;
    int m_transactionDepth = 0;
    // A part that joined the open transaction failed: the owner must roll the whole back.
    bool m_transactionFailed = false;

    struct KeptStatements;
    std::unique_ptr<KeptStatements> m_kept;
};

// One transaction of a connection, with one owner. The first Transaction of a connection begins
// the engine's transaction and owns it; one made while another is open joins it and never ends
// the engine's transaction itself: its commit hands the work on to the owner, its roll-back (or
// its end without a commit) makes the owner's commit roll the whole back. So a helper that is
// called both on its own and inside a caller's transaction is written the same way for both.
class Transaction {
public:
    explicit Transaction(Connection &connection);
    // Rolls back what was neither committed nor rolled back.
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // False when no transaction could be begun (the connection's lastError() says why); commit
    // then answers false and roll-back does nothing.
    bool isOpen() const { return m_state == State::Owner || m_state == State::Joined; }
    // This object began the engine's transaction.
    bool owns() const { return m_state == State::Owner; }

    // The owner commits, or rolls back when a joined part failed or the engine refuses the
    // commit; a joined part leaves the commit to the owner. False when the work is not, or will
    // not be, committed.
    [[nodiscard]] bool commit();
    // The owner rolls back; a joined part marks the whole for roll-back.
    void rollback();

private:
    enum class State { NotBegun, Owner, Joined, Ended };
    void end();

    Connection &m_connection;
    State m_state = State::NotBegun;
};

// Runs a body inside a transaction, its own or the caller's that is open on the connection:
// commits when the body returns true, rolls back otherwise, so a failure leaves nothing half
// done. True when the body succeeded and its work is (or, inside a caller's transaction, stays
// due to be) committed.
template <typename Body>
[[nodiscard]] bool inTransaction(Connection &connection, Body &&body)
{
    Transaction transaction(connection);
    if (!transaction.isOpen())
        return false;
    if (!body()) {
        transaction.rollback();
        return false;
    }
    return transaction.commit();
}
