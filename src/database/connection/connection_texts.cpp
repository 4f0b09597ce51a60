#include "database/connection/connection_texts.h"

#include "database/server_password.h"
#include "platform/sql_connection.h"

namespace ModShareConnection {

namespace {

ConnectionOpener &installedOpener()
{
    static ConnectionOpener opener;
    return opener;
}

QString login() { return QString::fromLatin1(kServerLogin); }

} // namespace

QString ConnectionText(int serverKind, const QString &driver, const QString &name,
                       const QString &service)
{
    const QString head = QStringLiteral("DRIVER=") + driver;
    switch (serverKind) {
    case int(ServerKind::LocalSqlServer):
        return head + QStringLiteral(";SERVER=(Local);DSN=;DATABASE=") + name
            + QStringLiteral(";UID=") + login() + QStringLiteral(";PWD=") + serverPassword();
    case int(ServerKind::NetworkSqlServer):
        return head + QStringLiteral(";SERVER=") + service + QStringLiteral(";DSN=;DATABASE=")
            + name + QStringLiteral(";UID=") + login() + QStringLiteral(";PWD=")
            + serverPassword();
    case int(ServerKind::Oracle):
        return head + QStringLiteral(";SERVER=") + service + QStringLiteral(";DSN=;UID=") + name
            + QStringLiteral(";PWD=") + serverPassword();
    case int(ServerKind::MsAccess):
        return head + QStringLiteral(";DBQ=") + name
            + QStringLiteral(" ;DefaultDir=;;UID=admin;PWD=;DSN=");
    default:
        return {};
    }
}

QString ConnectionTextValue(const QString &text, const QString &key)
{
    const QString wanted = key.trimmed();
    for (const QString &part : text.split(QLatin1Char(';'))) {
        const int equals = part.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        if (part.left(equals).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return part.mid(equals + 1).trimmed();
    }
    return {};
}

std::unique_ptr<Connection> OpenConnectionText(ServerKind kind, const QString &text,
                                               QString *error)
{
    if (installedOpener())
        return installedOpener()(kind, text, error);
    if (kind == ServerKind::MsAccess) {
        const QString path = ConnectionTextValue(text, QStringLiteral("DBQ"));
        // A registered file that is missing is reported, never created empty in its place.
        return SqlConnection::openSqlite(path, error, false);
    }
    return SqlConnection::openOdbc(kind, text, error);
}

void SetConnectionOpener(ConnectionOpener opener) { installedOpener() = std::move(opener); }

} // namespace ModShareConnection
