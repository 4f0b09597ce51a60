// Stands in for the database servers that cannot run here: while installed, every connection
// that the program opens from a connection text reaches one recording connection that the test
// keeps, so its statements can be read after the procedure has dropped its connection.
#pragma once

#include "support/recording_connection.h"

#include <QString>
#include <QStringList>

// Hands every call to a recording connection that outlives it.
class ForwardingConnection final : public Connection {
public:
    explicit ForwardingConnection(RecordingConnection &target) : target(target) {}
    ServerKind kind() const override { return target.kind(); }
    QString connectionText() const override { return target.connectionText(); }
    bool isOpen() const override { return target.isOpen(); }
    void close() override { target.close(); }
    bool exec(const QString &sql, const QVariantList &params) override
    {
        return target.exec(sql, params);
    }
    bool execDirect(const QString &sql) override { return target.execDirect(sql); }
    std::optional<ResultSet> query(const QString &sql, const QVariantList &params) override
    {
        return target.query(sql, params);
    }
    QVariant lastInsertId() override { return target.lastInsertId(); }
    QString lastError() const override { return target.lastError(); }

protected:
    bool beginTransaction() override { return beginTransactionOn(target); }
    bool commit() override { return commitOn(target); }
    bool rollback() override { return rollbackOn(target); }

private:
    RecordingConnection &target;
};

// Installs the stand-in for its lifetime; the real opening comes back afterwards.
class RecordingServers {
public:
    explicit RecordingServers(ServerKind kind = ServerKind::NetworkSqlServer);
    ~RecordingServers();
    RecordingServers(const RecordingServers &) = delete;
    RecordingServers &operator=(const RecordingServers &) = delete;

    // The connection every open reaches, opened again by each open.
    RecordingConnection server;
    // The connection texts opened, in order.
    QStringList texts;
    // Set: every open is refused with this text.
    QString refusal;
};
