// The trees of the filtered windows show what the active filter holds, at every level.
#include "route_database.h"
#include "routes/active_filter_trees.h"
#include "routes/route_entries.h"
#include "shared/globals.h"

class ActiveFilterTrees : public RouteDatabase {
protected:
    void SetUp() override
    {
        RouteDatabase::SetUp();
        globals().ActiveDatabaseName = QStringLiteral("Demo");
        // An RRDir of 0 makes this entry a filter rather than a route, so setting it active below
        // narrows the trees.
        filter = insert("Route", {{"RRName", "Pumps"}, {"RRDir", 0}});
        std::int32_t plantEntry = 0;
        // The last argument true takes the pump's manual-entry points into the filter as well,
        // which is why the filtered pump shows all four of its points.
        EXPECT_TRUE(modDatabase::AddMachineToRoute(*db, filter, pump, north, false, plantEntry, true));
        // Excluding the H direction in the filter leaves only V and A under point 1A once the
        // filter is active.
        EXPECT_TRUE(db->exec("UPDATE RDirection SET RDSpBoolean = 0 WHERE DirectionID = ?", {pumpH}));
        // The filtered windows read the main connection.
        globals().MainConnection = std::move(db);
    }

    void TearDown() override { db = nullptr; }

    // Fills each level as a user opens it: plants first, then the machines of the selected plant,
    // then the points of the selected machine.
    void open(KeyedTree &tree)
    {
        ActiveFilter::FillTreePlants(tree);
        tree.select("I" + QString::number(north));
        ActiveFilter::FillTreeMachines(tree, north);
        tree.select("M" + QString::number(pump));
        ActiveFilter::FillTreePoints(tree, pump);
    }

    std::int32_t filter = 0;
};

TEST_F(ActiveFilterTrees, EveryLevelIsRestrictedWhileAFilterIsActive)
{
    KeyedTree whole;
    open(whole);
    EXPECT_EQ(whole.node("R").text(), QStringLiteral("Demo"));
    // Unfiltered, the root holds both plants, North holds fan and pump, and point 1A holds all
    // three directions.
    EXPECT_EQ(whole.children("R").size(), 2);
    EXPECT_EQ(whole.children("I" + QString::number(north)).size(), 2);
    EXPECT_EQ(whole.children("S" + QString::number(point1A)).size(), 3);

    globals().ActiveFilterID = filter;
    globals().ActiveFilterName = QStringLiteral("Pumps");
    KeyedTree filtered;
    open(filtered);
    // With a filter active, the root caption adds the filter's name to the database name.
    EXPECT_EQ(filtered.node("R").text(), QStringLiteral("Demo - Pumps"));
    EXPECT_EQ(filtered.children("R"), QStringList({"I" + QString::number(north)}));
    EXPECT_EQ(filtered.children("I" + QString::number(north)),
              QStringList({"M" + QString::number(pump)}));
    EXPECT_EQ(texts(filtered, filtered.children("S" + QString::number(point1A))),
              QStringList({"V", "A"}));
    EXPECT_EQ(filtered.children("M" + QString::number(pump)).size(), 4);
}

TEST_F(ActiveFilterTrees, WithoutAConnectionTheTreesStayEmpty)
{
    // With no main connection, every fill leaves the tree empty instead of failing.
    globals().MainConnection.reset();
    KeyedTree tree;
    open(tree);
    EXPECT_EQ(tree.count(), 0);
}
