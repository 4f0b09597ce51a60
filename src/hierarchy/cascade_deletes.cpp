/*
 * Every public delete passes its id and its level's index into Levels to deleteWhole. deleteWhole
 * holds a BusyPointer for the call and runs the nested delete inside runHierarchyChange, which
 * fills in the returned HierarchyResult, while the delete itself sets result.done.
 * DeletePointInOpenTransaction calls the same nested delete directly, with no wrapper, so the
 * transaction stays with its caller.
 */
#include "hierarchy/cascade_deletes.h"

#include "shared/busy_pointer.h"
#include "hierarchy/hierarchy_transaction.h"
#include "platform/sql/connection.h"
#include "shared/nested_delete.h"

namespace modDatabase {

namespace {

// These values index Levels, so they must stay in the same order as its rows: Plant 0, Machine 1,
// Point 2, Direction 3.
enum LevelIndex { PlantLevel, MachineLevel, PointLevel, DirectionLevel };

// Each level's referring tables: a direction's measurements go with it (the spectra, the time
// signals, those of a spectrum's date and the ones without a spectrum alike, and the envelope
// values).
const NestedDelete::Level Levels[] = {
    {"Plant", "PlantID", nullptr, {"RPlant", "GPlant"}},
    {"Machine", "MachineID", "PlantID", {"RMachine", "GMachine", "NotePad", "MachDesc"}},
    {"Point", "PointID", "MachineID", {"MEData", "RPoint"}},
    {"Direction", "DirectionID", "PointID",
     {"Data", "TimeSignalData", "EnvelopeData", "GDirection", "RDirection"}},
};

// `top` is the LevelIndex row the cascade starts from; the rows after it in Levels are the levels
// below.
bool deleteFrom(Connection &connection, int top, std::int32_t id, bool &deleted)
{
    return NestedDelete::DeleteRowAndBelow(connection, Levels, top, id, deleted);
}

HierarchyResult deleteWhole(Connection &connection, std::int32_t id, int top)
{
    BusyPointer busy;
    return runHierarchyChange(connection, [&](HierarchyResult &result) {
        // The delete reports whether the item's own row went straight into the result's done flag.
        return deleteFrom(connection, top, id, result.done);
    });
}

} // namespace

HierarchyResult DeletePlant(Connection &connection, std::int32_t plantId)
{
    return deleteWhole(connection, plantId, PlantLevel);
}

HierarchyResult DeleteMachine(Connection &connection, std::int32_t machineId)
{
    return deleteWhole(connection, machineId, MachineLevel);
}

HierarchyResult DeletePoint(Connection &connection, std::int32_t pointId)
{
    return deleteWhole(connection, pointId, PointLevel);
}

HierarchyResult DeleteDirection(Connection &connection, std::int32_t directionId)
{
    return deleteWhole(connection, directionId, DirectionLevel);
}

bool DeletePointInOpenTransaction(Connection &connection, std::int32_t pointId, bool &deleted)
{
    // Starts false here, whatever value the caller passed in.
    deleted = false;
    return deleteFrom(connection, PointLevel, pointId, deleted);
}

} // namespace modDatabase
