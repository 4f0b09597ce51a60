#include "routes/route_deletes.h"

#include "database/schema/busy_pointer.h"
#include "platform/connection.h"

namespace modDatabase {

namespace {

// One level of a route: its table and key, and the column that links it to the level above.
struct Level {
    const char *table;
    const char *key;
    const char *parentColumn;   // null for the route itself
};

enum LevelIndex { RouteLevel, PlantLevel, MachineLevel, PointLevel, DirectionLevel };

const Level Levels[] = {
    {"Route", "RRID", nullptr},
    {"RPlant", "RFID", "RRID"},
    {"RMachine", "RMID", "RFID"},
    {"RPoint", "RPID", "RMID"},
    {"RDirection", "RDID", "RPID"},
};

QString latin(const char *text) { return QString::fromLatin1(text); }

// The condition on the parent column of `level` that selects its rows below the deleted row of
// level `top`, through the levels between; each statement binds the one id.
QString rowsBelow(int level, int top)
{
    const Level &parent = Levels[level - 1];
    if (level - 1 == top)
        return latin(Levels[level].parentColumn) + QStringLiteral(" = ?");
    return latin(Levels[level].parentColumn) + QStringLiteral(" IN (SELECT ")
           + latin(parent.key) + QStringLiteral(" FROM ") + latin(parent.table)
           + QStringLiteral(" WHERE ") + rowsBelow(level - 1, top) + QLatin1Char(')');
}

bool deleteWithEntries(Connection &connection, int top, std::int32_t id)
{
    const BusyPointer busy;
    bool deleted = false;
    const QVariantList bound{id};
    const bool committed = inTransaction(connection, [&] {
        for (int level = DirectionLevel; level > top; --level)
            if (!connection.exec(QStringLiteral("DELETE FROM ") + latin(Levels[level].table)
                                     + QStringLiteral(" WHERE ") + rowsBelow(level, top),
                                 bound))
                return false;
        const QString own = QStringLiteral(" FROM ") + latin(Levels[top].table)
                            + QStringLiteral(" WHERE ") + latin(Levels[top].key)
                            + QStringLiteral(" = ?");
        const QVariant found = connection.scalar(QStringLiteral("SELECT COUNT(*)") + own, bound);
        if (!found.isValid() || !connection.exec(QStringLiteral("DELETE") + own, bound))
            return false;
        deleted = found.toInt() == 1;
        return true;
    });
    return committed && deleted;
}

} // namespace

bool DeleteRoute(Connection &connection, std::int32_t routeId)
{
    return deleteWithEntries(connection, RouteLevel, routeId);
}

bool DeleteRoutePlant(Connection &connection, std::int32_t plantEntryId)
{
    return deleteWithEntries(connection, PlantLevel, plantEntryId);
}

bool DeleteRouteMachine(Connection &connection, std::int32_t machineEntryId)
{
    return deleteWithEntries(connection, MachineLevel, machineEntryId);
}

bool DeleteRoutePoint(Connection &connection, std::int32_t pointEntryId)
{
    return deleteWithEntries(connection, PointLevel, pointEntryId);
}

bool DeleteRouteDirection(Connection &connection, std::int32_t directionEntryId)
{
    return deleteWithEntries(connection, DirectionLevel, directionEntryId);
}

} // namespace modDatabase
