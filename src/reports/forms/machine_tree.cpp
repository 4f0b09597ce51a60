/*
 * Fills a report window's tree with the plants of the main connection under the active database
 * and filter, and loads a node's machines when the node starting with "I" is selected. The
 * machines get no pending children, so they cannot be expanded. NodeId reads a node's id back from
 * its key.
 */
#include "reports/forms/machine_tree.h"

#include "hierarchy/database_edit_levels.h"
#include "hierarchy/tree_loading.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "shared/globals.h"

namespace Reports {

void FillMachineTree(KeyedTreeView &view)
{
    Globals &g = globals();
    // Without a connection no plants are loaded, but the root "R" is still expanded.
    if (Connection *connection = openMainConnection())
        modDatabase::FillTreePlants(*connection, view.tree(), g.ActiveDatabaseName,
                                    g.ActiveFilterID, g.ActiveFilterName, {});
    view.tree().setExpanded(QStringLiteral("R"), true);
}

QString FollowSelectedNode(KeyedTreeView &view)
{
    const QString key = view.tree().selectedKey();
    if (key.startsWith(QLatin1Char('I')))
        if (Connection *connection = openMainConnection()) {
            modDatabase::FillTreeMachines(*connection, view.tree(), NodeId(key),
                                          globals().ActiveFilterID);
            // The report trees end with the machines: none offers points to open.
            for (const QString &machine : view.tree().children(key))
                view.tree().setChildrenPending(machine, false);
        }
    return key;
}

qint32 NodeId(const QString &key) { return DatabaseEdit::parseNodeKey(key).id; }

} // namespace Reports
