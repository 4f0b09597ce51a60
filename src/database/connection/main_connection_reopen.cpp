/*
 * Closes MainConnection and reopens it with the same kind and connection text, putting the new
 * connection in its place.
 */
#include "database/connection/main_connection_reopen.h"

#include "platform/sql/sql_connection.h"
#include "shared/globals.h"

namespace ModShareConnection {

Connection *ReopenMainConnection()
{
    std::unique_ptr<Connection> &main = globals().MainConnection;
    if (!main)
        return nullptr;
    const ServerKind kind = main->kind();
    const QString text = main->connectionText();
    if (main->isOpen())
        main->close();
    QString error;
    std::unique_ptr<Connection> fresh;
    if (kind == ServerKind::MsAccess)
        fresh = SqlConnection::openSqlite(text, &error);
    else
        fresh = SqlConnection::openOdbc(kind, text, &error);
    // When the open fails, the old closed connection stays and the error text is not passed on.
    if (fresh)
        main = std::move(fresh);
    return main.get();
}

} // namespace ModShareConnection
