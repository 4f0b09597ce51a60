// The stored sibling order: moves among siblings, TreeOrder 1 to n written in one transaction
// with every id bound, and the trees that follow a newly stored order.
#include "hierarchy/tree_order.h"

#include "hierarchy/tree_loading.h"
#include "hierarchy_database.h"
#include "platform/views/keyed_tree.h"
#include "shared/data_changes.h"
#include "shared/tree_node_key.h"
#include "support/recording_connection.h"

using namespace modDatabase;

namespace {

// Plants "North" and "South"; North holds machines Pump and Fan; Pump holds a vibration point
// (directions H, V, A), a temperature point and a manual-entry point. Every TreeOrder is still
// the one of a new row, so the ids alone give the order.
class TreeOrderTest : public HierarchyDatabase {
protected:
    // Every row but Press is given 2147480000 as its TreeOrder, so siblings tie. Press gets 7, a
    // value no save below names, which shows whether a save reaches rows outside its list.
    void SetUp() override
    {
        HierarchyDatabase::SetUp();
        north = plant("North", 2147480000);
        south = plant("South", 2147480000);
        pump = machine(north, "Pump", 2147480000);
        fan = machine(north, "Fan", 2147480000);
        otherMachine = machine(south, "Press", 7);
        vibration = point(pump, "1A", "0", 2147480000);
        temperature = point(pump, "Oil temp", "2", 2147480000);
        manual = point(pump, "Counter", "1", 2147480000);
        h = direction(vibration, "H", 2147480000);
        v = direction(vibration, "V", 2147480000);
        a = direction(vibration, "A", 2147480000);
    }

    // Builds the tree node key for a level letter and a row id. SaveSiblingOrder takes this form,
    // and the tree's children are compared in it.
    static QString key(char letter, std::int32_t id) { return MakeTreeNodeKey(QLatin1Char(letter), id); }
    // Reads one row's stored TreeOrder. The table and column are spliced into the SQL text because
    // a placeholder binds only values; the id itself is bound.
    int order(const char *table, const char *idColumn, std::int32_t id)
    {
        return value(QStringLiteral("SELECT TreeOrder FROM %1 WHERE %2 = ?")
                         .arg(QLatin1String(table), QLatin1String(idColumn)),
                     {id})
            .toInt();
    }

    std::int32_t north = 0, south = 0, pump = 0, fan = 0, otherMachine = 0;
    std::int32_t vibration = 0, temperature = 0, manual = 0, h = 0, v = 0, a = 0;
};

} // namespace

// MovedSiblingOrder returns the sibling list with the key moved one place up (-1) or down (+1), or
// nullopt when that move is impossible. For example, M3 with -1 in M1, M2, M3 trades places with
// M2 to give M1, M3, M2.
TEST(MovedSiblingOrder, SwapsTheNodeWithItsNeighbourOrRefusesAtTheEnds)
{
    const QStringList three{"M1", "M2", "M3"};
    struct Case {
        QString key;
        int step;
        std::optional<QStringList> moved;
    } cases[] = {
        {"M2", -1, QStringList{"M2", "M1", "M3"}},
        {"M2", +1, QStringList{"M1", "M3", "M2"}},
        {"M3", -1, QStringList{"M1", "M3", "M2"}},
        {"M1", +1, QStringList{"M2", "M1", "M3"}},
        {"M1", -1, std::nullopt},   // the first does not move up
        {"M3", +1, std::nullopt},   // the last does not move down
        {"M9", -1, std::nullopt},   // not among the siblings
        {"M2", 2, std::nullopt},    // one place at a time
    };
    // The key and step go into the failure message, so a failing row of the table can be found.
    for (const Case &c : cases)
        EXPECT_EQ(MovedSiblingOrder(three, c.key, c.step), c.moved)
            << c.key.toStdString() << " " << c.step;
    EXPECT_EQ(MovedSiblingOrder({"R"}, "R", -1), std::nullopt) << "a node without siblings";
}

// SaveSiblingOrder numbers the keys 1 to n in list order, in the table their letter names. {south,
// north} gives South 1 and North 2, and the H, S and T keys all land in Point.
TEST_F(TreeOrderTest, EachLevelIsNumberedOneToNInTheOrderGiven)
{
    struct Case {
        QStringList keys;
        const char *table;
        const char *idColumn;
        QVector<std::int32_t> idsInOrder;
    } cases[] = {
        {{key('I', south), key('I', north)}, "Plant", "PlantID", {south, north}},
        {{key('M', fan), key('M', pump)}, "Machine", "MachineID", {fan, pump}},
        // Points of every kind are one level.
        {{key('H', manual), key('S', vibration), key('T', temperature)},
         "Point", "PointID", {manual, vibration, temperature}},
        {{key('D', a), key('D', h), key('D', v)}, "Direction", "DirectionID", {a, h, v}},
    };
    for (const Case &c : cases) {
        const HierarchyResult saved = SaveSiblingOrder(*db, c.keys);
        EXPECT_TRUE(saved.done) << c.table << ": " << saved.error.toStdString();
        for (int place = 0; place < c.idsInOrder.size(); ++place)
            EXPECT_EQ(order(c.table, c.idColumn, c.idsInOrder[place]), place + 1) << c.table;
    }
    // Press sits under South and is in no saved list, so its unchanged 7 shows that a save touches
    // only the rows it names.
    EXPECT_EQ(order("Machine", "MachineID", otherMachine), 7) << "another plant's machines stay";
}

// Each list mixes a valid key with a bad one. The orders checked at the end are still 2147480000,
// so no part of a refused list stays written.
TEST_F(TreeOrderTest, AKeyOfAnotherLevelOrADamagedOneWritesNothing)
{
    const QStringList refused[] = {
        {key('M', fan), key('I', north)},           // two levels
        {key('M', fan), "M" + QString::number(pump) + " OR 1=1"},
        {key('M', fan), "M99999999999"},            // past 32 bits
        {"R", key('I', north)},                     // the root has no row
    };
    for (const QStringList &keys : refused) {
        const HierarchyResult saved = SaveSiblingOrder(*db, keys);
        // A refusal is both not done and failed, unlike the empty saves of SaveTreeOrder below,
        // which are neither.
        EXPECT_FALSE(saved.done) << keys.join(',').toStdString();
        EXPECT_TRUE(saved.failed()) << keys.join(',').toStdString();
    }
    EXPECT_EQ(order("Machine", "MachineID", fan), 2147480000);
    EXPECT_EQ(order("Plant", "PlantID", north), 2147480000);
}

TEST_F(TreeOrderTest, ARefusedRowRollsBackTheRowsWrittenBeforeIt)
{
    // The trigger aborts only the update of Pump's row, so Fan, first in the list, is written
    // before the failure.
    ASSERT_TRUE(db->exec(QStringLiteral(
                             "CREATE TRIGGER refuse_pump BEFORE UPDATE OF TreeOrder ON Machine "
                             "WHEN NEW.MachineID = %1 BEGIN SELECT RAISE(ABORT, 'machine is "
                             "locked'); END")
                             .arg(pump)));
    const HierarchyResult saved = SaveSiblingOrder(*db, {key('M', fan), key('M', pump)});
    EXPECT_FALSE(saved.done);
    EXPECT_TRUE(saved.error.contains("machine is locked")) << saved.error.toStdString();
    EXPECT_EQ(order("Machine", "MachineID", fan), 2147480000) << "the first row was rolled back";
    // No transaction is left open after the rollback.
    EXPECT_EQ(db->transactionDepth(), 0);
}

// The selected node Z2147483647 sits beside S5 under M12, so only that level is saved. S5 gets 1
// and the largest 32-bit id gets 2, each bound as a parameter of a Point update.
TEST(SaveTreeOrderStatements, BindEveryIdAndRunInOneTransaction)
{
    RecordingConnection server(ServerKind::NetworkSqlServer);
    KeyedTree tree;
    tree.add({}, "R", "Demo");
    tree.add("R", "I1", "North");
    tree.add("I1", "M12", "Pump");
    tree.add("M12", "S5", "1A");
    tree.add("M12", "Z2147483647", "Shaft");
    tree.add("S5", "D9", "H");
    tree.select("Z2147483647");

    ASSERT_TRUE(SaveTreeOrder(server, tree).done);
    const QString update = QStringLiteral("UPDATE Point SET TreeOrder = ? WHERE PointID = ?");
    const auto statements = server.statements();
    ASSERT_EQ(statements.size(), 2);
    EXPECT_EQ(statements[0].sql, update);
    EXPECT_EQ(statements[0].params, QVariantList({1, 5}));
    EXPECT_EQ(statements[1].params, QVariantList({2, 2147483647}));
    // Begin first and Commit last put both updates in one transaction.
    EXPECT_EQ(server.log().first().call, RecordingConnection::Call::Begin);
    EXPECT_EQ(server.log().last().call, RecordingConnection::Call::Commit);

    // The root and an empty selection write nothing and are no failure.
    server.clearLog();
    // Selecting the root or nothing gives neither done nor failed, and the empty log shows that
    // not even a transaction was begun.
    for (const QString &selected : {QStringLiteral("R"), QString()}) {
        tree.select(selected);
        const HierarchyResult saved = SaveTreeOrder(server, tree);
        EXPECT_FALSE(saved.done);
        EXPECT_FALSE(saved.failed());
    }
    EXPECT_TRUE(server.log().isEmpty());
}

// Route 0 fills the tree from the whole database, and Fan and Pump are loaded once North is
// selected. The second tree stops following stored orders, so it keeps North before South.
TEST_F(TreeOrderTest, TreesOfTheWholeDatabaseFollowAStoredOrderAndRouteTreesDoNot)
{
    KeyedTree whole;
    FillTreePlants(*db, whole, "Demo", 0, {}, {});
    whole.select(key('I', north));
    FillTreeMachines(*db, whole, north, 0);
    KeyedTree stopped;
    FillTreePlants(*db, stopped, "Demo", 0, {}, {});
    FollowTreeOrder(stopped, false);

    // Each signal carries a stored sibling order, and the whole tree reorders that level's
    // children to match it.
    emit dataChanges().treeOrderChanged({key('M', fan), key('M', pump)});
    emit dataChanges().treeOrderChanged({key('I', south), key('I', north)});
    EXPECT_EQ(whole.children(key('I', north)), QStringList({key('M', fan), key('M', pump)}));
    EXPECT_EQ(whole.children("R"), QStringList({key('I', south), key('I', north)}));
    EXPECT_EQ(stopped.children("R"), QStringList({key('I', north), key('I', south)}));

    // The same tree filled again for a route keeps the route's order.
    const std::int32_t route = insert("Route", {{"RRName", "Round"}});
    insert("RPlant", {{"RRID", route}, {"PlantID", north}, {"RFIndex", 1}});
    insert("RPlant", {{"RRID", route}, {"PlantID", south}, {"RFIndex", 2}});
    // Filling for route Round puts the plants in RFIndex order, North then South, and the signal
    // after it leaves that order alone.
    FillTreePlants(*db, whole, "Demo", route, "Round", {});
    emit dataChanges().treeOrderChanged({key('I', south), key('I', north)});
    EXPECT_EQ(whole.children("R"), QStringList({key('I', north), key('I', south)}));
}
