// A Connection that passes every call on to a real one and keeps what it was sent, so that tests
// can count the statements a data path sends to a real database.
#pragma once

#include "platform/connection.h"

#include <map>
#include <memory>

class CountingConnection final : public Connection {
public:
    explicit CountingConnection(Connection &inner) : m_inner(inner) {}

    // Every statement run (exec, execDirect, query), in order.
    const QStringList &statements() const { return m_statements; }
    int count() const { return int(m_statements.size()); }
    // The statements whose text holds substring, in any case.
    int count(const QString &substring) const;
    // The texts kept for reuse, each once, in the order they were first asked for.
    const QStringList &preparedTexts() const { return m_preparedTexts; }
    void clear()
    {
        m_statements.clear();
        m_preparedTexts.clear();
    }

    ServerKind kind() const override { return m_inner.kind(); }
    QString connectionText() const override { return m_inner.connectionText(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    void close() override { m_inner.close(); }

    bool exec(const QString &sql, const QVariantList &params = {}) override;
    bool execDirect(const QString &sql) override;
    std::optional<ResultSet> query(const QString &sql, const QVariantList &params = {}) override;
    // The inner connection's kept statement, each run counted.
    PreparedStatement &prepared(const QString &sql) override;
    QVariant lastInsertId() override { return m_inner.lastInsertId(); }

    QString lastError() const override { return m_inner.lastError(); }

protected:
    bool beginTransaction() override { return beginTransactionOn(m_inner); }
    bool commit() override { return commitOn(m_inner); }
    bool rollback() override { return rollbackOn(m_inner); }

private:
    class Counted;

    Connection &m_inner;
    QStringList m_statements;
    QStringList m_preparedTexts;
    std::map<QString, std::unique_ptr<PreparedStatement>> m_counted;
};
