/*
 * Fills the three tree levels of the windows that follow the active filter. Each level is filled
 * from the main connection, using the active filter's id from the globals, and the plant level
 * also passes the database and filter names. When openMainConnection gives null, the tree is left
 * untouched.
 */
#include "routes/active_filter_trees.h"

#include "hierarchy/tree_loading.h"
#include "shell/globals.h"

namespace ActiveFilter {

void FillTreePlants(KeyedTree &tree)
{
    const Globals &g = globals();
    if (Connection *connection = openMainConnection())
        modDatabase::FillTreePlants(*connection, tree, g.ActiveDatabaseName, g.ActiveFilterID,
                                    g.ActiveFilterName);
}

void FillTreeMachines(KeyedTree &tree, std::int32_t plantId)
{
    if (Connection *connection = openMainConnection())
        modDatabase::FillTreeMachines(*connection, tree, plantId, globals().ActiveFilterID);
}

void FillTreePoints(KeyedTree &tree, std::int32_t machineId)
{
    if (Connection *connection = openMainConnection())
        modDatabase::FillTreePoints(*connection, tree, machineId, globals().ActiveFilterID);
}

} // namespace ActiveFilter
