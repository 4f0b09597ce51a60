// A Connection that passes every call on to a real one and keeps what it was sent, so that tests
// can count the statements a data path sends to a real database, and can cut it off at any
// step as if the program had been killed there.
#pragma once

#include "platform/sql/connection.h"

#include <functional>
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

    // The program killed at a step: from the nth step on (statements and commits together,
    // counted from 1) every statement, begin and commit is refused with `error`, while
    // roll-backs reach the database, as the engine undoes the open transaction of a program that
    // died. 0 refuses nothing.
    void cutAt(int step, const QString &error = QStringLiteral("The program was killed."))
    {
        m_cutAt = step;
        m_cutError = error;
    }
    // The statements and commits sent so far, refused ones included.
    int steps() const { return m_steps; }
    // Runs `hook` at each step as it is sent, so that a test can look at what the program shows
    // while the statement runs.
    void onEachStep(std::function<void()> hook) { m_onStep = std::move(hook); }

    ServerKind kind() const override { return m_inner.kind(); }
    QString connectionText() const override { return m_inner.connectionText(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    void close() override { m_inner.close(); }

    bool execStatement(const QString &sql, const QVariantList &params) override;
    bool execDirectStatement(const QString &sql) override;
    std::optional<ResultSet> runQuery(const QString &sql, const QVariantList &params) override;
    // The inner connection's kept statement, each run counted.
    PreparedStatement &prepared(const QString &sql) override;
    QVariant lastInsertId() override { return m_inner.lastInsertId(); }
    qint64 lastRowsAffected() const override { return m_inner.lastRowsAffected(); }

    QString lastError() const override { return m_cut ? m_cutError : m_inner.lastError(); }
    bool lastErrorIsLocked() const override { return !m_cut && m_inner.lastErrorIsLocked(); }

protected:
    bool beginTransactionImpl() override { return !m_cut && beginTransactionOn(m_inner); }
    bool commitImpl() override { return step() && commitOn(m_inner); }
    bool rollbackImpl() override { return rollbackOn(m_inner); }

private:
    class Counted;

    // Counts a step; false once the cut is reached.
    bool step()
    {
        ++m_steps;
        if (m_onStep)
            m_onStep();
        m_cut = m_cut || (m_cutAt > 0 && m_steps >= m_cutAt);
        return !m_cut;
    }

    Connection &m_inner;
    QStringList m_statements;
    QStringList m_preparedTexts;
    std::map<QString, std::unique_ptr<PreparedStatement>> m_counted;
    int m_steps = 0;
    int m_cutAt = 0;
    bool m_cut = false;
    QString m_cutError;
    std::function<void()> m_onStep;
};
