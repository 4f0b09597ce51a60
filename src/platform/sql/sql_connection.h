// The Connection of the programs: SQLite files through QtSql for the MS Access kind, and ODBC
// through QtSql for the database servers.
#pragma once

#include "platform/sql/connection.h"

#include <QSqlDatabase>
#include <functional>
#include <map>
#include <memory>

class QSqlError;
class QSqlQuery;
class SqlPreparedStatement;

class SqlConnection final : public Connection {
public:
    // How long a statement waits for another program's lock before it fails: SQLite's busy
    // time-out, and SQL Server's lock time-out. Only the first statement of a user's action that
    // meets the lock waits (LockWait).
    static constexpr int BusyTimeoutMs = 5000;

    // The statement that reads how long the engine waits for a lock, and the one that sets it;
    // empty for an engine without such a setting (Oracle's readers never wait for a lock).
    static QString ReadLockWaitText(ServerKind kind);
    static QString SetLockWaitText(ServerKind kind, int milliseconds);
    // Whether the engine's error number of a failure says that another program's lock outlasted
    // the wait. The numbers of several diagnostic records may stand joined by ";" ("1222;3621"):
    // any of them can tell the lock.
    static bool IsLockFailure(ServerKind kind, const QString &nativeErrorCode);
    // What a failure on a locked database says, naming the database as the user knows it.
    static QString LockedText(const QString &database);

    // Opens an SQLite database file (measurement databases, Tavrel.dat, Template.tp7, ...).
    // A missing file is created only when create is true; a file that is not SQLite, among them
    // a real MS Access file, is refused without being touched. On failure: nullptr, and *error
    // says why; *locked (when given) tells whether the reason was another program's lock on the
    // file, which outlasted the one wait LockWait allowed.
    static std::unique_ptr<SqlConnection> openSqlite(const QString &path, QString *error,
                                                     bool create = false, bool *locked = nullptr);
    // Opens a database server through ODBC with the connection text exactly as given
    // ("DRIVER=...;SERVER=...;UID=...;PWD=..."). The error never repeats the text: it can hold
    // a password.
    static std::unique_ptr<SqlConnection> openOdbc(ServerKind kind, const QString &connectionText,
                                                   QString *error);

    ~SqlConnection() override;
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    ServerKind kind() const override { return m_kind; }
    QString connectionText() const override { return m_text; }
    bool isOpen() const override;
    void close() override;

    bool execStatement(const QString &sql, const QVariantList &params) override;
    bool execDirectStatement(const QString &sql) override;
    // On SQLite the connection first brings its view of the schema up to date (another program
    // may have widened a table since), inside a read transaction of its own when none is open:
    // a statement that cannot run in a transaction (VACUUM) goes through exec or execDirect.
    std::optional<ResultSet> runQuery(const QString &sql, const QVariantList &params) override;
    // Compiled once by the engine, reset after every run, so that a kept statement holds no
    // lock between runs.
    PreparedStatement &prepared(const QString &sql) override;
    QVariant lastInsertId() override { return m_lastInsertId; }
    qint64 lastRowsAffected() const override { return m_rowsAffected; }

    QString lastError() const override { return m_error; }
    // The engine's own number of the last failure (SQLite's result code, the server's native
    // error number); 0 after a success and when the engine gave none.
    int lastErrorNumber() const { return m_errorNumber; }
    bool lastErrorIsDatabaseWide() const override { return m_errorDatabaseWide; }
    bool lastErrorIsLocked() const override { return m_errorLocked; }

    // The engine's connection, for Qt's item models, which read and write a table themselves.
    // Their statements are not this object's: they wait as the engine was last set, and their
    // failures are the model's to read. Valid while this object is open.
    QSqlDatabase database() const { return m_db; }

protected:
    [[nodiscard]] bool beginTransactionImpl() override;
    [[nodiscard]] bool commitImpl() override;
    [[nodiscard]] bool rollbackImpl() override;

private:
    friend class SqlPreparedStatement;

    SqlConnection(ServerKind kind, const QString &connectionText, const QString &driver);

    bool isSqlite() const { return m_kind == ServerKind::MsAccess; }
    [[nodiscard]] std::optional<ResultSet> readRows(const QString &sql, const QVariantList &params);
    // Runs a read of rows after bringing the connection's view of the schema up to date.
    [[nodiscard]] std::optional<ResultSet>
    readOfCurrentSchema(const std::function<std::optional<ResultSet>()> &read);
    // Reads every row of a query that has run; false when the fetch failed.
    [[nodiscard]] bool readResult(QSqlQuery &query, ResultSet &result);
    [[nodiscard]] bool runPlain(const QString &sql);
    [[nodiscard]] bool prepareAndRun(QSqlQuery &query, const QString &sql, const QVariantList &params);
    // Notes what a statement that ran changed: its row count, and its new row's id.
    void noteChanges(const QSqlQuery &query, const QString &sql);
    // Open and ready for a statement: the engine's wait for locks set as LockWait allows it now.
    [[nodiscard]] bool ready();
    void applyLockWait();
    // The database as a message names it: the file, or the server's database.
    QString shownName() const;
    // The failure of a statement, with the numbers of all its diagnostic records on ODBC.
    QSqlError errorOf(const QSqlQuery &query) const;
    bool fail(const QSqlError &error, const QString &fallback = {});
    bool failClosed();
    bool succeed();

    ServerKind m_kind;
    QString m_text;
    bool m_textIsSecret;   // an ODBC text may hold a password; a file path does not
    QString m_name;   // the QSqlDatabase connection name this object owns
    QSqlDatabase m_db;
    QString m_error;
    int m_errorNumber = 0;
    bool m_errorDatabaseWide = false;
    bool m_errorLocked = false;
    // The engine's own wait for locks, kept while LockWait has it set to none.
    std::optional<int> m_heldLockWait;
    // The first failure of the open transaction that concerned the whole database. SQLite may
    // have rolled the transaction back by itself there; when a caller passed over that failure,
    // it is the reason its commit fails.
    QString m_transactionFailure;
    bool m_transactionFailureLocked = false;
    QVariant m_lastInsertId;
    qint64 m_rowsAffected = -1;
    bool m_engineTransaction = false;   // begun by beginTransaction and not yet ended
    bool m_schemaCurrent = false;       // checked since the engine's transaction began
    // Gone before the database closes: a compiled statement must not outlive its connection.
    std::map<QString, std::unique_ptr<SqlPreparedStatement>> m_prepared;
};
