/*
 * Carries out the remove, exclude/include and move commands on a shown route tree, each driven by
 * a node key that RouteKeys parses into a letter and an entry id. StateAfterClick only picks the
 * command's face. Toggle and RemoveEntry write to the database first and change the tree only when
 * that succeeded. MoveSelected reorders the tree before storing the order, then refills the moved
 * node's branch through the route_lists fill functions, whose adds skip nodes the tree already
 * holds.
 */
#include "routes/route_elements.h"

#include "platform/sql/connection.h"
#include "platform/views/keyed_tree.h"
#include "routes/route_deletes.h"
#include "routes/route_keys.h"
#include "routes/route_lists.h"
#include "routes/route_order.h"
#include "routes/route_records.h"

namespace RouteElements {

std::optional<CommandState> StateAfterClick(const QString &key, int image)
{
    const auto parsed = RouteKeys::ParseTreeKey(key);
    if (!parsed)
        return std::nullopt;
    const QChar letter = parsed->letter;
    if (letter == QLatin1Char('F') || letter == QLatin1Char('M'))
        return CommandState{true, Face::Remove};
    if (letter == QLatin1Char('S') || letter == QLatin1Char('R'))
        return CommandState{false, Face::Remove};
    // Only D, H, T and Z reach this line. ShowsIncluded compares the picture with the kind's
    // included one, so any other picture counts as excluded and offers Include.
    return CommandState{true, RouteKeys::ShowsIncluded(letter, image) ? Face::Exclude
                                                                      : Face::Include};
}

std::optional<Toggled> Toggle(Connection &connection, KeyedTree &routeTree, const QString &key)
{
    const auto parsed = RouteKeys::ParseTreeKey(key);
    const KeyedTreeNode node = routeTree.node(key);
    if (!parsed || !node || !RouteKeys::IsExcludable(parsed->letter))
        return std::nullopt;
    // The current state comes from the node's picture, not from its tag or the database.
    const bool wasExcluded = !RouteKeys::ShowsIncluded(parsed->letter, node.image());
    const bool excluded = !wasExcluded;
    const int changed =
        parsed->letter == QLatin1Char('D')
            ? modDatabase::SetRouteDirectionSelected(connection, parsed->id, excluded)
            : modDatabase::SetRoutePointSelected(connection, parsed->id, excluded);
    Toggled result;
    // The setters return the number of rows changed; 0 or anything but 1 counts as not stored, and
    // the tree is then left alone.
    result.stored = changed == 1;
    // What the database holds is what the tree shows.
    result.excluded = result.stored ? excluded : wasExcluded;
    result.face = result.excluded ? Face::Include : Face::Exclude;
    if (result.stored) {
        // Example: an H node tagged "57" that showed its included picture is now tagged "57Ex" and
        // shows its excluded picture.
        routeTree.setTag(key, RouteKeys::RetaggedText(node.tag().toString(), excluded));
        routeTree.setImage(key, RouteKeys::ElementImage(parsed->letter, excluded).value_or(0));
    }
    return result;
}

bool RemoveEntry(Connection &connection, KeyedTree &routeTree, const QString &key)
{
    const auto parsed = RouteKeys::ParseTreeKey(key);
    if (!parsed)
        return false;
    if (parsed->letter == QLatin1Char('F')) {
        if (!modDatabase::DeleteRoutePlant(connection, parsed->id))
            return false;
        routeTree.remove(key);
        return true;
    }
    if (parsed->letter != QLatin1Char('M'))
        return false;
    // A plant entry goes with its last machine entry.
    const KeyedTreeNode plant = routeTree.node(key).parent();
    const auto plantKey = RouteKeys::ParseTreeKey(plant.key());
    // Example: plant node F4 holding only M12: removing M12 deletes the whole plant entry F4
    // instead, so no empty plant entry is left in the route.
    if (plant.childCount() == 1 && plantKey && plantKey->letter == QLatin1Char('F')) {
        if (!modDatabase::DeleteRoutePlant(connection, plantKey->id))
            return false;
        routeTree.remove(plant.key());
        return true;
    }
    if (!modDatabase::DeleteRouteMachine(connection, parsed->id))
        return false;
    routeTree.remove(key);
    return true;
}

namespace {

// The machine entry at or above a node; 0 when there is none.
std::int32_t machineEntryAbove(const KeyedTree &routeTree, const QString &key)
{
    // The walk starts at the node itself: M12 gives 12, and a direction D8 under S5 under M12
    // climbs D8, S5, M12.
    for (KeyedTreeNode node = routeTree.node(key); node; node = node.parent()) {
        const auto parsed = RouteKeys::ParseTreeKey(node.key());
        if (parsed && parsed->letter == QLatin1Char('M'))
            return parsed->id;
    }
    return 0;
}

} // namespace

bool MoveSelected(Connection &connection, KeyedTree &routeTree, int step, QString *failure)
{
    const QString key = routeTree.selectedKey();
    const KeyedTreeNode node = routeTree.node(key);
    const auto parsed = RouteKeys::ParseTreeKey(key);
    if (!node || !parsed || parsed->letter == QLatin1Char('R') || (step != -1 && step != 1))
        return false;
    const QString parentKey = node.parentKey();
    const QStringList siblings = routeTree.children(parentKey);
    const int from = int(siblings.indexOf(key));
    const int to = from + step;
    // Example: siblings M3, M7, M9 with M7 selected: step -1 gives from 1, to 0; step +1 gives to
    // 2; M3 moved up gives to -1 and is refused.
    if (from < 0 || to < 0 || to >= siblings.size())
        return false;

    const QString text = node.text();
    const int image = node.image();
    const QVariant tag = node.tag();
    routeTree.remove(key);
    // The index counts the siblings left after the removal: M7 put at 0 among M3, M9 gives M7, M3,
    // M9; put at 2 it gives M3, M9, M7.
    routeTree.insert(parentKey, to, key, text, image);
    routeTree.setTag(key, tag);
    routeTree.select(key);
    const auto failed = [&] {
        if (failure)
            *failure = connection.lastError();
        return false;
    };
    if (!modDatabase::SaveRouteOrder(connection, routeTree))
        return failed();

    // What lay below comes back from the database; the nodes still in the tree stay as they are.
    bool readBack = false;
    switch (parsed->letter.unicode()) {
    case 'F':
        // The plant node is already back in the tree, so the fill keeps it and never uses the
        // empty text; only the missing machines and points are added.
        readBack = modDatabase::FillRouteTreeMachines(connection, routeTree, parsed->id, {});
        break;
    case 'M':
        readBack = modDatabase::FillRouteTreePoints(connection, routeTree, parsed->id);
        break;
    default:
        // Points and directions hang under a machine entry, so the branch is refilled from the
        // nearest one above; 0 makes the fill do nothing and succeed.
        readBack = modDatabase::FillRouteTreePoints(connection, routeTree,
                                                    machineEntryAbove(routeTree, key));
        break;
    }
    // failed() runs only when the read back failed, so *failure stays untouched on success.
    return readBack || failed();
}

} // namespace RouteElements
