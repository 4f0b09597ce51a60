// The database trees of the windows that follow the active filter: each level is filled from
// the main connection, restricted to the plants, machines, points and directions of the active
// filter while one is active (ActiveFilterID not 0), and the root names the filter.
#pragma once

#include <cstdint>

class KeyedTree;

namespace ActiveFilter {

// Each does nothing while no database is connected.
void FillTreePlants(KeyedTree &tree);
void FillTreeMachines(KeyedTree &tree, std::int32_t plantId);
void FillTreePoints(KeyedTree &tree, std::int32_t machineId);

} // namespace ActiveFilter
