// Creates, renames and switches routes and filters: a Route row per route or filter, and the
// included flags of its point and direction entries.
#pragma once

#include <QString>
#include <cstdint>

class Connection;

namespace modDatabase {

// The kind of a Route row, held in its column RRDir. The lists also count 2 as a route.
enum class RouteKind : std::uint8_t { Filter = 0, Route = 1 };

// Adds a route or filter of that name (stored exactly as given, as a bound value). The number
// of rows inserted: 1, or 0 when the engine refused the row. newId, when given, takes the id
// the engine gave the row.
[[nodiscard]] int AddRoute(Connection &connection, const QString &name, RouteKind kind,
             std::int32_t *newId = nullptr);

// Gives a route or filter a new name. The number of rows changed: 1, or 0 when there is no
// such route or the engine refused.
[[nodiscard]] int RenameRoute(Connection &connection, std::int32_t routeId, const QString &name);

// Store 0 in the included flag of a direction or point entry when excluded, 1 otherwise. The
// number of rows changed: 1, or 0 when the entry is gone or the engine refused.
[[nodiscard]] int SetRouteDirectionSelected(Connection &connection, std::int32_t directionEntryId,
                              bool excluded);
[[nodiscard]] int SetRoutePointSelected(Connection &connection, std::int32_t pointEntryId, bool excluded);

} // namespace modDatabase
