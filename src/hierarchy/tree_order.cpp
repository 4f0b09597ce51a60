#include "hierarchy/tree_order.h"

#include "hierarchy/hierarchy_transaction.h"
#include "platform/sql/connection.h"
#include "platform/views/keyed_tree.h"
#include "shared/data_changes.h"
#include "shared/tree_node_key.h"

#include <QObject>

namespace modDatabase {

// Named, so that the helpers meet no namesake of another file compiled in the same batch.
namespace treeOrderParts {

// The order statement of the level a key letter names; empty for the root and other letters.
QString orderStatement(QChar letter)
{
    switch (letter.unicode()) {
    case 'I':
        return QStringLiteral("UPDATE Plant SET TreeOrder = ? WHERE PlantID = ?");
    case 'M':
        return QStringLiteral("UPDATE Machine SET TreeOrder = ? WHERE MachineID = ?");
    case 'S':
    case 'H':
    case 'T':
    case 'Z':
        return QStringLiteral("UPDATE Point SET TreeOrder = ? WHERE PointID = ?");
    case 'D':
        return QStringLiteral("UPDATE Direction SET TreeOrder = ? WHERE DirectionID = ?");
    default:
        return {};
    }
}

// The child that lets a tree follow stored orders; its end ends the following.
const char *const FollowerName = "treeOrderFollower";

} // namespace treeOrderParts

std::optional<QStringList> MovedSiblingOrder(const QStringList &siblings, const QString &key,
                                             int step)
{
    const qsizetype place = siblings.indexOf(key);
    const qsizetype target = place + step;
    if (place < 0 || (step != -1 && step != 1) || target < 0 || target >= siblings.size())
        return std::nullopt;
    QStringList moved = siblings;
    moved.swapItemsAt(place, target);
    return moved;
}

HierarchyResult SaveSiblingOrder(Connection &connection, const QStringList &siblingKeys)
{
    // Every key is read before anything is written: a damaged key stops the whole.
    QString statement;
    QVector<std::int32_t> ids;
    for (const QString &key : siblingKeys) {
        const std::optional<TreeNodeKey> node = ParseTreeNodeKey(key);
        const QString own = node ? treeOrderParts::orderStatement(node->letter) : QString();
        if (own.isEmpty() || (!statement.isEmpty() && own != statement))
            return {false, QStringLiteral("The order of the item %1 cannot be stored.").arg(key)};
        statement = own;
        ids << node->id;
    }
    if (ids.isEmpty())
        return {};
    return runHierarchyChange(connection, [&](HierarchyResult &result) {
        PreparedStatement &update = connection.prepared(statement);
        for (int place = 0; place < ids.size(); ++place)
            if (!update.exec({place + 1, ids[place]}))
                return false;
        result.done = true;
        return true;
    });
}

HierarchyResult SaveTreeOrder(Connection &connection, const KeyedTree &tree)
{
    const KeyedTreeNode selected = tree.node(tree.selectedKey());
    const std::optional<TreeNodeKey> node = ParseTreeNodeKey(selected.key());
    if (!selected.parent() || !node || treeOrderParts::orderStatement(node->letter).isEmpty())
        return {};
    return SaveSiblingOrder(connection, tree.children(selected.parentKey()));
}

void FollowTreeOrder(KeyedTree &tree, bool follow)
{
    // Made anew each time, so that the tree listens to the notifier of the program as it is now.
    delete tree.findChild<QObject *>(QString::fromLatin1(treeOrderParts::FollowerName),
                                     Qt::FindDirectChildrenOnly);
    if (!follow)
        return;
    auto *follower = new QObject(&tree);
    follower->setObjectName(QString::fromLatin1(treeOrderParts::FollowerName));
    QObject::connect(&dataChanges(), &DataChanges::treeOrderChanged, follower,
                     [&tree](const QStringList &siblingKeys) {
                         // The level is where the tree holds the first of the keys it has.
                         for (const QString &key : siblingKeys) {
                             const KeyedTreeNode node = tree.node(key);
                             if (node) {
                                 tree.orderChildren(node.parentKey(), siblingKeys);
                                 return;
                             }
                         }
                     });
}

} // namespace modDatabase
