/*
 * Fills the route list and the route tree from the database. FillRouteList reads the Route rows of
 * one RouteListKind and shows each with its type. FillRouteTree clears the tree, lays the root and
 * calls FillRouteTreeMachines for each plant entry, which calls FillRouteTreePoints for each
 * machine entry, so these two can also refill a single branch. Every node goes in through addNode,
 * which skips a key the tree already holds. Each function reports a failed read through its result
 * while still showing what it could read.
 */
#include "routes/route_lists.h"

#include "database/queries/sql_dialect.h"
#include "shared/busy_pointer.h"
#include "shared/tree_node_key.h"
#include "platform/sql/connection.h"
#include "platform/views/keyed_tree.h"
#include "platform/views/list_items.h"
#include "routes/route_keys.h"
#include "routes/route_records.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>

using ModShare::TranslateMessage;

namespace modDatabase {

namespace {

const QString TreeImages = QStringLiteral("ImageListTree");

QString listStatement(RouteListKind kind)
{
    // RRDir holds the row's kind; the WHERE clauses below choose which kinds each list shows.
    const QString select = QStringLiteral("SELECT RRID, RRName, RRDir FROM Route");
    const QString order = QStringLiteral(" ORDER BY RRID");
    switch (kind) {
    case RouteListKind::FilterChoice:
        // The filter choice shows RRDir 0, the value the filter list selects, and RRDir 1, but not
        // RRDir 2.
        return select + QStringLiteral(" WHERE RRDir=1 OR RRDir=0") + order;
    case RouteListKind::Routes:
        return select + QStringLiteral(" WHERE RRDir=1 OR RRDir=2") + order;
    case RouteListKind::Filters:
        return select + QStringLiteral(" WHERE RRDir=0") + order;
    case RouteListKind::All:
        break;
    }
    // All falls through to here and shows every row without a WHERE.
    return select + order;
}

QString nameHeading(RouteListKind kind)
{
    if (kind == RouteListKind::FilterChoice || kind == RouteListKind::Filters)
        return TranslateMessage(QStringLiteral("Filter Name"), 400);
    return TranslateMessage(QStringLiteral("Route Name"), 326);
}

// An included flag: anything but 0 and Null.
bool included(const QVariant &flag)
{
    // Example: Null and 0 mean excluded; 1 or -1 mean included.
    return !flag.isNull() && flag.toDouble() != 0;
}

std::optional<ResultSet> adaptedQuery(Connection &connection, const QString &sql,
                                      std::int32_t id)
{
    return connection.prepared(AdaptSqlToDialect(sql, connection)).query({id});
}

// Adds a node unless its key is taken or its parent is missing; either leaves the tree as it
// is, so a fill can bring back one branch of a tree that holds the rest.
void addNode(KeyedTree &tree, const QString &parentKey, const QString &key, const QString &text,
             int image, const QVariant &tag = {})
{
    // The default tag {} is not valid, so nodes added without a tag keep none.
    if (tree.add(parentKey, key, text, image) == KeyedTreeAdd::Added && tag.isValid())
        tree.setTag(key, tag);
}

// Columns by their place in the select lists: over a join an engine may hand a column back
// under a decorated name.
struct PlantColumns { enum { Name, RFID }; };
struct MachineColumns { enum { Name, RMID }; };
// Indexes follow the SELECT in FillRouteTreePoints: Name 0, FlagKey 1, PointID 2, RPSpBoolean 3,
// RPID 4.
struct PointColumns { enum { Name, FlagKey, PointID, Included, RPID }; };
// Name 0, DirectionID 1, RDID 2, RPID 3, RDSpBoolean 4, as selected in FillRouteTreePoints.
struct DirectionColumns { enum { Name, DirectionID, RDID, RPID, Included }; };

} // namespace

bool FillRouteList(Connection &connection, ListItems &list, RouteListKind kind, bool yieldEach,
                   double widthTwips)
{
    list.setImageList(TreeImages);
    list.setSort(0, Qt::AscendingOrder, false);
    list.clear();
    list.clearColumns();
    // The names get the room the short type words leave.
    list.addColumn(nameHeading(kind), widthTwips * 2 / 3);
    list.addColumn(TranslateMessage(QStringLiteral("Type"), 399), widthTwips / 3);
    // The no-filter row, key "R0", is added before the database rows and carries the active
    // database's name.
    if (kind == RouteListKind::FilterChoice) {
        const QString noFilter = RouteKeys::MakeListKey(0);
        list.add(noFilter, globals().ActiveDatabaseName);
        list.setSubItem(noFilter, 1, TranslateMessage(QStringLiteral("No Filter"), 13));
    }
    // The TypeID column has zero width; it holds each row's TypeRoute value, written through
    // TypeIdColumn.
    list.addColumn(QStringLiteral("TypeID"), 0);

    const std::optional<ResultSet> rows = connection.query(listStatement(kind));
    // An empty result counts as success and a failed read as failure; either way the list keeps
    // its columns and, for the filter choice, the no-filter row, and nothing is selected.
    if (!rows || rows->isEmpty())
        return rows.has_value();
    for (int r = 0; r < rows->size(); ++r) {
        const QString key = RouteKeys::MakeListKey(rows->value(r, 0).toInt());
        // A row the list refuses gets no type and is skipped.
        if (!list.add(key, rows->value(r, 1).toString(), RouteKeys::Image::RouteRow))
            continue;
        const int routeKind = rows->value(r, 2).toInt();
        if (routeKind == int(RouteKind::Filter)) {
            list.setSubItem(key, 1, TranslateMessage(QStringLiteral("Filter"), 12));
            // "4" and "2" are the editor's EditFilters and EditRoutes values; a row of any other
            // RRDir gets neither a type text nor a TypeID.
            list.setSubItem(key, TypeIdColumn, QStringLiteral("4"));
        } else if (routeKind == 1 || routeKind == 2) {
            list.setSubItem(key, 1, TranslateMessage(QStringLiteral("Route"), 326));
            list.setSubItem(key, TypeIdColumn, QStringLiteral("2"));
        }
        // With yieldEach, pending events are handled after each row.
        if (yieldEach)
            QCoreApplication::processEvents();
    }
    list.clearSelection();
    list.select(list.keys().value(0));
    return true;
}

bool FillRouteTree(Connection &connection, KeyedTree &tree, std::int32_t routeId,
                   const QString &rootText)
{
    // Route id 0, the no-filter row, leaves the tree as it is and succeeds.
    if (routeId == 0)
        return true;
    const BusyPointer busy;
    tree.setImageList(TreeImages);
    const auto plants = adaptedQuery(
        connection,
        QStringLiteral("SELECT Plant.Name, RPlant.RFID FROM Plant INNER JOIN RPlant ON "
                       "Plant.PlantID = RPlant.PlantID WHERE RPlant.RRID = ? ORDER BY "
                       "RPlant.RFIndex, RPlant.RFID"),
        routeId);
    // The tree is cleared after the read, even when it failed, so a failed read shows only an
    // empty root and returns false.
    tree.clear();
    const QString root = QStringLiteral("R");
    if (!plants || plants->isEmpty()) {
        tree.add({}, root, rootText, RouteKeys::Image::EmptyRoot);
        tree.select(root);
        return plants.has_value();
    }
    tree.add({}, root, rootText, RouteKeys::Image::RouteRow);
    bool read = true;
    for (int r = 0; r < plants->size(); ++r) {
        const std::int32_t plantEntryId = plants->value(r, PlantColumns::RFID).toInt();
        // The fill is called before "&& read" so that one failed plant does not stop the later
        // plants from being filled; read only records the failure.
        read = FillRouteTreeMachines(connection, tree, plantEntryId,
                                     plants->value(r, PlantColumns::Name).toString())
               && read;
        tree.ensureVisible(RouteKeys::MakeTreeKey(QLatin1Char('F'), plantEntryId));
    }
    tree.select(root);
    return read;
}

bool FillRouteTreeMachines(Connection &connection, KeyedTree &tree, std::int32_t plantEntryId,
                           const QString &plantText)
{
    // Plant entry 0 adds nothing and succeeds.
    if (plantEntryId == 0)
        return true;
    tree.setImageList(TreeImages);
    const QString plantKey = RouteKeys::MakeTreeKey(QLatin1Char('F'), plantEntryId);
    // When the plant node is already there, as after MoveSelected reinserts it, addNode leaves it
    // and plantText goes unused.
    addNode(tree, QStringLiteral("R"), plantKey, plantText, RouteKeys::Image::Plant);
    const auto machines = adaptedQuery(
        connection,
        QStringLiteral("SELECT Machine.Name, RMachine.RMID FROM Machine INNER JOIN RMachine ON "
                       "Machine.MachineID = RMachine.MachineID WHERE RMachine.RFID = ? ORDER BY "
                       "RMachine.RMIndex, RMachine.RMID"),
        plantEntryId);
    // A failed machine read still keeps the plant node and returns false.
    bool read = machines.has_value();
    for (int r = 0; machines && r < machines->size(); ++r) {
        const std::int32_t machineEntryId = machines->value(r, MachineColumns::RMID).toInt();
        const QString machineKey = RouteKeys::MakeTreeKey(QLatin1Char('M'), machineEntryId);
        addNode(tree, plantKey, machineKey, machines->value(r, MachineColumns::Name).toString(),
                RouteKeys::Image::Machine);
        // As in FillRouteTree, every machine's points are filled even after one of them failed.
        read = FillRouteTreePoints(connection, tree, machineEntryId) && read;
        tree.ensureVisible(machineKey);
    }
    return read;
}

bool FillRouteTreePoints(Connection &connection, KeyedTree &tree, std::int32_t machineEntryId)
{
    if (machineEntryId == 0)
        return true;
    tree.setImageList(TreeImages);
    const auto points = adaptedQuery(
        connection,
        QStringLiteral("SELECT Point.Name, Point.FlagKey, RPoint.PointID, RPoint.RPSpBoolean, "
                       "RPoint.RPID FROM Point INNER JOIN RPoint ON Point.PointID = "
                       "RPoint.PointID WHERE RPoint.RMID = ? ORDER BY RPoint.RPIndex, "
                       "RPoint.RPID"),
        machineEntryId);
    // When the points cannot be read, the machine node gets no new children.
    if (!points)
        return false;
    // The direction entries of every point entry of the machine entry in one read, each point
    // entry's in their order.
    const auto directions = adaptedQuery(
        connection,
        QStringLiteral("SELECT Direction.Name, RDirection.DirectionID, RDirection.RDID, "
                       "RDirection.RPID, RDirection.RDSpBoolean FROM Direction INNER JOIN "
                       "(RPoint INNER JOIN RDirection ON RPoint.RPID = RDirection.RPID) ON "
                       "Direction.DirectionID = RDirection.DirectionID WHERE RPoint.RMID = ? "
                       "ORDER BY RDirection.RPID, RDirection.RDIndex, RDirection.RDID"),
        machineEntryId);
    // Row numbers into directions, kept per RPID in the query's RDIndex, RDID order; when the read
    // failed the hash stays empty and the points go in without directions.
    QHash<std::int32_t, QList<int>> directionRows;
    for (int r = 0; directions && r < directions->size(); ++r)
        directionRows[directions->value(r, DirectionColumns::RPID).toInt()] << r;

    const QString machineKey = RouteKeys::MakeTreeKey(QLatin1Char('M'), machineEntryId);
    for (int r = 0; r < points->size(); ++r) {
        const std::int32_t pointEntryId = points->value(r, PointColumns::RPID).toInt();
        // PointKeyLetter turns the point's FlagKey into the node letter, and that letter decides
        // the picture and whether the node takes a tag.
        const QChar letter = PointKeyLetter(points->value(r, PointColumns::FlagKey).toString());
        const QString pointKey = RouteKeys::MakeTreeKey(letter, pointEntryId);
        const QString name = points->value(r, PointColumns::Name).toString();
        if (letter == QLatin1Char('S')) {
            // A vibration point cannot be excluded, so it carries no tag and always shows the same
            // picture.
            addNode(tree, machineKey, pointKey, name, RouteKeys::Image::VibrationPoint);
        } else {
            const bool excluded = !included(points->value(r, PointColumns::Included));
            // The key holds the RPID, while the tag holds the Point's PointID with "Ex" while
            // excluded; a letter without an element picture gets picture 0.
            addNode(tree, machineKey, pointKey, name,
                    RouteKeys::ElementImage(letter, excluded).value_or(0),
                    RouteKeys::MakeTag(points->value(r, PointColumns::PointID).toInt(), excluded));
        }
        // Directions hang under vibration points only; under another kind the add is refused.
        const QString directionParent = RouteKeys::MakeTreeKey(QLatin1Char('S'), pointEntryId);
        for (const int d : directionRows.value(pointEntryId)) {
            const bool excluded = !included(directions->value(d, DirectionColumns::Included));
            // The key holds the RDID, while the tag holds the DirectionID.
            addNode(tree, directionParent,
                    RouteKeys::MakeTreeKey(QLatin1Char('D'),
                                           directions->value(d, DirectionColumns::RDID).toInt()),
                    directions->value(d, DirectionColumns::Name).toString(),
                    RouteKeys::ElementImage(QLatin1Char('D'), excluded).value_or(0),
                    RouteKeys::MakeTag(directions->value(d, DirectionColumns::DirectionID).toInt(),
                                       excluded));
        }
    }
    // When the points were read but the directions were not, the points are in the tree and the
    // result is still false.
    return directions.has_value();
}

} // namespace modDatabase
