// The connection texts of the four engines a registered database can live on, and the opening
// of a connection from such a text.
#pragma once

#include "platform/sql/connection.h"

#include <QString>
#include <functional>
#include <memory>

namespace ModShareConnection {

// The program's own login on SQL Server; its password is serverPassword().
inline constexpr char kServerLogin[] = "ORV";

// The text that opens a registered database: `driver` is the engine's Server.Driver, `name` the
// registered Name (database, Oracle user or file path) and `service` the server or Oracle
// service. Every value is written by the ODBC rules (braced when it holds ";", "{" or "}"), so
// a typed name or service cannot add attributes to the text. Empty for a kind outside 1 to 4.
// The text holds the server password: never log or show it.
QString ConnectionText(int serverKind, const QString &driver, const QString &name,
                       const QString &service);

// The value of one key of a connection text ("DBQ"), matched without regard to case and
// trimmed of blanks as ODBC drivers read it, a braced value unbraced; empty when the key is
// missing.
QString ConnectionTextValue(const QString &text, const QString &key);

// Opens a connection from a text: the MS Access kind opens the file that DBQ names (an
// existing file only), the server kinds go through ODBC with the text as it stands. On failure:
// nullptr, and *error says why without repeating the text.
std::unique_ptr<Connection> OpenConnectionText(ServerKind kind, const QString &text,
                                               QString *error);

// Replaces how OpenConnectionText opens connections, so that the statements sent to servers
// that cannot run here can be recorded. An empty function restores the real opening.
using ConnectionOpener =
    std::function<std::unique_ptr<Connection>(ServerKind, const QString &text, QString *error)>;
void SetConnectionOpener(ConnectionOpener opener);

} // namespace ModShareConnection
