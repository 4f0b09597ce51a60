// Deletes a plant, machine, point or direction with everything below it and every row of the
// route, graph, note and value tables that refers to it. Each delete is one transaction of one
// statement per table, however many items lie below: a failure anywhere leaves the database as
// it was.
#pragma once

#include "hierarchy/hierarchy_result.h"

#include <cstdint>

class Connection;

namespace modDatabase {

// done when the item's own row was deleted (false for an id that does not exist, which is no
// failure); error when a statement failed, and then nothing at all was deleted.
HierarchyResult DeletePlant(Connection &connection, std::int32_t plantId);
HierarchyResult DeleteMachine(Connection &connection, std::int32_t machineId);
HierarchyResult DeletePoint(Connection &connection, std::int32_t pointId);
HierarchyResult DeleteDirection(Connection &connection, std::int32_t directionId);

// The point cascade for a caller that already holds a transaction on the connection (the copy
// of a machine from a template replaces every point inside its own transaction). False at the
// first failed statement, which the caller rolls back; `deleted` tells whether the point's row
// went.
[[nodiscard]] bool DeletePointInOpenTransaction(Connection &connection, std::int32_t pointId, bool &deleted);

} // namespace modDatabase
