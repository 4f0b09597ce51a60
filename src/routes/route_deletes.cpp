/*
 * Deletes a route entry at any of five levels, together with every entry beneath it. It hands the
 * level table to NestedDelete inside one transaction, with a busy pointer shown while it runs.
 */
#include "routes/route_deletes.h"

#include "shared/busy_pointer.h"
#include "platform/sql/connection.h"
#include "shared/nested_delete.h"

namespace modDatabase {

namespace {

enum LevelIndex { RouteLevel, PlantLevel, MachineLevel, PointLevel, DirectionLevel };

// Each row names a table, its id column and the column that links it to the level above. The order
// must match LevelIndex, because that index picks the starting row.
const NestedDelete::Level Levels[] = {
    {"Route", "RRID", nullptr, {}},
    {"RPlant", "RFID", "RRID", {}},
    {"RMachine", "RMID", "RFID", {}},
    {"RPoint", "RPID", "RMID", {}},
    {"RDirection", "RDID", "RPID", {}},
};

bool deleteWithEntries(Connection &connection, int top, std::int32_t id)
{
    const BusyPointer busy;
    bool deleted = false;
    const bool committed = inTransaction(connection, [&] {
        return NestedDelete::DeleteRowAndBelow(connection, Levels, top, id, deleted);
    });
    // Returns true only when the transaction committed and DeleteRowAndBelow reported a deletion.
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
