// Fills the database trees of every window level by level from the measurement database: the
// plants when a window loads, the machines of a clicked plant, the points and directions of a
// clicked machine; either the whole database or what one route or filter holds. Each level is
// one statement that also brings the stored alarm level of every row, so each new node gets its
// alarm picture as it is added (while the trees show alarm pictures) and the nodes loaded before
// are not read again: opening the last machine of a plant costs what opening the first did.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class Connection;
class KeyedTree;

namespace modDatabase {

// Plant and machine nodes are added with their children pending (they show that they open);
// the fill of a node clears that once its query has run. A level that could not be read is not
// taken for one without rows: the tree says that the database is locked, or for another failure
// that the level was not read and why (KeyedTree::markUnread), and the level is read when the
// user comes back to its node (a click on it or its opening), the views of a tree on
// MainConnection reading it themselves where the window does not.

// How a fill gets a connection again after its read failed: the connection to try next, or null
// to give up. The owner of the connection does the reconnecting; windows that fill from
// MainConnection pass ModShareConnection::ReopenMainConnection.
using Reconnect = std::function<Connection *()>;

// Empties the tree and adds the root ("R", picture 1, or 2 for a route) with the plants of the
// database (routeId 0) or of the route; selects the root and shows every plant. The root text is
// rootText, for a route followed by " - " and routeName. When the plant query cannot be opened
// and a reconnect is given, the query is tried again on the connection it answers, at most three
// times; after that the root reads "No connection to " and rootText, without plants. A database
// that another program holds locked is not connected again: the root reads "Locked by another
// program: " and rootText, without plants. Either text is shown whole, however narrow the tree.
void FillTreePlants(Connection &connection, KeyedTree &tree, const QString &rootText,
                    std::int32_t routeId, const QString &routeName, const Reconnect &reconnect);

// Adds the machines of a plant under its node "I<plantId>", unless plantId is 0 or the tree's
// selected node has children already (a node is filled once). When another program's lock
// keeps them from the tree, a row under the plant reads "Locked by another program: " and the
// name the root shows; when they could not be read for another reason, "Not read: " and why.
void FillTreeMachines(Connection &connection, KeyedTree &tree, std::int32_t plantId,
                      std::int32_t routeId);

// Adds the points of a machine under "M<machineId>" and the directions of each vibration point
// under its point, with the same rules as FillTreeMachines, read in one statement. In a route
// only the directions included in it are shown.
void FillTreePoints(Connection &connection, KeyedTree &tree, std::int32_t machineId,
                    std::int32_t routeId);

// Adds the directions of a point again under "S<pointId>" (after the point node was moved),
// with the plain direction picture.
void RefillDirectionNodes(Connection &connection, std::int32_t pointId, KeyedTree &tree);

// Whether the item of a node has rows below it in the database, whatever the tree has loaded:
// machines of a plant, points of a machine, directions of a point, measurements of a direction,
// plants under the root. Manual-entry values of a point do not count. A key that does not parse
// or a failed read answer true, so that a delete asks rather than goes ahead unwarned.
[[nodiscard]] bool HasLowerLevels(Connection &connection, const QString &key);

} // namespace modDatabase
