/*
 * Installs, for the object's lifetime, a connection opener that records each connection text. It
 * then either refuses with the set reason or reopens the shared recording connection and hands out
 * a CountingConnection over it. The destructor clears the opener.
 */
#include "support/recording_servers.h"

#include "database/connection/connection_texts.h"
#include "support/counting_connection.h"

RecordingServers::RecordingServers(ServerKind kind) : server(kind)
{
    ModShareConnection::SetConnectionOpener(
        [this](ServerKind, const QString &text, QString *error) -> std::unique_ptr<Connection> {
            texts << text;
            if (!refusal.isEmpty()) {
                *error = refusal;
                return nullptr;
            }
            // Reopening undoes a close made through an earlier connection, so each open starts on
            // an open server.
            server.reopen();
            // Each open hands its calls on to the one recording connection.
            return std::make_unique<CountingConnection>(server);
        });
}

RecordingServers::~RecordingServers() { ModShareConnection::SetConnectionOpener({}); }

void RecordingServers::knowProgramLogin()
{
    ResultSet users;
    users.columns = {QStringLiteral("name")};
    users.rows = {{QStringLiteral("ORV")}};
    server.onQuery(QStringLiteral("sysusers"), users);
}
