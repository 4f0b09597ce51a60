/*
 * Stores the order of one level of a route tree. The letter of the selected node's key picks the
 * update statement for its table. Its siblings are taken in the order the tree shows them, and
 * each is numbered from 1 inside one transaction. Every sibling is checked before anything is
 * written.
 */
#include "routes/route_order.h"

#include "platform/sql/connection.h"
#include "platform/views/keyed_tree.h"
#include "routes/route_keys.h"

#include <QList>

namespace modDatabase {

namespace {

// The update that stores the place of an entry, by the letter of its key; empty for the root.
QString orderStatement(QChar letter)
{
    // The four point letters share the RPoint update, so siblings of mixed point kinds still count
    // as one level.
    switch (letter.unicode()) {
    case 'F':
        return QStringLiteral("UPDATE RPlant SET RFIndex = ? WHERE RFID = ?");
    case 'M':
        return QStringLiteral("UPDATE RMachine SET RMIndex = ? WHERE RMID = ?");
    case 'S':
    case 'H':
    case 'T':
    case 'Z':
        return QStringLiteral("UPDATE RPoint SET RPIndex = ? WHERE RPID = ?");
    case 'D':
        return QStringLiteral("UPDATE RDirection SET RDIndex = ? WHERE RDID = ?");
    default:
        return {};
    }
}

} // namespace

bool SaveRouteOrder(Connection &connection, const KeyedTree &routeTree)
{
    const KeyedTreeNode selected = routeTree.node(routeTree.selectedKey());
    const auto key = RouteKeys::ParseTreeKey(selected.key());
    // A selected key that does not parse writes nothing.
    if (!key)
        return false;
    const QString sql = orderStatement(key->letter);
    // The root, or any unknown letter, gives no statement, so nothing is written.
    if (sql.isEmpty())
        return false;
    const QStringList siblings = routeTree.children(selected.parentKey());
    QList<std::int32_t> ids;
    for (const QString &sibling : siblings) {
        const auto entry = RouteKeys::ParseTreeKey(sibling);
        // Siblings are compared by statement text, and one from another table refuses the whole
        // save before the transaction begins.
        if (!entry || orderStatement(entry->letter) != sql)
            return false;
        ids << entry->id;
    }
    return inTransaction(connection, [&] {
        PreparedStatement &store = connection.prepared(sql);
        // Positions count from 1: siblings F7, F3, F9 give RFIndex 1 for id 7, 2 for id 3 and 3
        // for id 9.
        for (int position = 0; position < ids.size(); ++position)
            if (!store.exec({position + 1, ids.at(position)}))
                return false;
        return true;
    });
}

} // namespace modDatabase
