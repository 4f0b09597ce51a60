// The plant and machine tree of the report windows: the plants of the active database (or of
// the active filter) under the root, the machines of a plant loaded when it is selected.
#pragma once

#include <QString>
#include <QtGlobal>

class KeyedTreeView;

namespace Reports {

// Fills the tree with the root, selected, and the plants.
void FillMachineTree(KeyedTreeView &view);

// Acts on the tree's selected node: a plant gets its machines, once. Returns the node's key.
QString FollowSelectedNode(KeyedTreeView &view);

// The id behind the key letter of a node; 0 for the root or a key without one.
qint32 NodeId(const QString &key);

} // namespace Reports
