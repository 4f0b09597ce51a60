/*
 * Checks the cascading deletes of plants, machines, points and directions, first against a real
 * database and then against a recording connection. The fixture builds two identical plants,
 * "Kept" and "Doomed", fills every dependent table below and beside them, and records the row
 * count of each table as a baseline. Each delete case compares the new counts with that baseline
 * minus the rows the doomed item should take, then checks that no row has lost its parent. Other
 * cases make a delete fail with a trigger and expect a full rollback, while the recording
 * connection checks statement text, order, parameters and transaction calls.
 */
#include "hierarchy/cascade_deletes.h"
#include "hierarchy_database.h"
#include "support/recording_connection.h"

using namespace modDatabase;

namespace {

// Two plants, each with everything that can hang below and beside a hierarchy item: machines
// with notes, descriptions and graph rows, points of both kinds with values and route rows,
// directions with measurements and graph and route rows.
class CascadeDeletes : public HierarchyDatabase {
protected:
    // Ids of one populated plant. machine and secondMachine are the two machines, but point,
    // manualPoint and direction are overwritten on each pass of populate, so they end up on the
    // second machine; direction is its "V" direction.
    struct Ids {
        std::int32_t plant = 0, machine = 0, secondMachine = 0, point = 0, manualPoint = 0,
                     direction = 0;
    };

    // The first test calls this again for each case after releasing the connection, so it must
    // build everything from nothing; the route and the graph row are shared by both plants.
    void SetUp() override
    {
        HierarchyDatabase::SetUp();
        route = insert("Route", {{"RRName", "Weekly"}});
        graph = insert("GraphDatabase", {});
        kept = populate("Kept");
        doomed = populate("Doomed");
        // The baseline is taken after both plants exist, so each expected difference counts only
        // the doomed item's rows.
        baseline = snapshot();
    }

    // Per plant this makes one RPlant and one GPlant row and two machines. Each machine gets a
    // NotePad, MachDesc, RMachine and GMachine row, a point "1A" with directions H and V, and a
    // second point with one MEData row and no directions. Each direction gets Data 1,
    // TimeSignalData 2, EnvelopeData 1, GDirection 1 and RDirection 2, so a point takes 2
    // directions × 2 = 4 TimeSignalData rows.
    Ids populate(const QString &name)
    {
        Ids ids;
        ids.plant = plant(name);
        const std::int32_t rf = insert("RPlant", {{"RRID", route}, {"PlantID", ids.plant}});
        const std::int32_t gp = insert("GPlant", {{"GGID", graph}, {"PlantID", ids.plant}});
        for (std::int32_t *machineId : {&ids.machine, &ids.secondMachine}) {
            *machineId = machine(ids.plant, name);
            insert("NotePad", {{"MachineID", *machineId}, {"NoteDate", 45000.0}});
            insert("MachDesc", {{"MachineID", *machineId}});
            const std::int32_t rm = insert("RMachine", {{"RFID", rf}, {"MachineID", *machineId}});
            const std::int32_t gm = insert("GMachine", {{"GPID", gp}, {"MachineID", *machineId}});
            const std::int32_t pointId = point(*machineId, "1A");
            const std::int32_t manualId = point(*machineId, "Oil", "1");
            insert("MEData", {{"PointID", manualId}, {"MeasDate", 45000.5}, {"MEValue", 3}});
            insert("RPoint", {{"RMID", rm}, {"PointID", manualId}});
            const std::int32_t rp = insert("RPoint", {{"RMID", rm}, {"PointID", pointId}});
            for (const char *directionName : {"H", "V"}) {
                const std::int32_t directionId = direction(pointId, directionName);
                // A spectrum with its time signal, a time signal alone, an envelope value.
                insert("Data", {{"DirectionID", directionId}, {"PointID", pointId},
                                {"MeasDate", 45001.25}});
                insert("TimeSignalData", {{"DirectionID", directionId}, {"MeasDate", 45001.25}});
                insert("TimeSignalData", {{"DirectionID", directionId}, {"MeasDate", 45002.0}});
                insert("EnvelopeData", {{"DirectionID", directionId}, {"MeasDate", 45001.25}});
                insert("GDirection", {{"GMID", gm}, {"DirectionID", directionId}});
                // In two routes at once.
                insert("RDirection", {{"RPID", rp}, {"DirectionID", directionId}});
                // The duplicate row is why every RDirection count in the cases is twice the
                // direction count.
                insert("RDirection", {{"RPID", rp}, {"DirectionID", directionId}});
                ids.direction = directionId;
            }
            ids.point = pointId;
            ids.manualPoint = manualId;
        }
        return ids;
    }

    // Counts the rows of every table in tables; two snapshots compare equal only if no table
    // changed size.
    QMap<QString, int> snapshot()
    {
        QMap<QString, int> counts;
        for (const char *table : tables)
            counts.insert(table, count(table));
        return counts;
    }

    // Rows of a table that refer to nothing left above them.
    int orphans()
    {
        // Adds up, across the hierarchy, graph and route tables, the child rows whose parent id no
        // longer exists. A correct cascade leaves 0; Route and GraphDatabase are not checked
        // because nothing refers upward from them.
        return value("SELECT (SELECT COUNT(*) FROM Machine WHERE PlantID NOT IN (SELECT PlantID FROM Plant))"
                     " + (SELECT COUNT(*) FROM Point WHERE MachineID NOT IN (SELECT MachineID FROM Machine))"
                     " + (SELECT COUNT(*) FROM Direction WHERE PointID NOT IN (SELECT PointID FROM Point))"
                     " + (SELECT COUNT(*) FROM Data WHERE DirectionID NOT IN (SELECT DirectionID FROM Direction))"
                     " + (SELECT COUNT(*) FROM TimeSignalData WHERE DirectionID NOT IN (SELECT DirectionID FROM Direction))"
                     " + (SELECT COUNT(*) FROM EnvelopeData WHERE DirectionID NOT IN (SELECT DirectionID FROM Direction))"
                     " + (SELECT COUNT(*) FROM MEData WHERE PointID NOT IN (SELECT PointID FROM Point))"
                     " + (SELECT COUNT(*) FROM NotePad WHERE MachineID NOT IN (SELECT MachineID FROM Machine))"
                     " + (SELECT COUNT(*) FROM MachDesc WHERE MachineID NOT IN (SELECT MachineID FROM Machine))"
                     " + (SELECT COUNT(*) FROM RPlant WHERE PlantID NOT IN (SELECT PlantID FROM Plant))"
                     " + (SELECT COUNT(*) FROM RMachine WHERE MachineID NOT IN (SELECT MachineID FROM Machine))"
                     " + (SELECT COUNT(*) FROM RPoint WHERE PointID NOT IN (SELECT PointID FROM Point))"
                     " + (SELECT COUNT(*) FROM RDirection WHERE DirectionID NOT IN (SELECT DirectionID FROM Direction))"
                     " + (SELECT COUNT(*) FROM GPlant WHERE PlantID NOT IN (SELECT PlantID FROM Plant))"
                     " + (SELECT COUNT(*) FROM GMachine WHERE MachineID NOT IN (SELECT MachineID FROM Machine))"
                     " + (SELECT COUNT(*) FROM GDirection WHERE DirectionID NOT IN (SELECT DirectionID FROM Direction))")
            .toInt();
    }

    void refuseDeleting(const QString &table, const QString &idColumn, std::int32_t id)
    {
        // An SQLite trigger that aborts the deletion of one row with the message 'refused'. It has
        // a fixed name, so only one can exist at a time, and the failure test drops it by that
        // name.
        ASSERT_TRUE(db->execDirect(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 "
                                                  "WHEN old.%2 = %3 BEGIN "
                                                  "SELECT RAISE(ABORT, 'refused'); END")
                                       .arg(table, idColumn)
                                       .arg(id)));
    }

    // The nineteen tables counted by snapshot and compared in the first test; a table missing here
    // goes unchecked.
    static constexpr const char *tables[] = {
        "Plant", "Machine", "Point", "Direction", "Data", "TimeSignalData", "EnvelopeData",
        "MEData", "NotePad", "MachDesc", "RPlant", "RMachine", "RPoint", "RDirection",
        "GPlant", "GMachine", "GDirection", "Route", "GraphDatabase"};
    std::int32_t route = 0, graph = 0;
    Ids kept, doomed;
    QMap<QString, int> baseline;
};

} // namespace

// Each case is run against the doomed plant's ids, so the kept plant's rows must be untouched. For
// example, the plant's TimeSignalData count of 8 is 2 machines × 2 directions × 2 rows.
TEST_F(CascadeDeletes, EachLevelTakesEverythingBelowAndBesideItAndNoMore)
{
    struct Case {
        const char *name;
        HierarchyResult (*remove)(Connection &, std::int32_t);
        // A pointer to a member of Ids, so one case table can pick the plant, machine, point or
        // direction id.
        std::int32_t Ids::*id;
        // Rows the doomed item takes with it, by table.
        QMap<QString, int> gone;
    };
    const Case cases[] = {
        {"direction", DeleteDirection, &Ids::direction,
         {{"Direction", 1}, {"Data", 1}, {"TimeSignalData", 2}, {"EnvelopeData", 1},
          {"GDirection", 1}, {"RDirection", 2}}},
        {"point", DeletePoint, &Ids::point,
         {{"Point", 1}, {"Direction", 2}, {"Data", 2}, {"TimeSignalData", 4},
          {"EnvelopeData", 2}, {"GDirection", 2}, {"RDirection", 4}, {"RPoint", 1}}},
        {"manual point", DeletePoint, &Ids::manualPoint,
         {{"Point", 1}, {"MEData", 1}, {"RPoint", 1}}},
        {"machine", DeleteMachine, &Ids::machine,
         {{"Machine", 1}, {"Point", 2}, {"Direction", 2}, {"Data", 2}, {"TimeSignalData", 4},
          {"EnvelopeData", 2}, {"GDirection", 2}, {"RDirection", 4}, {"RPoint", 2},
          {"MEData", 1}, {"NotePad", 1}, {"MachDesc", 1}, {"RMachine", 1}, {"GMachine", 1}}},
        {"plant", DeletePlant, &Ids::plant,
         {{"Plant", 1}, {"Machine", 2}, {"Point", 4}, {"Direction", 4}, {"Data", 4},
          {"TimeSignalData", 8}, {"EnvelopeData", 4}, {"GDirection", 4}, {"RDirection", 8},
          {"RPoint", 4}, {"MEData", 2}, {"NotePad", 2}, {"MachDesc", 2}, {"RMachine", 2},
          {"GMachine", 2}, {"RPlant", 1}, {"GPlant", 1}}},
    };
    for (const Case &c : cases) {
        // Rebuilds the fixture so that every case starts from the same two plants, whatever the
        // previous case removed.
        SetUp();
        const HierarchyResult result = c.remove(*db, doomed.*(c.id));
        EXPECT_TRUE(result.done) << c.name;
        EXPECT_FALSE(result.failed()) << c.name << ": " << result.error.toStdString();
        const QMap<QString, int> after = snapshot();
        for (const char *table : tables)
            EXPECT_EQ(after.value(table), baseline.value(table) - c.gone.value(table))
                << c.name << " in " << table;
        // Row counts alone could miss a wrong row being deleted; the orphan check catches child
        // rows left without a parent.
        EXPECT_EQ(orphans(), 0) << c.name;

        // A second delete finds nothing and is no failure.
        const HierarchyResult again = c.remove(*db, doomed.*(c.id));
        // done tells whether anything was removed, and failed() tells whether an error occurred;
        // an id that no longer exists gives neither.
        EXPECT_FALSE(again.done) << c.name;
        EXPECT_FALSE(again.failed()) << c.name;
        // Releases the connection before the next case's SetUp builds a new one.
        db.reset();
    }
}

TEST_F(CascadeDeletes, AFailureDeepInsideRollsTheWholeDeleteBack)
{
    // The second machine's point refuses to go, after the first machine is already gone.
    refuseDeleting("Point", "PointID", doomed.point);
    const HierarchyResult result = DeletePlant(*db, doomed.plant);
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.failed());
    EXPECT_TRUE(result.error.contains("refused")) << result.error.toStdString();
    // Comparing with the whole baseline shows that the first machine's rows, deleted before the
    // refusal, came back as well.
    EXPECT_EQ(snapshot(), baseline);

    // The connection is usable afterwards, and the same delete goes through once allowed.
    ASSERT_TRUE(db->execDirect("DROP TRIGGER refuse"));
    EXPECT_TRUE(DeletePlant(*db, doomed.plant).done);
    // Only the kept plant remains.
    EXPECT_EQ(count("Plant"), 1);
}

TEST_F(CascadeDeletes, TheOpenTransactionVariantLeavesTheTransactionToTheCaller)
{
    // The caller's own transaction. The variant must neither commit nor roll it back, so the
    // caller's rollback undoes the delete and the counts return to the baseline.
    Transaction callers(*db);
    ASSERT_TRUE(callers.owns());
    bool deleted = false;
    EXPECT_TRUE(DeletePointInOpenTransaction(*db, doomed.point, deleted));
    EXPECT_TRUE(deleted);
    callers.rollback();
    EXPECT_EQ(snapshot(), baseline);
}

TEST(CascadeStatements, OneStatementPerTableLowestLevelFirstInOneTransaction)
{
    RecordingConnection server(ServerKind::NetworkSqlServer);
    EXPECT_FALSE(DeleteMachine(server, 5).failed());
    // The first and last logged calls show that the whole cascade runs inside one transaction.
    EXPECT_EQ(server.log().first().call, RecordingConnection::Call::Begin);
    EXPECT_EQ(server.log().last().call, RecordingConnection::Call::Commit);
    const QString points = "SELECT PointID FROM Point WHERE MachineID = ?";
    const QString directions = "SELECT DirectionID FROM Direction WHERE PointID IN (" + points + ")";
    QStringList expected;
    // Direction-level tables go first, reached from the machine id through two nested subselects,
    // followed by point-level tables and then machine-level ones. The COUNT query just before the
    // last delete finds whether the machine exists.
    for (const char *table : {"Data", "TimeSignalData", "EnvelopeData", "GDirection", "RDirection"})
        expected << QString("DELETE FROM %1 WHERE DirectionID IN (%2)").arg(table, directions);
    expected << "DELETE FROM Direction WHERE PointID IN (" + points + ")"
             << "DELETE FROM MEData WHERE PointID IN (" + points + ")"
             << "DELETE FROM RPoint WHERE PointID IN (" + points + ")"
             << "DELETE FROM Point WHERE MachineID = ?"
             << "DELETE FROM RMachine WHERE MachineID = ?"
             << "DELETE FROM GMachine WHERE MachineID = ?"
             << "DELETE FROM NotePad WHERE MachineID = ?"
             << "DELETE FROM MachDesc WHERE MachineID = ?"
             << "SELECT COUNT(*) FROM Machine WHERE MachineID = ?"
             << "DELETE FROM Machine WHERE MachineID = ?";
    EXPECT_EQ(server.statementTexts(), expected);
    // Every statement has exactly one placeholder, the machine id, however deep its subselects go.
    for (const RecordingConnection::Entry &entry : server.statements())
        EXPECT_EQ(entry.params, QVariantList{5}) << entry.sql.toStdString();
}

TEST(CascadeStatements, AFailedStatementEndsTheCascadeAndRollsBack)
{
    RecordingConnection server(ServerKind::NetworkSqlServer);
    // Any statement containing this text fails with the message "lost".
    server.failWhen("DELETE FROM GPlant", "lost");
    const HierarchyResult result = DeletePlant(server, 2);
    EXPECT_EQ(result.error, "lost");
    EXPECT_EQ(server.log().last().call, RecordingConnection::Call::Rollback);
    // The GPlant delete is the last statement sent: nothing after the failed one reaches the
    // server, and the log ends with a rollback.
    EXPECT_EQ(server.statementTexts().last(), "DELETE FROM GPlant WHERE PlantID = ?");
}
