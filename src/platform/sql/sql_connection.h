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
    // How long an SQLite statement waits for another program's lock before it fails.
    static constexpr int BusyTimeoutMs = 5000;

    // Opens an SQLite database file (measurement databases, Tavrel.dat, Template.tp7, ...).
    // A missing file is created only when create is true; a file that is not SQLite, among them
    // a real MS Access file, is refused without being touched. On failure: nullptr, and *error
    // says why.
    static std::unique_ptr<SqlConnection> openSqlite(const QString &path, QString *error,
                                                     bool create = false);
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

    bool exec(const QString &sql, const QVariantList &params = {}) override;
    bool execDirect(const QString &sql) override;
    // On SQLite the connection first brings its view of the schema up to date (another program
    // may have widened a table since), inside a read transaction of its own when none is open:
    // a statement that cannot run in a transaction (VACUUM) goes through exec or execDirect.
    std::optional<ResultSet> query(const QString &sql, const QVariantList &params = {}) override;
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

protected:
    bool beginTransaction() override;
    bool commit() override;
    bool rollback() override;

private:
    friend class SqlPreparedStatement;

    SqlConnection(ServerKind kind, const QString &connectionText, const QString &driver);

    bool isSqlite() const { return m_kind == ServerKind::MsAccess; }
    std::optional<ResultSet> readRows(const QString &sql, const QVariantList &params);
    // Runs a read of rows after bringing the connection's view of the schema up to date.
    std::optional<ResultSet>
    readOfCurrentSchema(const std::function<std::optional<ResultSet>()> &read);
    // Reads every row of a query that has run; false when the fetch failed.
    bool readResult(QSqlQuery &query, ResultSet &result);
    bool runPlain(const QString &sql);
    bool prepareAndRun(QSqlQuery &query, const QString &sql, const QVariantList &params);
    // Notes what a statement that ran changed: its row count, and its new row's id.
    void noteChanges(const QSqlQuery &query, const QString &sql);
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
    // The first failure of the open transaction that concerned the whole database. SQLite may
    // have rolled the transaction back by itself there; when a caller passed over that failure,
    // it is the reason its commit fails.
    QString m_transactionFailure;
    QVariant m_lastInsertId;
    qint64 m_rowsAffected = -1;
    bool m_engineTransaction = false;   // begun by beginTransaction and not yet ended
    bool m_schemaCurrent = false;       // checked since the engine's transaction began
    // Gone before the database closes: a compiled statement must not outlive its connection.
    std::map<QString, std::unique_ptr<SqlPreparedStatement>> m_prepared;
};
