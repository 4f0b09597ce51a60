// Shows routes and filters: the list of the routes and filters of the database in one of four
// kinds, and the tree of one route or filter in measuring order. The instrument's route load
// walks that tree in the order its nodes were added, so the order of adding is binding.
#pragma once

#include <QString>
#include <cstdint>

class Connection;
class KeyedTree;
class ListItems;

namespace modDatabase {

// What a route list shows.
enum class RouteListKind {
    FilterChoice = 1,   // the no-filter row "R0", then the filters and the routes of kind 1
    All = 2,            // every route and filter
    Routes = 3,         // routes (RRDir 1 or 2)
    Filters = 4,        // filters (RRDir 0)
};

// The hidden column of a list row that holds the kind of editor to open it in: "4" a filter,
// "2" a route.
constexpr int TypeIdColumn = 2;

// Empties the list and fills it: a name column (two thirds of widthTwips), a type column (one
// third) and the hidden TypeID column; one row per route or filter in id order, key "R" & RRID,
// picture 2; in the filter choice first the row "R0" with the active database's name and "No
// Filter".
// The first row is selected when the database holds a route or filter of the kind. With
// yieldEach the event loop runs once after each row. A failed read leaves the columns (and the
// "R0" row) and answers false; the connection's lastError() says why.
[[nodiscard]] bool FillRouteList(Connection &connection, ListItems &list, RouteListKind kind, bool yieldEach,
                   double widthTwips);

// Empties the tree and shows the route: the root "R" with rootText (picture 2, or 34 when the
// route has no plant entry), its plant entries expanded, their machine entries collapsed, with
// every point and direction entry; then selects the root. A routeId of 0 leaves the tree as
// it is. False when a read of the route failed (the connection's lastError() says why): the
// tree then holds what was read before it, or only the root when the plant entries were not.
[[nodiscard]] bool FillRouteTree(Connection &connection, KeyedTree &tree, std::int32_t routeId,
                   const QString &rootText);

// Adds the plant entry "F" & plantEntryId under the root and its machine entries with their
// points and directions. A node whose key is in the tree already is left as it is (its text,
// picture, tag and children), and what is missing below it is added, so one branch can be
// brought back into a tree that holds the rest of the route. An id of 0 does nothing. False
// when a read failed.
[[nodiscard]] bool FillRouteTreeMachines(Connection &connection, KeyedTree &tree, std::int32_t plantEntryId,
                           const QString &plantText);

// Adds the point entries of a machine entry under "M" & machineEntryId and the direction
// entries of each vibration point under it, with the pictures and tags of their included
// flags, under the same rule. False when a read failed.
[[nodiscard]] bool FillRouteTreePoints(Connection &connection, KeyedTree &tree, std::int32_t machineEntryId);

} // namespace modDatabase
