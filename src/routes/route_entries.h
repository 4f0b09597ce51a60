// Fills routes and filters: a machine with its points and directions, or every machine of a
// plant, filed under the route's entry of the machine's plant.
#pragma once

#include <cstdint>

class Connection;

namespace modDatabase {

// The place of new plant and machine entries among their siblings: after every entry whose
// place the user has stored (1..n), in the order in which they were made.
constexpr std::int32_t NewRouteEntryIndex = 1000000;

// Adds the machine to the route under the route's entry of plantId (made on first use), with
// an included entry for each of its points (without the manual-entry points unless
// includeManualEntry) and for each direction of those points, in the database's order, as one
// transaction. The new machine entry's RMID, with plantEntryId set to the plant entry used; 0
// when the machine is in the route already (under any plant entry: with showMessage the user is
// told so) or the engine refused, and plantEntryId keeps the caller's value.
[[nodiscard]] std::int32_t AddMachineToRoute(Connection &connection, std::int32_t routeId,
                               std::int32_t machineId, std::int32_t plantId, bool showMessage,
                               std::int32_t &plantEntryId, bool includeManualEntry);

// Adds every machine of the plant that is not in the route yet, in the database's order,
// without a message for those that are, as one transaction: all of them or none. plantEntryId
// is set to the plant entry used when a machine was added. False when the engine refused.
[[nodiscard]] bool AddPlantToRoute(Connection &connection, std::int32_t routeId, std::int32_t plantId,
                     std::int32_t &plantEntryId, bool includeManualEntry);

} // namespace modDatabase
