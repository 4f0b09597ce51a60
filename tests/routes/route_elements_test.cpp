// Removing, excluding and moving the elements of a shown route, on a real database, with the
// counts under the route tree.
#include "route_database.h"
#include "routes/route_counts.h"
#include "routes/route_elements.h"
#include "routes/route_entries.h"
#include "routes/route_lists.h"

using namespace RouteElements;

namespace {

class RouteElementsTest : public RouteDatabase {
protected:
    void SetUp() override
    {
        RouteDatabase::SetUp();
        route = insert("Route", {{"RRName", "Round"}, {"RRDir", 1}});
        pumpEntry = modDatabase::AddMachineToRoute(*db, route, pump, north, false, northEntry, true);
        fanEntry = modDatabase::AddMachineToRoute(*db, route, fan, north, false, northEntry, true);
        mixerEntry = modDatabase::AddMachineToRoute(*db, route, mixer, south, false, southEntry, true);
        show();
    }

    void show() { EXPECT_TRUE(modDatabase::FillRouteTree(*db, tree, route, "Round")); }

    QString pointNode(std::int32_t machineEntry, int index)
    {
        return tree.children(key('M', machineEntry)).at(index);
    }

    RouteCounts::Counts counts() { return RouteCounts::Count(tree); }

    std::int32_t route = 0, northEntry = 0, southEntry = 0;
    std::int32_t pumpEntry = 0, fanEntry = 0, mixerEntry = 0;
    KeyedTree tree;
};

} // namespace

TEST_F(RouteElementsTest, TheRemoveCommandFollowsTheClickedNode)
{
    const struct {
        const char *key;
        int image;
        std::optional<CommandState> state;
    } cases[] = {
        {"R", 2, CommandState{false, Face::Remove}},
        {"F3", 3, CommandState{true, Face::Remove}},
        {"M3", 4, CommandState{true, Face::Remove}},
        {"S3", 5, CommandState{false, Face::Remove}},
        {"D3", 6, CommandState{true, Face::Exclude}},
        {"D3", 33, CommandState{true, Face::Include}},
        {"H3", 53, CommandState{true, Face::Exclude}},
        {"H3", 71, CommandState{true, Face::Include}},
        {"T3", 65, CommandState{true, Face::Exclude}},
        {"T3", 66, CommandState{true, Face::Include}},
        {"Z3", 70, CommandState{true, Face::Exclude}},
        {"Z3", 67, CommandState{true, Face::Include}},
        {"I3", 3, std::nullopt},
        {"X", 0, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto state = StateAfterClick(QString::fromLatin1(c.key), c.image);
        ASSERT_EQ(state.has_value(), c.state.has_value()) << c.key;
        if (!state)
            continue;
        EXPECT_EQ(state->enabled, c.state->enabled) << c.key << " " << c.image;
        EXPECT_EQ(state->face, c.state->face) << c.key << " " << c.image;
    }
}

TEST_F(RouteElementsTest, ExcludingAndIncludingIsStoredShownAndCounted)
{
    EXPECT_EQ(counts().machines, 3);
    EXPECT_EQ(counts().points, 6);
    EXPECT_EQ(counts().directions, 5);

    const QString point = pointNode(pumpEntry, 0);
    const QString directionH = tree.children(point).at(1);
    const auto excluded = Toggle(*db, tree, directionH);
    ASSERT_TRUE(excluded);
    EXPECT_TRUE(excluded->stored);
    EXPECT_TRUE(excluded->excluded);
    EXPECT_EQ(excluded->face, Face::Include);
    EXPECT_EQ(tree.node(directionH).image(), 33);
    EXPECT_EQ(tree.node(directionH).tag().toString(), QString::number(pumpH) + "Ex");
    EXPECT_EQ(value("SELECT RDSpBoolean FROM RDirection WHERE RDID = ?", {directionH.mid(1)}).toInt(),
              0);
    EXPECT_EQ(counts().directions, 4);

    const auto included = Toggle(*db, tree, directionH);
    ASSERT_TRUE(included);
    EXPECT_FALSE(included->excluded);
    EXPECT_EQ(included->face, Face::Exclude);
    EXPECT_EQ(tree.node(directionH).image(), 6);
    EXPECT_EQ(tree.node(directionH).tag().toString(), QString::number(pumpH));
    EXPECT_EQ(value("SELECT RDSpBoolean FROM RDirection WHERE RDID = ?", {directionH.mid(1)}).toInt(),
              1);
    EXPECT_EQ(counts().directions, 5);

    // A temperature point alone; a vibration point cannot be excluded and counts even when all
    // its directions are.
    const QString temperature = pointNode(pumpEntry, 2);
    ASSERT_TRUE(Toggle(*db, tree, temperature));
    EXPECT_EQ(tree.node(temperature).image(), 66);
    EXPECT_EQ(counts().points, 5);
    EXPECT_FALSE(Toggle(*db, tree, point));
    for (const QString &direction : tree.children(point))
        EXPECT_TRUE(Toggle(*db, tree, direction));
    EXPECT_EQ(counts().points, 5);
    EXPECT_EQ(counts().directions, 2);

    // What was stored is what the next fill shows.
    show();
    EXPECT_EQ(tree.node(temperature).image(), 66);
    EXPECT_EQ(counts().directions, 2);
}

TEST_F(RouteElementsTest, AToggleThatChangedNoRowShowsTheOldStateAgain)
{
    const QString oilNode = pointNode(pumpEntry, 1);
    const QString tag = tree.node(oilNode).tag().toString();
    // Another copy of the program removed the entry meanwhile.
    EXPECT_TRUE(db->exec("DELETE FROM RPoint WHERE RPID = ?", {oilNode.mid(1)}));
    const auto toggled = Toggle(*db, tree, oilNode);
    ASSERT_TRUE(toggled);
    EXPECT_FALSE(toggled->stored);
    EXPECT_FALSE(toggled->excluded);
    EXPECT_EQ(toggled->face, Face::Exclude);
    EXPECT_EQ(tree.node(oilNode).image(), 53);
    EXPECT_EQ(tree.node(oilNode).tag().toString(), tag);
}

TEST_F(RouteElementsTest, RemovingTheOnlyMachineOfAPlantRemovesThePlantEntry)
{
    EXPECT_TRUE(RemoveEntry(*db, tree, key('M', mixerEntry)));
    EXPECT_FALSE(tree.contains(key('F', southEntry)));
    EXPECT_EQ(value("SELECT COUNT(*) FROM RPlant WHERE RFID = ?", {southEntry}).toInt(), 0);

    EXPECT_TRUE(RemoveEntry(*db, tree, key('M', fanEntry)));
    EXPECT_FALSE(tree.contains(key('M', fanEntry)));
    EXPECT_TRUE(tree.contains(key('F', northEntry)));
    EXPECT_EQ(counts().machines, 1);

    EXPECT_TRUE(RemoveEntry(*db, tree, key('F', northEntry)));
    EXPECT_EQ(tree.keys(), QStringList({"R"}));
    EXPECT_EQ(count("RPlant") + count("RMachine") + count("RPoint") + count("RDirection"), 0);

    // Gone already: the tree stays as it is.
    KeyedTree stale;
    stale.add({}, "R", "Round");
    stale.add("R", key('F', northEntry), "North");
    EXPECT_FALSE(RemoveEntry(*db, stale, key('F', northEntry)));
    EXPECT_TRUE(stale.contains(key('F', northEntry)));
}

TEST_F(RouteElementsTest, AMoveStoresTheSiblingsOrderAndBringsBackWhatLayBelow)
{
    // Exclude a direction of the pump, then move the pump above the fan.
    const QString point = pointNode(pumpEntry, 0);
    const QString excludedDirection = tree.children(point).at(2);
    EXPECT_TRUE(Toggle(*db, tree, excludedDirection));

    tree.select(key('M', fanEntry));
    EXPECT_FALSE(MoveSelected(*db, tree, +1)) << "the last sibling";
    tree.select(key('M', pumpEntry));
    EXPECT_FALSE(MoveSelected(*db, tree, -1)) << "the first sibling";
    EXPECT_EQ(column("SELECT DISTINCT RMIndex FROM RMachine"), QVariantList{1000000});

    EXPECT_TRUE(MoveSelected(*db, tree, +1));
    EXPECT_EQ(tree.children(key('F', northEntry)),
              QStringList({key('M', fanEntry), key('M', pumpEntry)}));
    EXPECT_EQ(tree.selectedKey(), key('M', pumpEntry));
    EXPECT_EQ(column("SELECT RMIndex FROM RMachine WHERE RMID IN (?, ?) ORDER BY RMID",
                     {pumpEntry, fanEntry}),
              QVariantList({2, 1}));
    EXPECT_EQ(texts(tree, tree.children(key('M', pumpEntry))),
              QStringList({"1A", "Oil", "Bearing", "Shaft"}));
    EXPECT_EQ(tree.node(excludedDirection).image(), 33);
    EXPECT_TRUE(tree.node(excludedDirection).tag().toString().endsWith("Ex"));

    // A plant entry moves with everything below it.
    tree.select(key('F', southEntry));
    EXPECT_TRUE(MoveSelected(*db, tree, -1));
    EXPECT_EQ(tree.children("R"), QStringList({key('F', southEntry), key('F', northEntry)}));
    EXPECT_EQ(tree.children(key('F', southEntry)), QStringList({key('M', mixerEntry)}));
    EXPECT_EQ(column("SELECT RFIndex FROM RPlant ORDER BY RFID"), QVariantList({2, 1}));
    EXPECT_EQ(texts(tree, tree.children(key('F', southEntry))), QStringList({"Mixer"}));

    // A direction: its point's siblings are not touched, its own are numbered.
    const QString movedPoint = pointNode(pumpEntry, 0);
    tree.select(tree.children(movedPoint).at(0));
    const QString first = tree.selectedKey();
    EXPECT_TRUE(MoveSelected(*db, tree, +1));
    EXPECT_EQ(tree.children(movedPoint).at(1), first);
    EXPECT_EQ(column("SELECT RDIndex FROM RDirection WHERE RPID = ? ORDER BY RDIndex",
                     {movedPoint.mid(1)}),
              QVariantList({1, 2, 3}));
    EXPECT_EQ(column("SELECT DISTINCT RPIndex FROM RPoint"), QVariantList{0});
    EXPECT_EQ(counts().directions, 4) << "a move changes no count";

    tree.select("R");
    EXPECT_FALSE(MoveSelected(*db, tree, -1));
    EXPECT_FALSE(MoveSelected(*db, tree, +1));
}
