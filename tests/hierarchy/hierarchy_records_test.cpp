/*
 * Tests for adding and renaming plants, machines, points and directions. The fixture-based tests
 * run the calls on a real database made by HierarchyDatabase. They read the stored row back, or
 * use a trigger to make the engine refuse a statement. The HierarchyStatements tests run the same
 * calls against a RecordingConnection that plays a network SQL server or Oracle. They check the
 * exact SQL sent, which values are bound, how each engine yields the new id, and whether the
 * transaction ends in commit or rollback.
 */
#include "hierarchy/hierarchy_records.h"
#include "hierarchy_database.h"
#include "shared/translation.h"
#include "support/message_database.h"
#include "support/recording_connection.h"

#include <functional>

using namespace modDatabase;

namespace {

// Adds three helpers on top of the database fixture: read one row back by its id, compare chosen
// columns of it, and make the engine abort INSERT or UPDATE on one table.
class HierarchyRecords : public HierarchyDatabase {
protected:
    ResultSet row(const QString &table, const QString &idColumn, std::int32_t id)
    {
        // The table and id column are formatted into the text and only the id is bound, so callers
        // pass fixed names only.
        const auto rows = db->query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                        .arg(table, idColumn),
                                    {id});
        // A row count other than one fails the check, but any rows read are still returned; only a
        // failed query falls back to an empty ResultSet.
        EXPECT_TRUE(rows && rows->size() == 1) << table.toStdString();
        return rows.value_or(ResultSet{});
    }
    // Compares columns of the one row with expected values, numbers as numbers.
    void expectColumns(const ResultSet &rs, const QVector<QPair<QString, QVariant>> &expected)
    {
        for (const auto &[column, value] : expected) {
            const QVariant stored = rs.value(0, column);
            // Expected strings are compared as text and every other value as a double. So an
            // expected int 50 matches a stored 50 or 50.0, and RResolution's 0.5 is compared
            // numerically.
            if (value.typeId() == QMetaType::QString)
                EXPECT_EQ(stored.toString(), value.toString()) << column.toStdString();
            else
                EXPECT_DOUBLE_EQ(stored.toDouble(), value.toDouble()) << column.toStdString();
        }
    }
    // A trigger that makes the engine refuse statements on a table.
    void refuse(const QString &when, const QString &table)
    {
        // %1 is the table and %2 the statement kind. For example, refuse("INSERT", "Machine")
        // creates refuse_Machine BEFORE INSERT ON Machine, which aborts with the message
        // 'refused'.
        ASSERT_TRUE(db->execDirect(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %2 ON %1 "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                       .arg(table, when)));
    }
};

} // namespace

TEST_F(HierarchyRecords, ANewPlantHasItsDefaultsAndTheEnginesId)
{
    std::int32_t first = 0, second = 0;
    // The apostrophes and the trailing space must be stored unchanged, so the name cannot have
    // been spliced into the SQL text or trimmed.
    ASSERT_TRUE(AddPlant(*db, "O'Brien's plant ", first));
    ASSERT_TRUE(AddPlant(*db, "Second", second));
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    expectColumns(row("Plant", "PlantID", first),
                  {{"Name", QString("O'Brien's plant ")}, {"TreeOrder", 2147480000},
                   {"FlagLogic", 0}, {"FlagByte", 0}, {"FlagLong", 0}, {"FlagKey", QString("0")},
                   {"FlagAlarm", 0}});
}

TEST_F(HierarchyRecords, ANewMachineHasEveryDefaultWithLabelsCutToTheirColumns)
{
    const std::int32_t plantId = plant("P");
    std::int32_t id = 0;
    ASSERT_TRUE(AddMachine(*db, plantId, "Pump", id));
    // Labels longer than 12 characters are cut. "Secondary RPM" (13) becomes "Secondary RP" and
    // "Line Frequency" becomes "Line Frequen", while "Primary RPM" (11) fits whole.
    expectColumns(row("Machine", "MachineID", id),
                  {{"PlantID", plantId}, {"Name", QString("Pump")},
                   {"LblRPM", QString("Primary RPM")}, {"ValueRPM", 50},
                   {"LblRPMs", QString("Secondary RP")}, {"ValueRPMs", 1},
                   {"MachSpeedRef", 2}, {"RefSpeedMult1", 0}, {"RefSpeedMult5", 0},
                   {"MultCoef1", 1}, {"MultCoef5", 1}, {"LblMult1", QString("Multiply1")},
                   {"LblMult3", QString("Multiply3")}, {"LblMult5", QString("Multiply5")},
                   {"ValueLF", 50}, {"LblLF", QString("Line Frequen")}, {"NosOfPole", 1},
                   {"LblPPFreq", QString("PP freq")}, {"NosOfBars", 1},
                   {"LblRBPFreq", QString("RBP freq")}, {"BeltInCoef", 2}, {"DriverDia", 10},
                   {"BeltLen", 100}, {"LblDriverDefFreq", QString("Belt")},
                   {"Note", QString(" ")}, {"TreeOrder", 2147480000}, {"FlagLogic", 0},
                   {"FlagByte", 0}, {"FlagLong", 0}, {"FlagKey", QString("0")}, {"FlagAlarm", 0}});
    // MachPicture is left NULL rather than given a default.
    EXPECT_TRUE(row("Machine", "MachineID", id).value(0, "MachPicture").isNull());
}

TEST_F(HierarchyRecords, ANewPointTakesTheColumnsOfItsKind)
{
    const std::int32_t machineId = machine(plant("P"), "M");
    struct Case {
        std::uint8_t kind;
        const char *flagKey;
        QString unit;
        double rangeTop;
    };
    // FlagKey stores the kind as text. Kinds 1 and 2 share °C and a range top of 100, kind 3 gets
    // RPM and 5000, and kind 0 a blank unit and 0.
    const Case cases[] = {{0, "0", " ", 0}, {1, "1", "°C", 100}, {2, "2", "°C", 100},
                          {3, "3", "RPM", 5000}};
    for (const Case &c : cases) {
        std::int32_t id = 0;
        // The same name is added four times under one machine, so duplicate point names are
        // accepted.
        ASSERT_TRUE(AddPoint(*db, machineId, "Point", id, c.kind));
        const ResultSet rs = row("Point", "PointID", id);
        expectColumns(rs, {{"FlagKey", QString(c.flagKey)}, {"BearType1", c.unit},
                           {"CoefFTF2", c.rangeTop}});
        // These columns come out the same whatever the kind.
        expectColumns(rs, {{"MachineID", machineId}, {"LblPointSpeed", QString("Shaft speed")},
                           {"Z1", 0}, {"lblZ1", QString("Gear mesh")}, {"Z2Id", 0},
                           {"PointSpeedCoef", 1}, {"PointSpeedRef", 0},
                           {"BearProducer1", QString(" ")}, {"BearProducer4", QString(" ")},
                           {"BearType2", QString(" ")}, {"BearType4", QString(" ")},
                           {"BearInner1", 1}, {"BearInner4", 1}, {"CoefFTF1", 0},
                           {"CoefBSF2", 0}, {"CoefBPFI4", 0}, {"TreeOrder", 2147480000},
                           {"FlagLogic", 0}, {"FlagByte", 0}, {"FlagLong", 0}});
    }
}

TEST_F(HierarchyRecords, ANewDirectionHasNoLimitsAndTheCollectionDefaults)
{
    const std::int32_t pointId = point(machine(plant("P"), "M"), "1A");
    std::int32_t id = 0;
    ASSERT_TRUE(AddDirection(*db, pointId, "H", id));
    expectColumns(row("Direction", "DirectionID", id),
                  {{"PointID", pointId}, {"Name", QString("H")}, {"OverallW", 0},
                   {"OverallD", 0}, {"OverallWg", 0}, {"OverallDg", 0}, {"NarrowAL1", 0},
                   {"NarrowAL6", 0}, {"RSampleNos", 8}, {"RTransdID", 0}, {"RFmax", 2000},
                   {"RResolution", 0.5}, {"AlarmUnit", 1}, {"AlarmAverage", 50},
                   {"RCollectBC", 1}, {"RCollectEnv", 0}, {"RCollectTime", 0},
                   {"TreeOrder", 2147480000}, {"FlagLogic", 0}, {"FlagByte", 0},
                   {"FlagLong", 0}, {"FlagKey", QString("0")}, {"FlagAlarm", 0},
                   {"RCollectEnv_FRange", 255}});
}

TEST_F(HierarchyRecords, ARefusedAddIsFalseWithItsReasonAndLeavesTheIdAlone)
{
    refuse("INSERT", "Machine");
    // The id is preset to -5 so a failed add can be shown not to write it.
    std::int32_t id = -5;
    // The plant is inserted before the refusal matters, because the trigger covers only Machine.
    const HierarchyResult added = AddMachine(*db, plant("P"), "Pump", id);
    EXPECT_FALSE(added.done);
    EXPECT_TRUE(added.error.contains("refused")) << added.error.toStdString();
    EXPECT_EQ(id, -5);
    EXPECT_EQ(count("Machine"), 0);
}

TEST_F(HierarchyRecords, RenamesStoreTheNameExactlyAndTellWhetherTheRowWasThere)
{
    const std::int32_t plantId = plant("P");
    const std::int32_t machineId = machine(plantId, "M");
    const std::int32_t pointId = point(machineId, "1A");
    const std::int32_t directionId = direction(pointId, "H");
    struct Case {
        HierarchyResult (*rename)(Connection &, std::int32_t, const QString &);
        const char *table;
        const char *idColumn;
        std::int32_t id;
    };
    const Case cases[] = {{RenamePlant, "Plant", "PlantID", plantId},
                          {RenameMachine, "Machine", "MachineID", machineId},
                          {RenamePoint, "Point", "PointID", pointId},
                          {RenameDirection, "Direction", "DirectionID", directionId}};
    // The name holds quotes and SQL text. The Plant count staying at 1 below shows it was stored
    // as a value and never run.
    const QString name = " it's '; DROP TABLE Plant; -- ";
    for (const Case &c : cases) {
        const HierarchyResult renamed = c.rename(*db, c.id, name);
        EXPECT_TRUE(renamed.done) << c.table;
        EXPECT_FALSE(renamed.failed()) << c.table;
        EXPECT_EQ(row(c.table, c.idColumn, c.id).value(0, "Name").toString(), name) << c.table;
        // Renaming to the name already stored still reports done, so done does not depend on the
        // value changing.
        EXPECT_TRUE(c.rename(*db, c.id, name).done) << c.table;   // the same name again
        // An id with no row gives done false but failed() false: a missing row is not an error,
        // unlike a refused update.
        const HierarchyResult missing = c.rename(*db, c.id + 100, "x");
        EXPECT_FALSE(missing.done) << c.table;
        EXPECT_FALSE(missing.failed()) << c.table;
    }
    EXPECT_EQ(count("Plant"), 1);
}

TEST_F(HierarchyRecords, ARefusedRenameIsAnErrorAndKeepsTheName)
{
    const std::int32_t plantId = plant("Old");
    refuse("UPDATE", "Plant");
    const HierarchyResult renamed = RenamePlant(*db, plantId, "New");
    EXPECT_FALSE(renamed.done);
    EXPECT_TRUE(renamed.failed());
    EXPECT_EQ(value("SELECT Name FROM Plant").toString(), "Old");
}

TEST_F(HierarchyRecords, LabelsAreTranslatedWhenTheRowIsAddedAndKeepTheirDigit)
{
    // Only these two message rows exist, each with two texts. The expected German labels below
    // show that language 2 picks the second text.
    ASSERT_TRUE(TestMessages::create({{393, {"Multiply", "Multiplikator"}},
                                      {392, {"Secondary RPM", "Zweite Drehzahl"}}}));
    TestMessages::useLanguage(2);
    ModShare::SetExpectedMessageRows(2);
    ModShare::InitTranslation();
    std::int32_t id = 0;
    ASSERT_TRUE(AddMachine(*db, plant("P"), "Pump", id));
    // The translated text is cut to leave room for the digit: "Multiplikator" becomes
    // "Multiplikat" (11) plus "1". "Zweite Drehzahl" becomes "Zweite Drehz" (12). "Primary RPM"
    // has no message row created, so it stays English.
    expectColumns(row("Machine", "MachineID", id),
                  {{"LblMult1", QString("Multiplikat1")}, {"LblMult5", QString("Multiplikat5")},
                   {"LblRPMs", QString("Zweite Drehz")}, {"LblRPM", QString("Primary RPM")}});
}

TEST(HierarchyStatements, ARenameSendsTheNameOnlyAsABoundValue)
{
    RecordingConnection server(ServerKind::NetworkSqlServer);
    // The canned count answer of 1 is what the rename runs against; with it, the rename is
    // expected to report done.
    server.onQuery("SELECT COUNT(*) FROM Plant", ResultSet{{"n"}, {{1}}});
    const QString name = "x'); DELETE FROM Plant; --";
    EXPECT_TRUE(RenamePlant(server, 3, name).done);
    const auto sent = server.statements();
    ASSERT_EQ(sent.size(), 2);
    // The id is written into the text as a literal while the name goes only as a bound parameter;
    // the leading space is matched exactly.
    EXPECT_EQ(sent.at(1).sql, " UPDATE Plant SET Name=? WHERE PlantID = 3");
    EXPECT_EQ(sent.at(1).params, QVariantList{name});
    // A rename must not leave a transaction open on the connection.
    EXPECT_FALSE(server.inTransaction());
}

// Each level's add on a server: the insert and the id of its own row, in one transaction.
TEST(HierarchyStatements, AddsReadTheIdOfTheirOwnRowFromEachEngine)
{
    struct Level {
        const char *table;
        const char *sequence;
        std::function<HierarchyResult(Connection &, std::int32_t &)> add;
    };
    const Level levels[] = {
        {"Plant", "SEQ_PLANT", [](Connection &c, std::int32_t &id) { return AddPlant(c, "P", id); }},
        {"Machine", "SEQ_MACHINE",
         [](Connection &c, std::int32_t &id) { return AddMachine(c, 1, "M", id); }},
        {"Point", "SEQ_POINT",
         [](Connection &c, std::int32_t &id) { return AddPoint(c, 2, "1A", id, 0); }},
        {"Direction", "SEQ_DIRECTION",
         [](Connection &c, std::int32_t &id) { return AddDirection(c, 3, "H", id); }},
    };
    for (const Level &level : levels) {
        const QString table = QString::fromLatin1(level.table);
        RecordingConnection oracle(ServerKind::Oracle);
        // On Oracle the add sends the insert, then reads the level's sequence CURRVAL from DUAL.
        // Both sit between Begin and Commit in the call log.
        oracle.onQuery("CURRVAL", ResultSet{{"CURRVAL"}, {{12}}});
        // The same id variable is reused for both engines, so the later check for 7 also shows the
        // value 12 was overwritten.
        std::int32_t id = 0;
        EXPECT_TRUE(level.add(oracle, id).done) << level.table;
        EXPECT_EQ(id, 12) << level.table;
        const auto sent = oracle.statements();
        ASSERT_EQ(sent.size(), 2) << level.table;
        EXPECT_TRUE(sent.at(0).sql.startsWith("INSERT INTO " + table + " (")) << level.table;
        EXPECT_EQ(sent.at(1).sql,
                  "SELECT " + QString::fromLatin1(level.sequence) + ".CURRVAL FROM DUAL");
        EXPECT_EQ(oracle.log().first().call, RecordingConnection::Call::Begin);
        EXPECT_EQ(oracle.log().last().call, RecordingConnection::Call::Commit);

        RecordingConnection sqlServer(ServerKind::NetworkSqlServer);
        // The network SQL server answers the id as the double 7.0, which must arrive as the
        // integer 7. Insert and id read go out as one batch ending in SCOPE_IDENTITY().
        sqlServer.onQuery("SCOPE_IDENTITY()", ResultSet{{""}, {{QVariant(7.0)}}});
        EXPECT_TRUE(level.add(sqlServer, id).done) << level.table;
        EXPECT_EQ(id, 7) << level.table;
        ASSERT_EQ(sqlServer.statements().size(), 1) << level.table;
        EXPECT_TRUE(sqlServer.statements().at(0).sql.endsWith("); SELECT SCOPE_IDENTITY()"))
            << sqlServer.statements().at(0).sql.toStdString();
    }
}

// An id that cannot be read fails the add with its reason, and its row is rolled back, so a
// retry leaves no second row behind.
TEST(HierarchyStatements, AnAddWhoseIdCannotBeReadLeavesNoRow)
{
    RecordingConnection oracle(ServerKind::Oracle);
    // The failure text must reach HierarchyResult.error unchanged, the id must stay -1, and the
    // last logged call must be a Rollback.
    oracle.failWhen("CURRVAL", "ORA-08002: sequence SEQ_PLANT.CURRVAL is not yet defined");
    std::int32_t id = -1;
    const HierarchyResult added = AddPlant(oracle, "P", id);
    EXPECT_FALSE(added.done);
    EXPECT_EQ(added.error, "ORA-08002: sequence SEQ_PLANT.CURRVAL is not yet defined");
    EXPECT_EQ(id, -1);
    EXPECT_EQ(oracle.log().last().call, RecordingConnection::Call::Rollback);
    EXPECT_FALSE(oracle.inTransaction());

    // With no canned answer registered, the CURRVAL query returns no row; that alone must fail the
    // add with some error and roll back.
    RecordingConnection noId(ServerKind::Oracle);   // the id query answers no row
    const HierarchyResult none = AddPlant(noId, "P", id);
    EXPECT_FALSE(none.done);
    EXPECT_FALSE(none.error.isEmpty());
    EXPECT_EQ(noId.log().last().call, RecordingConnection::Call::Rollback);
}
