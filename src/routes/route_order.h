// Stores the order the user gave the entries of a route tree.
#pragma once

class Connection;
class KeyedTree;

namespace modDatabase {

// Numbers the selected node of a route tree and all its siblings 1, 2, 3, ... in the order the
// tree shows them, in the Index column of their level (RFIndex, RMIndex, RPIndex, RDIndex), as
// one transaction. Writes nothing for the root, for no selection or for a sibling whose key is
// not a route-tree key. False when nothing was written.
[[nodiscard]] bool SaveRouteOrder(Connection &connection, const KeyedTree &routeTree);

} // namespace modDatabase
