// A Connection that runs nothing: it records every statement sent to it, so that SQL Server and
// Oracle statements can be tested as text, and answers with scripted failures and rows.
#pragma once

#include "platform/sql/connection.h"

#include <QMap>
#include <QSet>
#include <QVector>

class RecordingConnection final : public Connection {
public:
    // Prepare: a text first kept for reuse (Connection::prepared); each run of it is logged as
    // an Exec or a Query with its values.
    enum class Call { Exec, ExecDirect, Query, Begin, Commit, Rollback, Prepare };

    struct Entry {
        Call call;
        QString sql;           // empty for the transaction calls
        QVariantList params;   // the bound values; always empty for ExecDirect
        bool direct() const { return call == Call::ExecDirect; }
        bool isStatement() const
        {
            return call == Call::Exec || call == Call::ExecDirect || call == Call::Query;
        }
    };

    explicit RecordingConnection(ServerKind kind, const QString &connectionText = {});

    // Scripting. Statements are counted from 1 over exec, execDirect and query together.
    void failAt(int n, const QString &error);
    // Every statement whose text holds substring (in any case) fails with error.
    void failWhen(const QString &substring, const QString &error);
    // A query whose text holds substring (in any case) answers rows; the latest matching script
    // wins. Other queries answer no rows.
    void onQuery(const QString &substring, const ResultSet &rows);
    void setLastInsertId(const QVariant &id) { m_lastInsertId = id; }
    // A statement whose text holds substring (in any case) reports `rows` changed rows; the
    // latest matching script wins. Other statements report -1, as an engine that does not count.
    void reportRows(const QString &substring, qint64 rows);
    void failCommit(const QString &error) { m_commitError = error; }

    // What was sent: every call in order, or the statement texts alone.
    const QVector<Entry> &log() const { return m_log; }
    QVector<Entry> statements() const;
    QStringList statementTexts() const;
    // The texts of the statements sent that would change rows (INSERT, UPDATE, DELETE).
    QStringList changeTexts() const;
    // The texts kept for reuse, in the order they were first asked for.
    QStringList preparedTexts() const;
    void clearLog() { m_log.clear(); }
    // The engine's transaction is open: begun and not yet committed or rolled back.
    bool inTransaction() const { return m_inTransaction; }

    ServerKind kind() const override { return m_kind; }
    QString connectionText() const override { return m_text; }
    bool isOpen() const override { return m_open; }
    void close() override { m_open = false; }
    // Opens the connection again after a close, as a new session would.
    void reopen() { m_open = true; }

    bool execStatement(const QString &sql, const QVariantList &params) override;
    bool execDirectStatement(const QString &sql) override;
    std::optional<ResultSet> runQuery(const QString &sql, const QVariantList &params) override;
    PreparedStatement &prepared(const QString &sql) override;
    QVariant lastInsertId() override { return m_lastInsertId; }
    qint64 lastRowsAffected() const override { return m_rowsAffected; }

    QString lastError() const override { return m_error; }

protected:
    // As an ODBC driver does, a begin inside an open transaction succeeds (and is recorded), so
    // a test sees code that begins where it should have joined. Commit and roll-back outside a
    // transaction are refused, so a test sees them too.
    bool beginTransactionImpl() override;
    bool commitImpl() override;
    bool rollbackImpl() override;

private:
    // Records the statement and answers whether it may succeed.
    bool send(Call call, const QString &sql, const QVariantList &params);
    bool transactionIsOpen();
    bool fail(const QString &error);
    bool succeed();

    ServerKind m_kind;
    QString m_text;
    bool m_open = true;
    bool m_inTransaction = false;
    int m_sent = 0;
    QVector<Entry> m_log;
    QMap<int, QString> m_failAt;
    QVector<QPair<QString, QString>> m_failWhen;
    QVector<QPair<QString, ResultSet>> m_answers;
    QVector<QPair<QString, qint64>> m_rowCounts;
    qint64 m_rowsAffected = -1;
    QVariant m_lastInsertId;
    QString m_commitError;
    QString m_error;
    QSet<QString> m_preparedTexts;
};
