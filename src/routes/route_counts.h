// The counts of a route tree that the route editor shows under it.
#pragma once

class KeyedTree;

namespace RouteCounts {

struct Counts {
    int machines = 0;
    int points = 0;       // included points of every kind; a vibration point always counts
    int directions = 0;   // included directions
};

// Counts the nodes of a route tree by the letter of their key: every machine entry, and the
// point and direction entries whose tag does not hold "Ex". Plant entries and the root are not
// counted.
Counts Count(const KeyedTree &routeTree);

} // namespace RouteCounts
