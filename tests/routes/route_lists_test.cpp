// The route lists and route trees: what the route editor, the filter choice and the instrument's
// route load read from them.
#include "platform/views/list_items.h"
#include "route_database.h"
#include "routes/route_entries.h"
#include "routes/route_lists.h"
#include "routes/route_records.h"
#include "shared/globals.h"

using namespace modDatabase;

namespace {

class RouteLists : public RouteDatabase {
protected:
    ListItems list;
    KeyedTree tree;

    std::int32_t addRoute(const QString &name, int rrDir)
    {
        return insert("Route", {{"RRName", name}, {"RRDir", rrDir}});
    }

    QStringList columnTexts(int column)
    {
        QStringList texts;
        for (const QString &k : list.keys())
            texts << list.row(k).columnText(column);
        return texts;
    }
};

} // namespace

TEST_F(RouteLists, EachListKindShowsItsRowsInIdOrder)
{
    globals().ActiveDatabaseName = QStringLiteral("Demo plant");
    const std::int32_t filterA = addRoute("Pumps", 0);
    const std::int32_t routeA = addRoute("Monday", 1);
    const std::int32_t routeB = addRoute("Spare", 2);
    const std::int32_t odd = addRoute("Odd", 7);

    const struct {
        RouteListKind kind;
        QString heading;
        QStringList keys;
    } cases[] = {
        {RouteListKind::FilterChoice, "Filter Name",
         {"R0", RouteKeys::MakeListKey(filterA), RouteKeys::MakeListKey(routeA)}},
        {RouteListKind::All, "Route Name",
         {RouteKeys::MakeListKey(filterA), RouteKeys::MakeListKey(routeA),
          RouteKeys::MakeListKey(routeB), RouteKeys::MakeListKey(odd)}},
        {RouteListKind::Routes, "Route Name",
         {RouteKeys::MakeListKey(routeA), RouteKeys::MakeListKey(routeB)}},
        {RouteListKind::Filters, "Filter Name", {RouteKeys::MakeListKey(filterA)}},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(FillRouteList(*db, list, c.kind, false, 3000));
        EXPECT_EQ(list.keys(), c.keys) << int(c.kind);
        ASSERT_EQ(list.columns().size(), 3);
        EXPECT_EQ(list.columns().at(0).header, c.heading);
        EXPECT_EQ(list.columns().at(0).width, 2000);
        EXPECT_EQ(list.columns().at(1).width, 1000);
        EXPECT_EQ(list.columns().at(1).header, QStringLiteral("Type"));
        EXPECT_EQ(list.columns().at(2).width, 0) << "TypeID is hidden";
        EXPECT_EQ(list.selectedKeys(), QStringList({c.keys.first()}));
    }

    EXPECT_TRUE(FillRouteList(*db, list, RouteListKind::All, false, 3000));
    EXPECT_EQ(columnTexts(0), QStringList({"Pumps", "Monday", "Spare", "Odd"}));
    EXPECT_EQ(columnTexts(1), QStringList({"Filter", "Route", "Route", ""}));
    EXPECT_EQ(columnTexts(TypeIdColumn), QStringList({"4", "2", "2", ""}));
    EXPECT_EQ(list.row(RouteKeys::MakeListKey(odd)).smallIcon(), 2);

    EXPECT_TRUE(FillRouteList(*db, list, RouteListKind::FilterChoice, false, 3000));
    const ListRow none = list.row("R0");
    EXPECT_EQ(none.text(), QStringLiteral("Demo plant"));
    EXPECT_EQ(none.columnText(1), QStringLiteral("No Filter"));
    EXPECT_EQ(none.columnText(TypeIdColumn), QString());
    EXPECT_EQ(none.smallIcon(), 0);
}

TEST_F(RouteLists, AnEmptyKindShowsItsColumnsAndSelectsNothing)
{
    addRoute("Monday", 1);
    EXPECT_TRUE(FillRouteList(*db, list, RouteListKind::Filters, true, 3000));
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.columns().size(), 3);

    EXPECT_TRUE(db->exec("DELETE FROM Route"));
    EXPECT_TRUE(FillRouteList(*db, list, RouteListKind::FilterChoice, false, 3000));
    EXPECT_EQ(list.keys(), QStringList({"R0"}));
    EXPECT_TRUE(list.selectedKeys().isEmpty());
}

TEST_F(RouteLists, TheTreeIsFilledDepthFirstInMeasuringOrder)
{
    const std::int32_t route = addRoute("Round", 1);
    std::int32_t northEntry = 0, southEntry = 0;
    const std::int32_t mixerEntry = AddMachineToRoute(*db, route, mixer, south, false, southEntry, true);
    const std::int32_t pumpEntry = AddMachineToRoute(*db, route, pump, north, false, northEntry, true);
    const std::int32_t fanEntry = AddMachineToRoute(*db, route, fan, north, false, northEntry, true);
    // The user put Fan before Pump.
    EXPECT_TRUE(db->exec("UPDATE RMachine SET RMIndex = 1 WHERE RMID = ?", {fanEntry}));
    EXPECT_TRUE(db->exec("UPDATE RMachine SET RMIndex = 2 WHERE RMID = ?", {pumpEntry}));
    const auto entryOf = [&](std::int32_t pointId, std::int32_t machineEntry) {
        return value("SELECT RPID FROM RPoint WHERE PointID = ? AND RMID = ?",
                     {pointId, machineEntry})
            .toInt();
    };
    const auto directionEntry = [&](std::int32_t directionId, std::int32_t pointEntry) {
        return value("SELECT RDID FROM RDirection WHERE DirectionID = ? AND RPID = ?",
                     {directionId, pointEntry})
            .toInt();
    };
    const int e1A = entryOf(point1A, pumpEntry), eOil = entryOf(oil, pumpEntry);
    const int eBearing = entryOf(bearing, pumpEntry), eShaft = entryOf(shaft, pumpEntry);
    const int e2A = entryOf(point2A, fanEntry), e3A = entryOf(point3A, mixerEntry);

    EXPECT_TRUE(FillRouteTree(*db, tree, route, "Round"));
    EXPECT_EQ(tree.keys(),
              QStringList({"R", key('F', southEntry), key('M', mixerEntry), key('S', e3A),
                           key('D', directionEntry(mixerR, e3A)), key('F', northEntry),
                           key('M', fanEntry), key('S', e2A), key('D', directionEntry(fanH, e2A)),
                           key('M', pumpEntry), key('S', e1A),
                           key('D', directionEntry(pumpV, e1A)),
                           key('D', directionEntry(pumpH, e1A)),
                           key('D', directionEntry(pumpA, e1A)), key('H', eOil), key('T', eBearing),
                           key('Z', eShaft)}));
    EXPECT_EQ(texts(tree, tree.children(key('M', pumpEntry))),
              QStringList({"1A", "Oil", "Bearing", "Shaft"}));
    EXPECT_EQ(tree.node("R").text(), QStringLiteral("Round"));
    EXPECT_EQ(tree.node("R").image(), 2);
    EXPECT_EQ(tree.selectedKey(), QStringLiteral("R"));
    EXPECT_TRUE(tree.node("R").expanded());
    EXPECT_TRUE(tree.node(key('F', northEntry)).expanded());
    EXPECT_TRUE(tree.node(key('F', southEntry)).expanded());
    EXPECT_FALSE(tree.node(key('M', pumpEntry)).expanded());
    EXPECT_EQ(tree.imageList(), QStringLiteral("ImageListTree"));
}

TEST_F(RouteLists, PicturesAndTagsTellIncludedFromExcluded)
{
    const std::int32_t route = addRoute("Round", 1);
    std::int32_t plantEntry = 0;
    const std::int32_t pumpEntry = AddMachineToRoute(*db, route, pump, north, false, plantEntry, true);
    EXPECT_TRUE(db->exec("UPDATE RDirection SET RDSpBoolean = 0 WHERE DirectionID = ?", {pumpH}));
    EXPECT_TRUE(db->exec("UPDATE RPoint SET RPSpBoolean = NULL WHERE PointID = ?", {oil}));
    EXPECT_TRUE(db->exec("UPDATE RPoint SET RPSpBoolean = 0 WHERE PointID IN (?, ?, ?)",
             {bearing, shaft, point1A}));
    // Blanks around the kind, and an empty kind.
    EXPECT_TRUE(db->exec("UPDATE Point SET FlagKey = ' 2 ' WHERE PointID = ?", {bearing}));
    EXPECT_TRUE(FillRouteTree(*db, tree, route, "Round"));

    const QStringList points = tree.children(key('M', pumpEntry));
    ASSERT_EQ(points.size(), 4);
    const struct {
        char letter;
        int image;
        QString tag;
    } expected[] = {
        {'S', 5, QString()},
        {'H', 71, QString::number(oil) + "Ex"},
        {'T', 66, QString::number(bearing) + "Ex"},
        {'Z', 67, QString::number(shaft) + "Ex"},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(points.at(i).front(), QLatin1Char(expected[i].letter)) << i;
        EXPECT_EQ(tree.node(points.at(i)).image(), expected[i].image) << i;
        EXPECT_EQ(tree.node(points.at(i)).tag().toString(), expected[i].tag) << i;
    }
    const QStringList directions = tree.children(points.at(0));
    EXPECT_EQ(texts(tree, directions), QStringList({"V", "H", "A"}));
    EXPECT_EQ(tree.node(directions.at(0)).image(), 6);
    EXPECT_EQ(tree.node(directions.at(0)).tag().toString(), QString::number(pumpV));
    EXPECT_EQ(tree.node(directions.at(1)).image(), 33);
    EXPECT_EQ(tree.node(directions.at(1)).tag().toString(), QString::number(pumpH) + "Ex");

    // Included again, and a kind that is not 1, 2 or 3 shows as a vibration point.
    EXPECT_TRUE(db->exec("UPDATE RPoint SET RPSpBoolean = -1 WHERE PointID = ?", {oil}));
    EXPECT_TRUE(db->exec("UPDATE Point SET FlagKey = '' WHERE PointID = ?", {shaft}));
    EXPECT_TRUE(FillRouteTree(*db, tree, route, "Round"));
    EXPECT_EQ(tree.node(tree.children(key('M', pumpEntry)).at(1)).image(), 53);
    EXPECT_EQ(tree.children(key('M', pumpEntry)).at(3).front(), QLatin1Char('S'));
}

TEST_F(RouteLists, DirectionsOfAPointOfAnotherKindAreNotShown)
{
    const std::int32_t route = addRoute("Round", 1);
    direction(oil, "stray", 1);
    std::int32_t plantEntry = 0;
    EXPECT_TRUE(AddMachineToRoute(*db, route, pump, north, false, plantEntry, true));
    EXPECT_TRUE(FillRouteTree(*db, tree, route, "Round"));
    EXPECT_EQ(count("RDirection"), 4);
    int shown = 0;
    for (const QString &k : tree.keys())
        shown += k.startsWith('D');
    EXPECT_EQ(shown, 3);
}

TEST_F(RouteLists, AnEmptyRouteShowsItsRootAndRouteZeroLeavesTheTree)
{
    const std::int32_t route = addRoute("Nothing yet", 1);
    EXPECT_TRUE(FillRouteTree(*db, tree, route, "Nothing yet"));
    EXPECT_EQ(tree.keys(), QStringList({"R"}));
    EXPECT_EQ(tree.node("R").image(), 34);
    EXPECT_EQ(tree.selectedKey(), QStringLiteral("R"));

    EXPECT_TRUE(FillRouteTree(*db, tree, 0, "Other"));
    EXPECT_EQ(tree.node("R").text(), QStringLiteral("Nothing yet"));
    EXPECT_TRUE(FillRouteTreeMachines(*db, tree, 0, "North"));
    EXPECT_TRUE(FillRouteTreePoints(*db, tree, 0));
    EXPECT_EQ(tree.count(), 1);
}

TEST_F(RouteLists, ABranchIsBroughtBackWithoutTouchingTheNodesThere)
{
    const std::int32_t route = addRoute("Round", 1);
    std::int32_t plantEntry = 0;
    const std::int32_t pumpEntry = AddMachineToRoute(*db, route, pump, north, false, plantEntry, true);
    EXPECT_TRUE(FillRouteTree(*db, tree, route, "Round"));
    const QString plantKey = key('F', plantEntry);
    const QString pumpKey = key('M', pumpEntry);
    const QString pointKey = tree.children(pumpKey).first();
    const QString firstDirection = tree.children(pointKey).first();

    // The tree shows a state the database does not hold: the fill must keep it.
    tree.setTag(firstDirection, "999Ex");
    tree.setText(pumpKey, "Renamed here");
    const std::int32_t fanEntry = AddMachineToRoute(*db, route, fan, north, false, plantEntry, true);
    EXPECT_TRUE(FillRouteTreeMachines(*db, tree, plantEntry, "North again"));
    EXPECT_EQ(tree.children(plantKey), QStringList({pumpKey, key('M', fanEntry)}));
    EXPECT_EQ(tree.node(plantKey).text(), QStringLiteral("North"));
    EXPECT_EQ(tree.node(pumpKey).text(), QStringLiteral("Renamed here"));
    EXPECT_EQ(tree.node(firstDirection).tag().toString(), QStringLiteral("999Ex"));
    EXPECT_EQ(tree.children(key('M', fanEntry)).size(), 1);

    // A point taken out and put back gets its directions again.
    const QString pointText = tree.node(pointKey).text();
    tree.remove(pointKey);
    tree.add(pumpKey, pointKey, pointText, 5);
    EXPECT_TRUE(FillRouteTreePoints(*db, tree, pumpEntry));
    EXPECT_EQ(texts(tree, tree.children(pointKey)), QStringList({"V", "H", "A"}));
    EXPECT_EQ(tree.children(pumpKey).size(), 4);
}
