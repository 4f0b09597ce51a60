#include "hierarchy/tree_loading.h"

#include "database/connection/main_connection_reopen.h"
#include "hierarchy_database.h"
#include "platform/views/keyed_tree.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shared/tree_node_key.h"
#include "support/counting_connection.h"
#include "support/file_lock_holder.h"
#include "support/recording_connection.h"

#include <QDir>
#include <functional>
#include <vector>

using namespace modDatabase;

namespace {

// Two plants (stored order B before A), a machine with one point of each kind, each point with
// a direction row, and a route that holds part of it.
class TreeLoading : public HierarchyDatabase {
protected:
    void SetUp() override
    {
        HierarchyDatabase::SetUp();
        plantA = plant("Plant A", 2, 2);
        plantB = plant("Plant B", 1, 0);
        pump = machine(plantA, "Pump", 1, 3);
        fan = machine(plantA, "Fan's drive", 1, 1);
        vibration = point(pump, "1A", " ", 5, 1);
        manual = point(pump, "Oil", " 1 ", 4);
        temperature = point(pump, "Bearing temp", "2", 3, 2);
        speed = point(pump, "Shaft", "3", 2, 3);
        blank = point(pump, "2A", QVariant(), 1);
        horizontal = direction(vibration, "H", 2, 2);
        vertical = direction(vibration, "V", 1);
        direction(manual, "stray direction");
    }

    std::int32_t plantA = 0, plantB = 0, pump = 0, fan = 0;
    std::int32_t vibration = 0, manual = 0, temperature = 0, speed = 0, blank = 0;
    std::int32_t horizontal = 0, vertical = 0;
    KeyedTree tree;

    QString key(char letter, std::int32_t id) { return MakeTreeNodeKey(QLatin1Char(letter), id); }
    int image(const QString &nodeKey) { return tree.node(nodeKey).image(); }
    QStringList texts(const QStringList &keys)
    {
        QStringList out;
        for (const QString &k : keys)
            out << tree.node(k).text();
        return out;
    }
    // A level below the root whose rows a test keeps from the tree: the node it fills, the table
    // its rows come from, its fill and the children it then shows.
    struct Level {
        const char *name;
        QString node;
        QString table;
        std::function<void(Connection &)> fill;
        QStringList children;
    };
    std::vector<Level> levelsBelowTheRoot()
    {
        return {
            {"machines", key('I', plantA), "Machine",
             [this](Connection &c) { FillTreeMachines(c, tree, plantA, 0); },
             {key('M', pump), key('M', fan)}},
            {"points", key('M', pump), "Direction",
             [this](Connection &c) { FillTreePoints(c, tree, pump, 0); },
             {key('S', blank), key('Z', speed), key('T', temperature), key('H', manual),
              key('S', vibration)}},
        };
    }
    // Opens the tree through `connection` down to the level's node, which it selects.
    void openDownTo(Connection &connection, const Level &level)
    {
        FillTreePlants(connection, tree, "Demo", 0, {}, {});
        tree.select(key('I', plantA));
        if (level.node != key('I', plantA))
            FillTreeMachines(connection, tree, plantA, 0);
        tree.select(level.node);
    }
    // The level kept back shows a remark alone, with `reason` as its tooltip, and still opens.
    void expectRemark(const Level &level, const QString &text, const QString &reason)
    {
        EXPECT_EQ(tree.childCount(level.node), 0);
        EXPECT_TRUE(tree.isUnread(level.node));
        EXPECT_TRUE(tree.node(level.node).childrenPending());
        const QModelIndex remark = tree.model()->index(0, 0, tree.indexOf(level.node));
        EXPECT_EQ(remark.data().toString(), text);
        EXPECT_EQ(remark.data(Qt::ToolTipRole).toString(), reason);
        EXPECT_EQ(tree.model()->rowCount(tree.indexOf(level.node)), 1) << "one remark";
        EXPECT_EQ(tree.node("R").text(), "Demo");
    }
    // The level read again once it can be: by the tree itself on MainConnection (as its view does
    // when the user comes back to the node), by the next fill otherwise; the remark is gone.
    void expectReadAgain(const Level &level, Connection &connection, bool isMain)
    {
        if (isMain)
            EXPECT_TRUE(tree.readAgain(level.node));
        else
            level.fill(connection);
        EXPECT_EQ(tree.children(level.node), level.children);
        EXPECT_FALSE(tree.isUnread(level.node));
        EXPECT_EQ(tree.model()->rowCount(tree.indexOf(level.node)), level.children.size())
            << "the remark is gone";
    }

    void openPump()
    {
        FillTreePlants(*db, tree, "Demo", 0, {}, {});
        tree.select(key('I', plantA));
        FillTreeMachines(*db, tree, plantA, 0);
        tree.select(key('M', pump));
        FillTreePoints(*db, tree, pump, 0);
    }
};

} // namespace

TEST_F(TreeLoading, PlantsOfTheWholeDatabaseInStoredOrderUnderASelectedRoot)
{
    tree.add({}, "old", "left over");
    FillTreePlants(*db, tree, "Demo", 0, {}, {});
    EXPECT_EQ(tree.imageList(), "ImageListTree");
    EXPECT_EQ(tree.keys(), QStringList({"R", key('I', plantB), key('I', plantA)}));
    EXPECT_EQ(tree.node("R").text(), "Demo");
    EXPECT_EQ(image("R"), 1);
    EXPECT_EQ(tree.selectedKey(), "R");
    EXPECT_TRUE(tree.node("R").expanded());
    EXPECT_EQ(texts(tree.children("R")), QStringList({"Plant B", "Plant A"}));
    // Pictures by stored alarm level: B has none set, A is at warning.
    EXPECT_EQ(image(key('I', plantB)), 3);
    EXPECT_EQ(image(key('I', plantA)), 42);
}

TEST_F(TreeLoading, MachinesAndPointsComeOnDemandWithPicturesByKindAndLevel)
{
    openPump();
    // Same stored order: the id decides.
    EXPECT_EQ(texts(tree.children(key('I', plantA))), QStringList({"Pump", "Fan's drive"}));
    EXPECT_EQ(image(key('M', pump)), 44);
    EXPECT_EQ(image(key('M', fan)), 46);
    EXPECT_FALSE(tree.node(key('I', plantA)).expanded());

    EXPECT_EQ(tree.children(key('M', pump)),
              QStringList({key('S', blank), key('Z', speed), key('T', temperature),
                           key('H', manual), key('S', vibration)}));
    EXPECT_EQ(image(key('S', blank)), 5);
    EXPECT_EQ(image(key('Z', speed)), 69);
    EXPECT_EQ(image(key('T', temperature)), 63);
    EXPECT_EQ(image(key('H', manual)), 53);
    EXPECT_EQ(image(key('S', vibration)), 49);
    // Directions only under vibration points, in stored order.
    EXPECT_EQ(tree.children(key('S', vibration)),
              QStringList({key('D', vertical), key('D', horizontal)}));
    EXPECT_EQ(image(key('D', horizontal)), 51);
    EXPECT_EQ(image(key('D', vertical)), 6);
    EXPECT_EQ(tree.childCount(key('H', manual)), 0);
}

TEST_F(TreeLoading, AFilledNodeIsNotFilledAgainAndIdZeroDoesNothing)
{
    openPump();
    const int before = tree.count();
    machine(plantA, "Added later");
    point(pump, "Added later");
    tree.select(key('I', plantA));
    FillTreeMachines(*db, tree, plantA, 0);
    tree.select(key('M', pump));
    FillTreePoints(*db, tree, pump, 0);
    tree.select(key('I', plantB));
    FillTreeMachines(*db, tree, 0, 0);
    FillTreePoints(*db, tree, 0, 0);
    EXPECT_EQ(tree.count(), before);
}

TEST_F(TreeLoading, WithAlarmIconsOffTheNodesKeepTheirPlainPictures)
{
    Settings::SaveSetting("Tavrel", "AlarmStatus", "Enable", "0");
    openPump();
    EXPECT_EQ(image(key('I', plantA)), 3);
    EXPECT_EQ(image(key('M', pump)), 4);
    EXPECT_EQ(image(key('Z', speed)), 70);
    EXPECT_EQ(image(key('T', temperature)), 65);
    EXPECT_EQ(image(key('D', horizontal)), 6);
}

TEST_F(TreeLoading, ARouteShowsItsOwnOrderAndLeavesOutExcludedDirections)
{
    const std::int32_t route = insert("Route", {{"RRName", "Weekly"}});
    const std::int32_t rfA = insert("RPlant", {{"RRID", route}, {"PlantID", plantA},
                                               {"RFIndex", 1}, {"RFSpBoolean", 0}});
    const std::int32_t rmFan = insert("RMachine", {{"RFID", rfA}, {"MachineID", fan},
                                                   {"RMIndex", 1}, {"RMSpBoolean", 1}});
    const std::int32_t rmPump = insert("RMachine", {{"RFID", rfA}, {"MachineID", pump},
                                                    {"RMIndex", 2}, {"RMSpBoolean", 1}});
    Q_UNUSED(rmFan);
    const std::int32_t rpVib = insert("RPoint", {{"RMID", rmPump}, {"PointID", vibration},
                                                 {"RPIndex", 1}, {"RPSpBoolean", 0}});
    insert("RPoint", {{"RMID", rmPump}, {"PointID", speed}, {"RPIndex", 2}, {"RPSpBoolean", 1}});
    insert("RDirection", {{"RPID", rpVib}, {"DirectionID", horizontal}, {"RDIndex", 1},
                          {"RDSpBoolean", 1}});
    insert("RDirection", {{"RPID", rpVib}, {"DirectionID", vertical}, {"RDIndex", 2},
                          {"RDSpBoolean", 0}});

    FillTreePlants(*db, tree, "Demo", route, "Weekly", {});
    EXPECT_EQ(tree.node("R").text(), "Demo - Weekly");
    EXPECT_EQ(image("R"), 2);
    EXPECT_EQ(tree.children("R"), QStringList({key('I', plantA)}));
    tree.select(key('I', plantA));
    FillTreeMachines(*db, tree, plantA, route);
    EXPECT_EQ(texts(tree.children(key('I', plantA))), QStringList({"Fan's drive", "Pump"}));
    tree.select(key('M', pump));
    FillTreePoints(*db, tree, pump, route);
    EXPECT_EQ(tree.children(key('M', pump)), QStringList({key('S', vibration), key('Z', speed)}));
    EXPECT_EQ(texts(tree.children(key('M', pump))), QStringList({"1A", "Shaft"}));
    EXPECT_EQ(tree.children(key('S', vibration)), QStringList({key('D', horizontal)}));
}

TEST_F(TreeLoading, AnEmptyRouteNameLeavesTheSeparator)
{
    const std::int32_t route = insert("Route", {{"RRName", ""}});
    FillTreePlants(*db, tree, "Demo", route, "", {});
    EXPECT_EQ(tree.keys(), QStringList({"R"}));
    EXPECT_EQ(tree.node("R").text(), "Demo - ");
}

TEST_F(TreeLoading, AnUnreachableDatabaseIsTriedFourTimesThenShownWithoutPlants)
{
    RecordingConnection offline(ServerKind::MsAccess);
    offline.failWhen("FROM PLANT", "connection lost");
    int reconnects = 0;
    FillTreePlants(offline, tree, "Demo", 0, {}, [&]() -> Connection * {
        ++reconnects;
        return &offline;
    });

    EXPECT_EQ(reconnects, 3);
    EXPECT_EQ(offline.statementTexts().filter("FROM PLANT").size(), 4);
    EXPECT_EQ(tree.keys(), QStringList({"R"}));
    EXPECT_EQ(tree.node("R").text(), "No connection to Demo");
    EXPECT_EQ(tree.selectedKey(), "R");
}

// A database that another program holds locked is connected: connecting again would only wait
// for the lock again (and lose the connection when the lock outlasts the new one's first read).
// The root says what it is.
TEST_F(TreeLoading, ADatabaseLockedByAnotherProgramIsNotConnectedAgainAndSaysSo)
{
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 20"));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    int reconnects = 0;
    FillTreePlants(*db, tree, "Demo", 0, {}, [&]() -> Connection * {
        ++reconnects;
        return db.get();
    });
    EXPECT_EQ(reconnects, 0);
    EXPECT_EQ(tree.keys(), QStringList({"R"}));
    EXPECT_EQ(tree.node("R").text(), "Locked by another program: Demo");

    EXPECT_TRUE(tree.node("R").index().data(KeyedRole::Wrapped).toBool()) << "shown whole";
    EXPECT_TRUE(tree.isUnread("R"));
    EXPECT_FALSE(tree.readAgain("R")) << "another connection than MainConnection: its window's";

    ASSERT_TRUE(otherProgram.release());
    FillTreePlants(*db, tree, "Demo", 0, {}, {});
    EXPECT_EQ(tree.node("R").text(), "Demo");
    EXPECT_FALSE(tree.node("R").index().data(KeyedRole::Wrapped).toBool());
    EXPECT_FALSE(tree.isUnread("R"));
    EXPECT_EQ(tree.childCount("R"), 2);
}

namespace {

// MainConnection on the test's database, giving up on a lock as soon as the test's own.
Connection &openMainConnectionOn(const Connection &db)
{
    QString error;
    globals().MainConnection = SqlConnection::openSqlite(db.connectionText(), &error);
    EXPECT_TRUE(globals().MainConnection) << error.toStdString();
    EXPECT_TRUE(globals().MainConnection->execDirect("PRAGMA busy_timeout = 20"));
    return *globals().MainConnection;
}

} // namespace

// A tree of MainConnection whose plants the lock kept from it reads them when told to, through
// the connection open at that time: the root names the database again and the plants show.
TEST_F(TreeLoading, TheRootOfALockedDatabaseReadsItsPlantsAgainOnceTheLockIsGone)
{
    Connection &main = openMainConnectionOn(*db);
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
    FillTreePlants(main, tree, "Demo", 0, {}, ModShareConnection::ReopenMainConnection);
    ASSERT_EQ(tree.node("R").text(), "Locked by another program: Demo");
    EXPECT_TRUE(tree.readAgain("R"));
    EXPECT_EQ(tree.node("R").text(), "Locked by another program: Demo") << "still locked";

    ASSERT_TRUE(otherProgram.release());
    ASSERT_TRUE(ModShareConnection::ReopenMainConnection());   // a new connection meanwhile
    EXPECT_TRUE(tree.readAgain("R"));
    EXPECT_EQ(tree.node("R").text(), "Demo");
    EXPECT_EQ(tree.children("R"), QStringList({key('I', plantB), key('I', plantA)}));
    EXPECT_EQ(tree.selectedKey(), "R");
    EXPECT_FALSE(tree.isUnread("R"));
}

// A level that another program's lock kept from the tree is not taken for one without rows: a
// row under its node says that the database is locked, while the root keeps its text (window
// paths are made of it). The node's next fill reads it; a tree of MainConnection is also told how
// to read it again, which its view does when the user comes back to the node.
TEST_F(TreeLoading, ALevelTheLockKeptFromTheTreeSaysSoAndIsReadAgain)
{
    ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 20"));
    Connection &main = openMainConnectionOn(*db);
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(db->connectionText()));
    for (const Level &level : levelsBelowTheRoot()) {
        for (Connection *connection : {static_cast<Connection *>(db.get()), &main}) {
            const bool isMain = connection == &main;
            SCOPED_TRACE(std::string(level.name) + (isMain ? " through MainConnection" : ""));
            openDownTo(*connection, level);
            FileLockHolder otherProgram;
            ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString());
            for (int click = 0; click < 2; ++click)
                level.fill(*connection);
            expectRemark(level, "Locked by another program: Demo", locked);

            ASSERT_TRUE(otherProgram.release());
            expectReadAgain(level, *connection, isMain);
        }
    }
}

// A level that could not be read for another reason (here its table is not there) is not taken
// for one without rows either: a row under its node says that it was not read and why, and the
// level is read again as after a lock, once it can be.
TEST_F(TreeLoading, ALevelThatCouldNotBeReadOtherwiseSaysWhyAndIsReadAgain)
{
    Connection &main = openMainConnectionOn(*db);
    for (const Level &level : levelsBelowTheRoot()) {
        for (Connection *connection : {static_cast<Connection *>(db.get()), &main}) {
            const bool isMain = connection == &main;
            SCOPED_TRACE(std::string(level.name) + (isMain ? " through MainConnection" : ""));
            openDownTo(*connection, level);
            ASSERT_TRUE(db->execDirect("ALTER TABLE " + level.table + " RENAME TO Gone"));
            level.fill(*connection);
            const QString why = connection->lastError();
            ASSERT_FALSE(why.isEmpty());
            expectRemark(level, "Not read: " + why, why);

            ASSERT_TRUE(db->execDirect("ALTER TABLE Gone RENAME TO " + level.table));
            expectReadAgain(level, *connection, isMain);
        }
    }
}

TEST_F(TreeLoading, TheRetryReopensTheMainConnectionAndGoesOnWithTheNewOne)
{
    // The main connection is this database's file; a reopen makes a new connection object.
    QString error;
    globals().MainConnection = SqlConnection::openSqlite(db->connectionText(), &error);
    ASSERT_TRUE(globals().MainConnection);
    globals().MainConnection->close();
    FillTreePlants(*globals().MainConnection, tree, "Demo", 0, {},
                   ModShareConnection::ReopenMainConnection);
    ASSERT_TRUE(globals().MainConnection->isOpen());
    EXPECT_EQ(tree.node("R").text(), "Demo");
    EXPECT_EQ(tree.childCount("R"), 2);
}

TEST_F(TreeLoading, StatementsReachTheEngineAdaptedToItsDialect)
{
    RecordingConnection oracle(ServerKind::Oracle, "DRIVER={Microsoft ODBC for Oracle}");
    Settings::SaveSetting("Tavrel", "AlarmStatus", "Enable", "0");
    FillTreePlants(oracle, tree, "Demo", 7, "Weekly", {});
    ASSERT_EQ(oracle.statementTexts().size(), 1);
    EXPECT_EQ(oracle.statementTexts().at(0),
              " SELECT PLANT.PLANTID, PLANT.NAME, PLANT.FLAGALARM     FROM PLANT,RPLANT  WHERE "
              "PLANT.PLANTID = RPLANT.PLANTID  AND  RPLANT.RRID=7 ORDER BY RPLANT.RFINDEX, "
              "RPLANT.RFID");
}

TEST_F(TreeLoading, EachLevelIsOneStatementAndItsPicturesNeedNoOther)
{
    CountingConnection counting(*db);
    FillTreePlants(counting, tree, "Demo", 0, {}, {});
    EXPECT_EQ(counting.count(), 1);
    tree.select(key('I', plantA));
    FillTreeMachines(counting, tree, plantA, 0);
    EXPECT_EQ(counting.count(), 2);
    // Opening one machine after another costs one statement each, however full the tree is.
    for (const std::int32_t machineId : {pump, fan}) {
        counting.clear();
        tree.select(key('M', machineId));
        FillTreePoints(counting, tree, machineId, 0);
        EXPECT_EQ(counting.count(), 1);
    }
    EXPECT_EQ(image(key('S', vibration)), 49);
    EXPECT_EQ(image(key('D', horizontal)), 51);
}

TEST_F(TreeLoading, OracleGetsThePointLevelWithItsJoinsRewritten)
{
    for (const std::int32_t route : {0, 7}) {
        RecordingConnection oracle(ServerKind::Oracle);
        oracle.onQuery("UNION ALL", ResultSet{{"K", "A", "B", "C", "E", "ID", "PARENT", "NAME",
                                               "FLAGKEY", "FLAGALARM"},
                                              {{0, 1, 5, 0, 0, 5, 9, "1A", "0", 2},
                                               {1, 1, 5, 1, 8, 8, 5, "H", QVariant(), 3}}});
        KeyedTree points;
        points.add({}, "M9", "Pump");
        points.select("M9");
        FillTreePoints(oracle, points, 9, route);
        ASSERT_EQ(oracle.statements().size(), 1);
        // statements() gives a new list: keep a copy of the entry, not a reference into it.
        const RecordingConnection::Entry sent = oracle.statements().first();
        EXPECT_FALSE(sent.sql.contains(" JOIN ")) << sent.sql.toStdString();
        EXPECT_TRUE(sent.sql.contains(" UNION ALL ")) << sent.sql.toStdString();
        EXPECT_EQ(sent.sql, sent.sql.toUpper());
        EXPECT_EQ(sent.params, route == 0 ? QVariantList({9, 9}) : QVariantList({7, 9, 7, 9}));
        EXPECT_EQ(points.keys(), QStringList({"M9", "S5", "D8"}));
        EXPECT_EQ(points.node("S5").image(), 48);
        EXPECT_EQ(points.node("D8").image(), 50);
    }
}

TEST_F(TreeLoading, RefillAddsTheDirectionsOfAVibrationPointOnly)
{
    tree.add({}, "R", "Demo");
    tree.add("R", key('S', vibration), "1A", 49);
    tree.add("R", key('H', manual), "Oil", 53);
    RefillDirectionNodes(*db, vibration, tree);
    RefillDirectionNodes(*db, manual, tree);
    EXPECT_EQ(tree.children(key('S', vibration)),
              QStringList({key('D', vertical), key('D', horizontal)}));
    EXPECT_EQ(image(key('D', horizontal)), 6);
    EXPECT_EQ(tree.childCount(key('H', manual)), 0);
    RefillDirectionNodes(*db, vibration, tree);   // the keys are taken: nothing more
    EXPECT_EQ(tree.childCount(key('S', vibration)), 2);
}

TEST_F(TreeLoading, LowerLevelsAreToldByTheDatabaseNotByTheLoadedNodes)
{
    const std::int32_t emptyPlant = plant("Empty");
    const std::int32_t emptyMachine = machine(plantA, "Empty");
    insert("EnvelopeData", {{"DirectionID", vertical}, {"MeasDate", 45000.5}});
    insert("MEData", {{"PointID", temperature}, {"MeasDate", 45000.5}, {"MEValue", 40}});
    const QPair<QString, bool> cases[] = {
        {"R", true},
        {key('I', plantA), true},
        {key('I', emptyPlant), false},
        {key('M', pump), true},
        {key('M', emptyMachine), false},
        {key('S', vibration), true},
        {key('T', temperature), false},   // stored values are no lower level
        {key('D', vertical), true},
        {key('D', horizontal), false},
        {"D1 OR 1=1", true},
        {"", true},
    };
    for (const auto &[nodeKey, expected] : cases)
        EXPECT_EQ(HasLowerLevels(*db, nodeKey), expected) << nodeKey.toStdString();
}
