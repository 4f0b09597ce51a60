// Stands in for the database servers that cannot run here: while installed, every connection
// that the program opens from a connection text reaches one recording connection that the test
// keeps, so its statements can be read after the procedure has dropped its connection.
#pragma once

#include "support/recording_connection.h"

#include <QString>
#include <QStringList>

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

    // The program's login exists on the server: the login step finds it and makes none.
    void knowProgramLogin();
};
