// Opening registered databases: the active one on MainConnection, or any registration on a
// connection of the caller's own. Every open replays the schema upgrade of the database's
// engine and checks that the database is a measurement database.
#pragma once

#include "platform/sql/connection.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

namespace ModShareConnection {

// A registration as the open reads it: a Register row with its Server row.
struct Registration {
    QString displayName;    // Register.LumavexName
    QString databaseName;   // Register.Name: database on a server, Oracle user or file path
    int serverKind = 0;     // Register.ServerID, a ServerKind code
    QString service;        // Register.Service; " " when Null, "(Local)" on the local server
    QString serverName;     // Server.ServerName
    QString driver;         // Server.Driver
};

// Opens registration `registerId` of `registry` on `connection`, which is closed and replaced
// first. Answers True when the database opened and passed the format check; readOnly then
// tells whether it failed the write test. When the registration is found, `registration` is
// filled from it; otherwise it keeps what the caller passed in.
// A registry that cannot be read puts its description into *registryError and shows nothing
// (without registryError it is shown here); a registration that does not exist, an engine that
// refuses the connection and a database of the wrong format are shown here.
[[nodiscard]] bool OpenNewConnection(std::int32_t registerId, Connection *registry,
                       std::unique_ptr<Connection> &connection, Registration &registration,
                       bool &readOnly, QString *registryError = nullptr);

// The windows an open of the active database that closes the other windows closes, in the
// order it closes them: every loaded window from the last loaded down to the second, but the
// splash, the main window and the change-active-database dialog.
[[nodiscard]] QList<QPointer<QObject>> WindowsClosedByOpen();

// (Re)opens the active registration ("Database" "LvxDatabaseID", default 1) on MainConnection
// and sets the Active... globals from it; ActiveFilterID becomes 0. closeOtherWindows first
// unloads the WindowsClosedByOpen, the caller's own window included; one that keeps its close
// stays (a caller that changes which database is active asks them all first). readOnly, when given,
// receives the write test's answer. Answers True when the database is open and of the right
// format; every failure is shown inside. A registry that cannot be read leaves no database open
// and keeps the Active... names only when they were read for the same registration.
[[nodiscard]] bool OpenServer(bool closeOtherWindows, bool *readOnly = nullptr);

} // namespace ModShareConnection
