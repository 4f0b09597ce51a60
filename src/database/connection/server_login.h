// Preparing SQL Server for the program: starting the local server's service and making the
// program's own login.
#pragma once

#include <QByteArray>
#include <QString>

namespace ModShareConnection {

// Requests that the service manager understands.
inline constexpr int kStartService = 1;
inline constexpr int kServiceRequest6 = 6;

// Runs the service manager of a SQL Server installed on this computer with request 1 (start the
// service) or 6. True when the service manager was started; False when no local server is
// installed (always on Linux), for another request, or on any failure. Shows nothing.
[[nodiscard]] bool ControlSqlServerService(int request);

// The fixed security identifier of the program's login: one byte per character.
QByteArray ServerLoginSid();

// Makes sure that the server has the program's login with the database-creator role (never the
// system-administrator role) and a user of it in the master database, connecting with an
// administrator account of the server. True when both were found or made without any failure.
// Shows nothing. A login that exists already keeps the roles it has. On False, *error holds the
// driver's or the server's reason for the first failure (never the connection text, so never a
// password).
[[nodiscard]] bool CreateServerLogin(const QString &driver, const QString &server, const QString &user,
                       const QString &password, QString *error = nullptr);

} // namespace ModShareConnection
