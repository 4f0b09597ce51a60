#include "support/recording_servers.h"

#include "database/connection/connection_texts.h"

RecordingServers::RecordingServers(ServerKind kind) : server(kind)
{
    ModShareConnection::SetConnectionOpener(
        [this](ServerKind, const QString &text, QString *error) -> std::unique_ptr<Connection> {
            texts << text;
            if (!refusal.isEmpty()) {
                *error = refusal;
                return nullptr;
            }
            server.reopen();
            return std::make_unique<ForwardingConnection>(server);
        });
}

RecordingServers::~RecordingServers() { ModShareConnection::SetConnectionOpener({}); }
