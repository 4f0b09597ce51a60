/*
 * Builds the connection text for each server kind and opens connections from such texts, with an
 * optional hook in the shared globals that replaces the opening. ConnectionText assembles a text
 * from the driver, name and service. ConnectionTextValue reads one attribute back, which
 * OpenConnectionText uses to get the file path for the MsAccess kind. SetConnectionOpener installs
 * or clears the hook, which is consulted first on every open.
 */
#include "database/connection/connection_texts.h"

#include "database/server_password.h"
#include "platform/sql/odbc_text.h"
#include "platform/sql/sql_connection.h"
#include "shared/globals.h"

namespace ModShareConnection {

namespace {

// Built on each call from the login constant the header declares.
QString login() { return QString::fromLatin1(kServerLogin); }

} // namespace

QString ConnectionText(int serverKind, const QString &driver, const QString &name,
                       const QString &service)
{
    using OdbcText::value;
    const QString head = QStringLiteral("DRIVER=") + OdbcText::driverValue(driver);
    const QString password = value(serverPassword());
    switch (serverKind) {
    case int(ServerKind::LocalSqlServer):
        // The local kind ignores `service`: its server is fixed, so only the database name comes
        // from the registration.
        return head + QStringLiteral(";SERVER=(Local);DSN=;DATABASE=") + value(name)
            + QStringLiteral(";UID=") + login() + QStringLiteral(";PWD=") + password;
    case int(ServerKind::NetworkSqlServer):
        return head + QStringLiteral(";SERVER=") + value(service)
            + QStringLiteral(";DSN=;DATABASE=") + value(name) + QStringLiteral(";UID=") + login()
            + QStringLiteral(";PWD=") + password;
    case int(ServerKind::Oracle):
        return head + QStringLiteral(";SERVER=") + value(service) + QStringLiteral(";DSN=;UID=")
            + value(name) + QStringLiteral(";PWD=") + password;
    case int(ServerKind::MsAccess):
        // The MsAccess kind sends no server password; `name` is the file path that
        // OpenConnectionText reads back as DBQ.
        return head + QStringLiteral(";DBQ=") + value(name)
            + QStringLiteral(" ;DefaultDir=;;UID=admin;PWD=;DSN=");
    default:
        return {};
    }
}

QString ConnectionTextValue(const QString &text, const QString &key)
{
    return OdbcText::attribute(text, key);
}

std::unique_ptr<Connection> OpenConnectionText(ServerKind kind, const QString &text,
                                               QString *error)
{
    // An installed opener receives every kind, the MsAccess file included; an empty function tests
    // false here and falls through to the real opening.
    if (const ConnectionOpener &opener = globals().Hooks.ConnectionOpener)
        return opener(kind, text, error);
    if (kind == ServerKind::MsAccess) {
        const QString path = ConnectionTextValue(text, QStringLiteral("DBQ"));
        // A registered file that is missing is reported, never created empty in its place.
        return SqlConnection::openSqlite(path, error, false);
    }
    // Any kind other than MsAccess is handed to ODBC with the text exactly as built.
    return SqlConnection::openOdbc(kind, text, error);
}

void SetConnectionOpener(ConnectionOpener opener)
{
    globals().Hooks.ConnectionOpener = std::move(opener);
}

} // namespace ModShareConnection
