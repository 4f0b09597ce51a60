// A new MS Access measurement database as CreateMsAccessSchema makes it: its tables and columns,
// the defaults a row takes, the ids the engine gives, cascades, refused rows and field limits.
#include "database/schema/create_database_dao.h"
#include "database/schema/schema_description.h"
#include "schema_test_support.h"
#include "support/test_environment.h"

#include <QGuiApplication>

using namespace SchemaTest;

namespace {

// Builds New.lv3 in the program folder before each test. Only the tests that call addHierarchy get
// rows, so the other tests see every table empty.
class AccessDatabase : public testing::Test {
protected:
    void SetUp() override
    {
        path = TestEnvironment::programFolder() + "/New.lv3";
        ASSERT_TRUE(modCreateDatabaseDAO::CreateMsAccessSchema(path));
        db = open(path);
        ASSERT_TRUE(db);
    }

    // One row in every table, each hanging on the rows above it.
    void addHierarchy()
    {
        // insert returns the id the engine gave the new row, and each child row is linked through
        // that returned id.
        plant = insert(*db, "INSERT INTO Plant (Name) VALUES ('Works')");
        machine = insert(*db, "INSERT INTO Machine (PlantID, Name) VALUES (?, 'Fan')", {plant});
        insert(*db, "INSERT INTO MachDesc (MachineID) VALUES (?)", {machine});
        insert(*db, "INSERT INTO NotePad (MachineID, NoteDate) VALUES (?, 45000)", {machine});
        point = insert(*db, "INSERT INTO Point (MachineID, Name) VALUES (?, 'P1')", {machine});
        direction = insert(*db, "INSERT INTO Direction (PointID, Name) VALUES (?, 'H')", {point});
        insert(*db, "INSERT INTO Data (DirectionID, MeasDate) VALUES (?, 45000.5)", {direction});
        // The graphic chain runs page, GPlant, GMachine, GDirection, and its entries also point at
        // the plant, machine and direction above. The route chain below does the same through
        // Route, RPlant, RMachine, RPoint and RDirection.
        const qint64 page = insert(*db, "INSERT INTO GraphDatabase (GGSpLong) VALUES (0)");
        const qint64 gPlant =
            insert(*db, "INSERT INTO GPlant (GGID, PlantID) VALUES (?, ?)", {page, plant});
        const qint64 gMachine =
            insert(*db, "INSERT INTO GMachine (GPID, MachineID) VALUES (?, ?)", {gPlant, machine});
        insert(*db, "INSERT INTO GDirection (GMID, DirectionID) VALUES (?, ?)",
               {gMachine, direction});
        route = insert(*db, "INSERT INTO Route (RRName, RRDir) VALUES ('Round', 1)");
        const qint64 rPlant =
            insert(*db, "INSERT INTO RPlant (RRID, PlantID) VALUES (?, ?)", {route, plant});
        const qint64 rMachine =
            insert(*db, "INSERT INTO RMachine (RFID, MachineID) VALUES (?, ?)", {rPlant, machine});
        const qint64 rPoint =
            insert(*db, "INSERT INTO RPoint (RMID, PointID) VALUES (?, ?)", {rMachine, point});
        insert(*db, "INSERT INTO RDirection (RPID, DirectionID) VALUES (?, ?)",
               {rPoint, direction});
    }

    QString path;
    std::unique_ptr<SqlConnection> db;
    // Ids filled by addHierarchy for the tests that delete by key. They stay 0 when it is not
    // called.
    qint64 plant = 0, machine = 0, point = 0, direction = 0, route = 0;
};

} // namespace

TEST_F(AccessDatabase, HasTheSixteenTablesWithTheirColumnsInOrder)
{
    EXPECT_EQ(tableNames(*db),
              QStringList({"Plant", "Machine", "MachDesc", "NotePad", "Point", "Direction", "Data",
                           "GraphDatabase", "GPlant", "GMachine", "GDirection", "Route", "RPlant",
                           "RMachine", "RPoint", "RDirection"}));
    // The expected order for each table comes from accessColumnOrder of the schema description, so
    // a change there changes what this test expects.
    for (const Schema::Table &t : Schema::measurementTables()) {
        QStringList expected;
        for (const Schema::Column *c : Schema::accessColumnOrder(t))
            expected << c->name;
        EXPECT_EQ(columnNames(*db, t.name), expected) << t.name.toStdString();
    }
    // MS Access lays the key of Machine and Direction first, unlike the servers.
    EXPECT_EQ(columnNames(*db, "Machine").mid(0, 2), QStringList({"MachineID", "PlantID"}));
    EXPECT_EQ(columnNames(*db, "Direction").mid(0, 2), QStringList({"DirectionID", "PointID"}));
    EXPECT_EQ(columnNames(*db, "Point").last(), "FlagLong");
}

TEST_F(AccessDatabase, BuildLeavesTheFileClosedAloneAndThePointerDefault)
{
    EXPECT_EQ(folderEntries(TestEnvironment::programFolder()), QStringList({"New.lv3"}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The table list is read from the open file, so every table it holds must have zero rows.
    for (const QString &table : tableNames(*db))
        EXPECT_EQ(count(*db, table), 0) << table.toStdString();
}

TEST_F(AccessDatabase, RowsTakeTheDefaultsOfTheColumnsTheyLeaveOut)
{
    addHierarchy();
    struct Case {
        const char *table, *where, *column;
        QVariant expected;   // invalid: Null
    };
    // Both sides are compared as strings, so "0" for text defaults and 0 for numeric ones are
    // written apart only for reading. The Null cases are told apart by isValid below.
    const Case cases[] = {
        {"Plant", "PlantID = 1", "TreeOrder", 0},
        {"Plant", "PlantID = 1", "FlagLogic", 0},
        {"Plant", "PlantID = 1", "FlagKey", "0"},
        {"Machine", "MachineID = 1", "LblRPM", "0"},
        {"Machine", "MachineID = 1", "ValueRPM", 0},
        {"Machine", "MachineID = 1", "Note", "0"},
        {"Machine", "MachineID = 1", "MachPicture", QVariant()},
        {"MachDesc", "MachineID = 1", "Description", "0"},
        {"NotePad", "MachineID = 1", "Notes", QVariant()},
        {"NotePad", "MachineID = 1", "FlagByte", 0},
        {"Point", "PointID = 1", "lblPointSpeed", "0"},
        {"Point", "PointID = 1", "BearInner4", 0},
        {"Point", "PointID = 1", "FlagKey", "0"},
        {"Direction", "DirectionID = 1", "RSampleNos", 0},
        {"Direction", "DirectionID = 1", "RResolution", 0},
        {"Direction", "DirectionID = 1", "AlarmAverage", 0},
        {"Data", "DataID = 1", "PointID", 0},
        {"Data", "DataID = 1", "Unit", "0"},
        {"Data", "DataID = 1", "FlagByte", 0},
        {"Data", "DataID = 1", "Specdata", QVariant()},
        {"GraphDatabase", "GGID = 1", "GGName", "0"},
        {"GraphDatabase", "GGID = 1", "GGPicture", QVariant()},
        {"GDirection", "GMID = 1", "GDSpText", "0"},
        {"Route", "RRID = 1", "RRSpText", "0"},
        {"Route", "RRID = 1", "RRSpBoolean", 0},
        {"RDirection", "RDID = 1", "RDSpBoolean", 0},
        {"RDirection", "RDID = 1", "RDIndex", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const ResultSet rs = row(*db, QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                          .arg(c.column, c.table, c.where));
        // The first column of the first row. Each WHERE picks the single row addHierarchy added,
        // and in a fresh file that row's id is 1.
        const QVariant value = rs.value(0, 0);
        if (!c.expected.isValid()) {
            EXPECT_TRUE(value.isNull());
        } else {
            EXPECT_FALSE(value.isNull());
            EXPECT_EQ(value.toString(), c.expected.toString());
        }
    }
    // A plant given nothing at all is named "0".
    insert(*db, "INSERT INTO Plant DEFAULT VALUES");
    // PlantID is 2 because addHierarchy already made plant 1.
    EXPECT_EQ(db->scalar("SELECT Name FROM Plant WHERE PlantID = 2").toString(), "0");
}

TEST_F(AccessDatabase, KeysComeFromTheEngineAndAreNeverReused)
{
    // Ids go 1, then 2, and after 2 is deleted the next is 3, so the counter does not step back.
    // Each table counts on its own, so GraphDatabase still starts at 1.
    EXPECT_EQ(insert(*db, "INSERT INTO Plant (Name) VALUES ('A')"), 1);
    EXPECT_EQ(insert(*db, "INSERT INTO Plant (Name) VALUES ('B')"), 2);
    ASSERT_TRUE(db->exec("DELETE FROM Plant WHERE PlantID = 2"));
    EXPECT_EQ(insert(*db, "INSERT INTO Plant (Name) VALUES ('C')"), 3);
    EXPECT_EQ(insert(*db, "INSERT INTO GraphDatabase (GGSpLong) VALUES (0)"), 1);
}

TEST_F(AccessDatabase, DeletingAPlantDeletesEverythingBelowItAndItsRouteAndGraphicEntries)
{
    addHierarchy();
    // One delete of the plant passes down through Machine and everything below it, and through the
    // graphic and route entries that point at those rows.
    ASSERT_TRUE(db->exec("DELETE FROM Plant WHERE PlantID = ?", {plant}));
    for (const char *table : {"Plant", "Machine", "MachDesc", "NotePad", "Point", "Direction",
                              "Data", "GPlant", "GMachine", "GDirection", "RPlant", "RMachine",
                              "RPoint", "RDirection"})
        EXPECT_EQ(count(*db, table), 0) << table;
    // GraphDatabase and Route do not hang on Plant, so their single rows stay.
    EXPECT_EQ(count(*db, "GraphDatabase"), 1);
    EXPECT_EQ(count(*db, "Route"), 1);
}

TEST_F(AccessDatabase, DeletingARouteDeletesItsEntriesAndLeavesTheHierarchy)
{
    addHierarchy();
    // Deleting the route passes only down the route chain, and the measurement rows under Plant
    // stay.
    ASSERT_TRUE(db->exec("DELETE FROM Route WHERE RRID = ?", {route}));
    for (const char *table : {"RPlant", "RMachine", "RPoint", "RDirection"})
        EXPECT_EQ(count(*db, table), 0) << table;
    for (const char *table : {"Plant", "Machine", "Point", "Direction", "Data"})
        EXPECT_EQ(count(*db, table), 1) << table;
}

TEST_F(AccessDatabase, DeletingADirectionDeletesItsMeasurementsAndEntries)
{
    addHierarchy();
    // Data, RDirection and GDirection hang on the direction and go with it. RPoint and GMachine
    // hang on the point and the machine, so they stay.
    ASSERT_TRUE(db->exec("DELETE FROM Direction WHERE DirectionID = ?", {direction}));
    for (const char *table : {"Data", "RDirection", "GDirection"})
        EXPECT_EQ(count(*db, table), 0) << table;
    EXPECT_EQ(count(*db, "RPoint"), 1);
    EXPECT_EQ(count(*db, "GMachine"), 1);
}
