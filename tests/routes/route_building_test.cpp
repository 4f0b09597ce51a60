// Routes and filters built, renamed, switched and deleted on a real database, and the server
// texts of the deletes and inserts.
#include "platform/windows/prompter.h"
#include "route_database.h"
#include "routes/route_deletes.h"
#include "routes/route_entries.h"
#include "routes/route_order.h"
#include "routes/route_records.h"
#include "shared/globals.h"
#include "support/recording_connection.h"
#include "support/scripted_prompter.h"

using namespace modDatabase;

namespace {

// These helpers add routes and read back, in id order, the machines, points and directions stored
// under a route or a machine entry.
class RouteBuilding : public RouteDatabase {
protected:
    // AddRoute returns 1 on success and writes the new id through the pointer. On failure the
    // expectation fails and 0 is returned.
    std::int32_t addRoute(const QString &name, RouteKind kind = RouteKind::Route)
    {
        std::int32_t id = 0;
        EXPECT_EQ(AddRoute(*db, name, kind, &id), 1);
        return id;
    }

    // The machines of a route in the order of their entries' ids.
    QVariantList machinesOf(std::int32_t routeId)
    {
        // RMachine reaches its route only through its plant entry's RFID, hence the join through
        // RPlant.
        return column("SELECT RMachine.MachineID FROM RPlant INNER JOIN RMachine ON "
                      "RPlant.RFID = RMachine.RFID WHERE RPlant.RRID = ? ORDER BY RMachine.RMID",
                      {routeId});
    }
    QVariantList pointsOf(std::int32_t machineEntryId)
    {
        return column("SELECT PointID FROM RPoint WHERE RMID = ? ORDER BY RPID", {machineEntryId});
    }
    QVariantList directionsOf(std::int32_t machineEntryId)
    {
        // Directions hang off points, so a machine entry's directions are found through its RPoint
        // rows.
        return column("SELECT RDirection.DirectionID FROM RPoint INNER JOIN RDirection ON "
                      "RPoint.RPID = RDirection.RPID WHERE RPoint.RMID = ? ORDER BY "
                      "RDirection.RDID",
                      {machineEntryId});
    }
};

} // namespace

TEST_F(RouteBuilding, ARouteKeepsItsNameAndKindAndIsRenamedByIts32BitId)
{
    // A name with apostrophes and a statement in it is only a name.
    const QString name = QStringLiteral("O'Neil's'); DELETE FROM Plant; --");
    const std::int32_t route = addRoute(name);
    const std::int32_t filter = addRoute("Pumps", RouteKind::Filter);
    // Ids grow with each insert, so the later filter has the larger id.
    EXPECT_GT(filter, route);
    EXPECT_EQ(value("SELECT RRName FROM Route WHERE RRID = ?", {route}).toString(), name);
    // A route stores RRDir 1 and a filter stores RRDir 0. RRMach starts at 0.
    EXPECT_EQ(value("SELECT RRDir FROM Route WHERE RRID = ?", {route}).toInt(), 1);
    EXPECT_EQ(value("SELECT RRDir FROM Route WHERE RRID = ?", {filter}).toInt(), 0);
    EXPECT_EQ(value("SELECT RRMach FROM Route WHERE RRID = ?", {route}).toInt(), 0);
    EXPECT_EQ(count("Plant"), 2);

    EXPECT_EQ(RenameRoute(*db, filter, "Fans 'n' pumps"), 1);
    EXPECT_EQ(value("SELECT RRName FROM Route WHERE RRID = ?", {filter}).toString(),
              QStringLiteral("Fans 'n' pumps"));
    // RenameRoute returns the number of rows changed: 0 for an unknown id, with the other route's
    // name untouched.
    EXPECT_EQ(RenameRoute(*db, filter + 100, "Nobody"), 0);
    EXPECT_EQ(value("SELECT RRName FROM Route WHERE RRID = ?", {route}).toString(), name);
}

TEST_F(RouteBuilding, AMachineBringsItsPointsAndDirectionsInTheDatabasesOrder)
{
    const std::int32_t route = addRoute("Round");
    std::int32_t plantEntry = 0;
    // The plant entry is an in/out argument. Passed as 0, it comes back holding the plant entry
    // that was created for the machine.
    const std::int32_t pumpEntry = AddMachineToRoute(*db, route, pump, north, true, plantEntry, false);
    ASSERT_GT(pumpEntry, 0);
    ASSERT_GT(plantEntry, 0);
    // New plant and machine entries start at index 1000000, while their points start at 0.
    EXPECT_EQ(value("SELECT RFIndex FROM RPlant WHERE RFID = ?", {plantEntry}).toInt(), 1000000);
    EXPECT_EQ(value("SELECT RMIndex FROM RMachine WHERE RMID = ?", {pumpEntry}).toInt(), 1000000);
    EXPECT_EQ(value("SELECT RMSpBoolean FROM RMachine WHERE RMID = ?", {pumpEntry}).toInt(), 1);
    // A route leaves the manual-entry point out; temperature and speed points come along.
    EXPECT_EQ(pointsOf(pumpEntry), QVariantList({point1A, bearing, shaft}));
    EXPECT_EQ(directionsOf(pumpEntry), QVariantList({pumpV, pumpH, pumpA}));
    // Every stored point and direction starts as included, with the value 1.
    EXPECT_EQ(column("SELECT DISTINCT RPSpBoolean FROM RPoint"), QVariantList{1});
    EXPECT_EQ(column("SELECT DISTINCT RDSpBoolean FROM RDirection"), QVariantList{1});
    EXPECT_EQ(column("SELECT DISTINCT RPIndex FROM RPoint"), QVariantList{0});

    // The next machine of the plant goes under the same plant entry; a filter takes every point.
    std::int32_t samePlant = 0;
    // samePlant is passed as 0 and comes back holding the existing plant entry, so only one RPlant
    // row exists.
    const std::int32_t fanEntry = AddMachineToRoute(*db, route, fan, north, true, samePlant, true);
    EXPECT_GT(fanEntry, pumpEntry);
    EXPECT_EQ(samePlant, plantEntry);
    EXPECT_EQ(count("RPlant"), 1);

    const std::int32_t filter = addRoute("Everything", RouteKind::Filter);
    std::int32_t filterPlant = 0;
    // The filter gets its own plant entry even for the same plant, and with the last argument true
    // it takes oil as well.
    const std::int32_t all = AddMachineToRoute(*db, filter, pump, north, true, filterPlant, true);
    EXPECT_EQ(pointsOf(all), QVariantList({point1A, oil, bearing, shaft}));
    EXPECT_NE(filterPlant, plantEntry);
}

TEST_F(RouteBuilding, AMachineAlreadyInTheRouteIsRefusedOnceAndNothingIsWritten)
{
    const std::int32_t route = addRoute("Round");
    std::int32_t plantEntry = 0;
    EXPECT_TRUE(AddMachineToRoute(*db, route, pump, north, true, plantEntry, false));
    const int points = count("RPoint");

    ScopedPrompter prompts;
    // A duplicate raises a critical message with an OK button, answered with OK.
    prompts.expectMessage("This machine does already exist in the route!", MsgButtons::OK,
                          MsgIcon::Critical, 1, MsgResult::OK);
    std::int32_t keptEntry = 77;
    // Also when it is named under another plant.
    EXPECT_EQ(AddMachineToRoute(*db, route, pump, south, true, keptEntry, false), 0);
    // A refused add returns 0 and leaves the caller's plant entry as it was.
    EXPECT_EQ(keptEntry, 77);
    // With the fifth argument false the add is refused too, and no points are added.
    EXPECT_EQ(AddMachineToRoute(*db, route, pump, north, false, keptEntry, false), 0);
    EXPECT_EQ(count("RPoint"), points);
    EXPECT_EQ(count("RPlant"), 1);
}

TEST_F(RouteBuilding, AFailedEntryLeavesNothingOfTheMachine)
{
    const std::int32_t route = addRoute("Round");
    // The trigger aborts only the insert of pumpA's direction, so the failure comes part way
    // through the machine's rows.
    ASSERT_TRUE(db->exec("CREATE TRIGGER refuse_direction BEFORE INSERT ON RDirection "
                         "WHEN NEW.DirectionID = " + QString::number(pumpA) +
                         " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    std::int32_t plantEntry = 5;
    // Everything already written for the machine is taken back, and plantEntry keeps its 5.
    EXPECT_EQ(AddMachineToRoute(*db, route, pump, north, true, plantEntry, false), 0);
    EXPECT_EQ(plantEntry, 5);
    for (const char *table : {"RPlant", "RMachine", "RPoint", "RDirection"})
        EXPECT_EQ(count(table), 0) << table;

    // A plant is added whole or not at all.
    EXPECT_FALSE(AddPlantToRoute(*db, route, north, plantEntry, false));
    for (const char *table : {"RPlant", "RMachine", "RPoint", "RDirection"})
        EXPECT_EQ(count(table), 0) << table;
}

TEST_F(RouteBuilding, APlantAddsOnlyItsMissingMachinesOnTheGivenConnection)
{
    // Nothing may reach the main connection: the caller named another.
    auto elsewhere = std::make_unique<RecordingConnection>(ServerKind::LocalSqlServer);
    RecordingConnection *main = elsewhere.get();
    globals().MainConnection = std::move(elsewhere);

    const std::int32_t route = addRoute("Round");
    std::int32_t plantEntry = 0;
    EXPECT_TRUE(AddMachineToRoute(*db, route, pump, north, false, plantEntry, false));
    ScopedPrompter noQuestions;
    std::int32_t used = 0;
    // Only the fan is missing, so only the fan is added. used receives the existing plant entry.
    EXPECT_TRUE(AddPlantToRoute(*db, route, north, used, false));
    EXPECT_EQ(used, plantEntry);
    EXPECT_EQ(machinesOf(route), QVariantList({pump, fan}));
    EXPECT_EQ(count("RPlant"), 1);

    // All there already: nothing added, and the caller's plant entry stays.
    std::int32_t untouched = 0;
    // With nothing missing the call still returns true and leaves untouched at 0.
    EXPECT_TRUE(AddPlantToRoute(*db, route, north, untouched, false));
    EXPECT_EQ(untouched, 0);
    EXPECT_EQ(machinesOf(route), QVariantList({pump, fan}));
    EXPECT_TRUE(main->log().isEmpty());
}

TEST_F(RouteBuilding, IncludedFlagsAreStoredAsOneOrZero)
{
    const std::int32_t route = addRoute("Round");
    std::int32_t plantEntry = 0;
    const std::int32_t entry = AddMachineToRoute(*db, route, pump, north, false, plantEntry, false);
    const std::int32_t rdid =
        value("SELECT RDID FROM RDirection WHERE DirectionID = ?", {pumpH}).toInt();
    const std::int32_t rpid =
        value("SELECT RPID FROM RPoint WHERE PointID = ? AND RMID = ?", {bearing, entry}).toInt();

    // The stored flag is the inverse of the argument: true stores 0, the value the editor's
    // Exclude writes, and false stores 1. The return is the number of rows changed.
    EXPECT_EQ(SetRouteDirectionSelected(*db, rdid, true), 1);
    EXPECT_EQ(value("SELECT RDSpBoolean FROM RDirection WHERE RDID = ?", {rdid}).toInt(), 0);
    EXPECT_EQ(SetRouteDirectionSelected(*db, rdid, false), 1);
    EXPECT_EQ(value("SELECT RDSpBoolean FROM RDirection WHERE RDID = ?", {rdid}).toInt(), 1);
    EXPECT_EQ(SetRoutePointSelected(*db, rpid, true), 1);
    EXPECT_EQ(value("SELECT RPSpBoolean FROM RPoint WHERE RPID = ?", {rpid}).toInt(), 0);
    // Unknown ids change no row and return 0.
    EXPECT_EQ(SetRoutePointSelected(*db, rpid + 1000, true), 0);
    EXPECT_EQ(SetRouteDirectionSelected(*db, rdid + 1000, true), 0);
}

TEST_F(RouteBuilding, DeletesTakeEverythingBelowAndTellWhetherTheRowWasThere)
{
    const std::int32_t route = addRoute("Round");
    const std::int32_t other = addRoute("Other");
    std::int32_t plantEntry = 0, otherPlant = 0;
    const std::int32_t pumpEntry = AddMachineToRoute(*db, route, pump, north, false, plantEntry, true);
    EXPECT_TRUE(AddMachineToRoute(*db, route, fan, north, false, plantEntry, true));
    EXPECT_TRUE(AddMachineToRoute(*db, other, pump, north, false, otherPlant, true));
    // The pump brings three directions into the other route, and they must survive the deletes of
    // the first route.
    const int otherDirections = 3;

    const std::int32_t rpid =
        value("SELECT RPID FROM RPoint WHERE PointID = ? AND RMID = ?", {point1A, pumpEntry}).toInt();
    // The call returns true only when a row was there. All three of the pump's directions sat
    // under point1A, so they go with it.
    EXPECT_TRUE(DeleteRoutePoint(*db, rpid));
    EXPECT_FALSE(DeleteRoutePoint(*db, rpid));
    EXPECT_EQ(directionsOf(pumpEntry), QVariantList());

    EXPECT_TRUE(DeleteRouteMachine(*db, pumpEntry));
    EXPECT_EQ(machinesOf(route), QVariantList{fan});
    // The pump's directions are gone, and the other route's were inserted later, so the smallest
    // RDID left belongs to the fan.
    const std::int32_t rdid = value("SELECT MIN(RDID) FROM RDirection").toInt();
    EXPECT_TRUE(DeleteRouteDirection(*db, rdid));
    EXPECT_FALSE(DeleteRouteDirection(*db, rdid));

    // DeleteRoute removes the route and every level below it, while the other route's plant,
    // machine and directions remain.
    EXPECT_TRUE(DeleteRoute(*db, route));
    EXPECT_FALSE(DeleteRoute(*db, route));
    EXPECT_EQ(count("Route"), 1);
    EXPECT_EQ(machinesOf(other), QVariantList{pump});
    EXPECT_EQ(count("RMachine"), 1);
    EXPECT_EQ(count("RDirection"), otherDirections);

    // Deleting the only plant entry left clears every row of the four entry tables.
    EXPECT_TRUE(DeleteRoutePlant(*db, otherPlant));
    EXPECT_EQ(count("RPlant") + count("RMachine") + count("RPoint") + count("RDirection"), 0);
    // A route without entries goes too.
    EXPECT_TRUE(DeleteRoute(*db, other));
}

TEST_F(RouteBuilding, ARouteIsDeletedChildrenFirstInOneTransactionOnEveryEngine)
{
    for (const ServerKind kind : {ServerKind::LocalSqlServer, ServerKind::Oracle}) {
        RecordingConnection server(kind);
        // The existence check is answered with 1 so that the final delete of the route is reached.
        server.onQuery("SELECT COUNT(*)", ResultSet{{"n"}, {{1}}});
        EXPECT_TRUE(DeleteRoute(server, 9));
        const QStringList texts = server.statementTexts();
        // The six statements are the four child deletes, deepest level first, then the existence
        // check, then the route delete. Every one of them is bound to 9.
        ASSERT_EQ(texts.size(), 6);
        EXPECT_EQ(texts.at(0),
                  "DELETE FROM RDirection WHERE RPID IN (SELECT RPID FROM RPoint WHERE RMID IN "
                  "(SELECT RMID FROM RMachine WHERE RFID IN (SELECT RFID FROM RPlant WHERE RRID = "
                  "?)))");
        EXPECT_EQ(texts.at(1), "DELETE FROM RPoint WHERE RMID IN (SELECT RMID FROM RMachine WHERE "
                               "RFID IN (SELECT RFID FROM RPlant WHERE RRID = ?))");
        EXPECT_EQ(texts.at(2),
                  "DELETE FROM RMachine WHERE RFID IN (SELECT RFID FROM RPlant WHERE RRID = ?)");
        EXPECT_EQ(texts.at(3), "DELETE FROM RPlant WHERE RRID = ?");
        EXPECT_EQ(texts.at(4), "SELECT COUNT(*) FROM Route WHERE RRID = ?");
        EXPECT_EQ(texts.at(5), "DELETE FROM Route WHERE RRID = ?");
        for (const auto &statement : server.statements())
            EXPECT_EQ(statement.params, QVariantList{9});
        // The whole sequence is wrapped in Begin and Commit.
        EXPECT_EQ(server.log().first().call, RecordingConnection::Call::Begin);
        EXPECT_EQ(server.log().last().call, RecordingConnection::Call::Commit);
    }

    // A failure anywhere rolls the whole delete back.
    RecordingConnection failing(ServerKind::LocalSqlServer);
    // The third statement fails, so the earlier deletes are rolled back and DeleteRoute returns
    // false.
    failing.failWhen("DELETE FROM RMachine", "locked");
    EXPECT_FALSE(DeleteRoute(failing, 9));
    EXPECT_EQ(failing.log().last().call, RecordingConnection::Call::Rollback);
}

TEST_F(RouteBuilding, NewIdsComeFromTheEngineOnTheServers)
{
    RecordingConnection oracle(ServerKind::Oracle);
    // On Oracle the new id is read from SEQ_ROUTE.CURRVAL after the insert. The filter is inserted
    // with RRDir 0.
    oracle.onQuery("CURRVAL", ResultSet{{"id"}, {{31}}});
    std::int32_t id = 0;
    EXPECT_EQ(AddRoute(oracle, "Round", RouteKind::Filter, &id), 1);
    EXPECT_EQ(id, 31);
    EXPECT_EQ(oracle.statementTexts(),
              QStringList({"INSERT INTO Route (RRName,RRDir) VALUES (?, ?)",
                           "SELECT SEQ_ROUTE.CURRVAL FROM DUAL"}));
    EXPECT_EQ(oracle.statements().first().params, QVariantList({"Round", 0}));

    // No id, no route: the insert is rolled back.
    RecordingConnection silent(ServerKind::LocalSqlServer);
    // This connection answers no id, so AddRoute returns 0 and rolls the insert back.
    EXPECT_EQ(AddRoute(silent, "Round", RouteKind::Route, &id), 0);
    EXPECT_EQ(silent.log().last().call, RecordingConnection::Call::Rollback);
}

TEST_F(RouteBuilding, TheMachineCheckGoesThroughTheDialectAdapter)
{
    // With this Oracle driver string, the duplicate check is sent in the upper-case, comma-joined
    // form checked below.
    RecordingConnection oracle(ServerKind::Oracle, QStringLiteral("Driver={Microsoft ODBC for Oracle}"));
    // The answer has a row, so the machine counts as present. The add returns 0 after that single
    // statement.
    oracle.onQuery("RPLANT.RFID, RMACHINE.RMID", ResultSet{{"RFID", "RMID"}, {{1, 2}}});
    std::int32_t plantEntry = 0;
    EXPECT_EQ(AddMachineToRoute(oracle, 4, 8, 3, false, plantEntry, false), 0);
    ASSERT_EQ(oracle.statementTexts().size(), 1);
    EXPECT_EQ(oracle.statementTexts().first(),
              "SELECT RPLANT.RFID, RMACHINE.RMID   FROM RPLANT,RMACHINE  WHERE RPLANT.RFID = "
              "RMACHINE.RFID AND  RPLANT.RRID = ? AND RMACHINE.MACHINEID = ?");
}

TEST_F(RouteBuilding, TheOrderOfTheSelectedNodesSiblingsIsStored)
{
    const std::int32_t route = addRoute("Round");
    std::int32_t plantEntry = 0;
    const std::int32_t pumpEntry = AddMachineToRoute(*db, route, pump, north, false, plantEntry, false);
    const std::int32_t fanEntry = AddMachineToRoute(*db, route, fan, north, false, plantEntry, false);

    // The tree lists the fan before the pump, the reverse of their insertion, so a stored order is
    // visible.
    KeyedTree tree;
    tree.add({}, "R", "Round");
    tree.add("R", key('F', plantEntry), "North");
    tree.add(key('F', plantEntry), key('M', fanEntry), "Fan");
    tree.add(key('F', plantEntry), key('M', pumpEntry), "Pump");
    tree.select("R");
    // SaveRouteOrder renumbers the siblings of the selected node. With the root selected it
    // returns false and every index stays at 1000000.
    EXPECT_FALSE(SaveRouteOrder(*db, tree));
    EXPECT_EQ(column("SELECT DISTINCT RMIndex FROM RMachine"), QVariantList{1000000});

    tree.select(key('M', pumpEntry));
    // With the pump selected, the fan and the pump are renumbered 1 and 2 in the tree's order.
    EXPECT_TRUE(SaveRouteOrder(*db, tree));
    EXPECT_EQ(column("SELECT RMID FROM RMachine ORDER BY RMIndex"),
              QVariantList({fanEntry, pumpEntry}));
    EXPECT_EQ(column("SELECT RMIndex FROM RMachine ORDER BY RMIndex"), QVariantList({1, 2}));
    // Only the machines' level is renumbered, so RFIndex keeps its starting value.
    EXPECT_EQ(value("SELECT RFIndex FROM RPlant").toInt(), 1000000) << "other levels keep theirs";

    // A machine added later comes after the numbered ones.
    const std::int32_t mixerEntry = AddMachineToRoute(*db, route, mixer, north, false, plantEntry, false);
    // The new mixer starts at 1000000, which sorts after 1 and 2, and ties fall back to RMID.
    EXPECT_EQ(column("SELECT RMID FROM RMachine ORDER BY RMIndex, RMID"),
              QVariantList({fanEntry, pumpEntry, mixerEntry}));
}
