/*
 * Quotes a name as a bracketed SQL Server identifier.
 */
#include "database/connection/server_identifier.h"

namespace ModShareConnection {

QString QuotedServerIdentifier(const QString &name)
{
    QString inner = name;
    // Example: a]b becomes [a]]b].
    inner.replace(QLatin1Char(']'), QStringLiteral("]]"));
    return QLatin1Char('[') + inner + QLatin1Char(']');
}

} // namespace ModShareConnection
