/*
 * Writes Route rows and the included flags of route entries. AddRoute inserts inside a
 * transaction, passing the table's Oracle sequence, and reads back the id the engine gave. The
 * rename and the two flag setters each change one row through RouteSql::updateOneRow and pass on
 * its count.
 */
#include "routes/route_records.h"

#include "platform/sql/connection.h"
#include "routes/route_sql.h"

#include <limits>

namespace modDatabase {

int AddRoute(Connection &connection, const QString &name, RouteKind kind, std::int32_t *newId)
{
    // The table name is used only to look up its Oracle sequence.
    const QString table = QStringLiteral("Route");
    std::int32_t id = 0;
    const bool added = inTransaction(connection, [&] {
        const std::optional<qint64> given = connection.insertReturningId(
            QStringLiteral("INSERT INTO Route (RRName,RRDir) VALUES (?, ?)"),
            {name, int(kind)}, RouteSql::oracleSequence(table));
        // No id, or one above the int32 range, fails the step, and AddRoute then answers 0.
        if (!given || *given > std::numeric_limits<std::int32_t>::max())
            return false;
        id = std::int32_t(*given);
        return true;
    });
    if (!added)
        return 0;
    // newId is written only after a successful insert and is left as it was on 0.
    if (newId)
        *newId = id;
    return 1;
}

int RenameRoute(Connection &connection, std::int32_t routeId, const QString &name)
{
    return RouteSql::updateOneRow(connection, QStringLiteral("Route"), QStringLiteral("RRName = ?"),
                                  QStringLiteral("RRID"), routeId, {name});
}

int SetRouteDirectionSelected(Connection &connection, std::int32_t directionEntryId,
                              bool excluded)
{
    // The column holds "included": excluded true stores 0 and false stores 1.
    return RouteSql::updateOneRow(connection, QStringLiteral("RDirection"),
                                  QStringLiteral("RDSpBoolean = ?"), QStringLiteral("RDID"),
                                  directionEntryId, {excluded ? 0 : 1});
}

int SetRoutePointSelected(Connection &connection, std::int32_t pointEntryId, bool excluded)
{
    return RouteSql::updateOneRow(connection, QStringLiteral("RPoint"),
                                  QStringLiteral("RPSpBoolean = ?"), QStringLiteral("RPID"),
                                  pointEntryId, {excluded ? 0 : 1});
}

} // namespace modDatabase
