// The stored sibling order of plants, machines, points and directions: a move of one node among
// its siblings, the writing of a level's order (TreeOrder 1 to n) and the trees that follow a
// newly stored order.
#pragma once

#include "hierarchy/hierarchy_result.h"

#include <QStringList>
#include <optional>

class Connection;
class KeyedTree;

namespace modDatabase {

// The sibling keys in their new order after `key` moved one place up (step -1) or down (+1);
// nullopt when it is not among them, or already first (up) or last (down).
std::optional<QStringList> MovedSiblingOrder(const QStringList &siblings, const QString &key,
                                             int step);

// Stores the order of the keys as TreeOrder 1 to n of their rows, in one transaction. The keys
// are of one level: plants "I", machines "M", points "S", "H", "T", "Z" or directions "D". A
// key of another level or that does not parse writes nothing and fails, as does any refused
// statement, which leaves every row as it was.
HierarchyResult SaveSiblingOrder(Connection &connection, const QStringList &siblingKeys);

// Stores the order of the selected node's siblings, as the tree shows them, the node among
// them. Nothing is written for the root or while nothing is selected (not a failure).
HierarchyResult SaveTreeOrder(Connection &connection, const KeyedTree &tree);

// Lets the tree show every order stored from now on (a move in the editor) by putting its
// nodes of that level into the new order; false stops that. For trees that list the whole
// database by its stored order, not by a route's.
void FollowTreeOrder(KeyedTree &tree, bool follow);

} // namespace modDatabase
