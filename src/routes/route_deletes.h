// Deletes a route or filter, or one of its entries, with every entry below it. Each delete is
// one transaction of one statement per level, the lowest level first, so the order holds on
// engines that cascade deletes and on those that do not.
#pragma once

#include <cstdint>

class Connection;

namespace modDatabase {

// True when exactly the given row was deleted, with everything below it; false for an id that
// no longer exists or a failed statement (then nothing at all was deleted).
[[nodiscard]] bool DeleteRoute(Connection &connection, std::int32_t routeId);
[[nodiscard]] bool DeleteRoutePlant(Connection &connection, std::int32_t plantEntryId);
[[nodiscard]] bool DeleteRouteMachine(Connection &connection, std::int32_t machineEntryId);
[[nodiscard]] bool DeleteRoutePoint(Connection &connection, std::int32_t pointEntryId);
[[nodiscard]] bool DeleteRouteDirection(Connection &connection, std::int32_t directionEntryId);

} // namespace modDatabase
