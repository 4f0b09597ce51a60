// The template file as CreateTemplate makes it, and the box it shows when it cannot.
#include "database/schema/create_database_dao.h"
#include "database/schema/schema_description.h"
#include "schema_test_support.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"

#include <QFile>
#include <QGuiApplication>

using namespace SchemaTest;

namespace {

// Each test starts from a template that CreateTemplate made fresh in the program folder and that
// SchemaTest::open opened. A fatal failure in SetUp keeps the test body from running against a
// missing file.
class TemplateFile : public testing::Test {
protected:
    void SetUp() override
    {
        path = TestEnvironment::programFolder() + "/Template.tp7";
        ScopedPrompter noBoxes;   // a successful build shows nothing
        modCreateDatabaseDAO::CreateTemplate(path);
        db = open(path);
        ASSERT_TRUE(db);
    }

    QString path;
    std::unique_ptr<SqlConnection> db;
};

// Compares the single row that sql returns, column by column. An invalid QVariant means the column
// must be NULL, and anything else is compared as text, so 50 matches "50" and 0.5 matches "0.5".
// Columns that are not listed are not checked.
void expectRow(Connection &db, const QString &sql,
               const std::vector<std::pair<const char *, QVariant>> &expected)
{
    const ResultSet rs = row(db, sql);
    for (const auto &[column, value] : expected) {
        SCOPED_TRACE(column);
        const QVariant actual = rs.value(0, column);
        if (!value.isValid())
            EXPECT_TRUE(actual.isNull());
        else
            EXPECT_EQ(actual.toString(), value.toString());
    }
}

} // namespace

TEST_F(TemplateFile, HoldsTheFourTablesWithTheirColumnsAndNoRows)
{
    // sqlite_master rowid order is creation order, so this also pins the order in which the
    // template creates its tables.
    EXPECT_EQ(tableNames(*db), QStringList({"Direction", "Point", "MachDesc", "Machine"}));
    for (const Schema::Table &t : Schema::templateTables()) {
        QStringList expected;
        for (const Schema::Column &c : t.columns)
            expected << c.name;
        // Every column name and its position come from the schema description, so the file and the
        // description cannot drift apart.
        EXPECT_EQ(columnNames(*db, t.name), expected);
        EXPECT_EQ(count(*db, t.name), 0);
    }
    // Columns 4 to 7 of Point are named here directly, so a change in the description alone cannot
    // move them unnoticed.
    EXPECT_EQ(columnNames(*db, "Point").mid(3, 4),
              QStringList({"LblPointSpeed", "Z1", "lblZ1", "Z2Id"}));
    // The build leaves nothing but the template file in the folder, and the busy cursor is
    // restored.
    EXPECT_EQ(folderEntries(TestEnvironment::programFolder()), QStringList({"Template.tp7"}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(TemplateFile, RowsTakeTheTemplateDefaults)
{
    // The first row of an empty table gets id 1, and every column takes its template default.
    EXPECT_EQ(insert(*db, "INSERT INTO Machine DEFAULT VALUES"), 1);
    expectRow(*db, "SELECT * FROM Machine",
              {{"Name", "M"},          {"LblRPM", "0"},        {"ValueRPM", 50},
               {"LblRPMs", "0"},       {"ValueRPMs", 1},       {"MachSpeedRef", 2},
               {"RefSpeedMult3", 0},   {"MultCoef4", 1},       {"LblMult1", "Multiply1"},
               {"LblMult5", "Multiply5"}, {"ValueLF", 50},     {"LblLF", "LineFreq"},
               {"NosOfPole", 1},       {"LblPPFreq", "PP"},    {"NosOfBars", 1},
               {"LblRBPFreq", "RBP"},  {"BeltInCoef", 2},      {"DriverDia", 10},
               {"BeltLen", 100},       {"LblDriverDefFreq", "BF"}, {"Note", "0"},
               {"TreeOrder", 2147480000}, {"FlagLogic", 0},    {"FlagKey", "0"},
               {"PlantID", 0},         {"MachPicture", QVariant()}});

    // Point and Direction need an existing parent, so each one is inserted after its parent row
    // with id 1.
    EXPECT_EQ(insert(*db, "INSERT INTO Point (MachineID) VALUES (1)"), 1);
    expectRow(*db, "SELECT * FROM Point",
              {{"Name", "P"},        {"LblPointSpeed", "Speed"}, {"lblZ1", "GM"},
               {"PointSpeedCoef", 1}, {"BearInner1", 1},        {"BearInner4", 1},
               {"BearType2", "0"},   {"BearProducer3", "0"},    {"CoefBPFI1", 0},
               {"TreeOrder", 2147480000}, {"FlagLogic", 0},     {"FlagKey", "0"}});

    EXPECT_EQ(insert(*db, "INSERT INTO Direction (PointID) VALUES (1)"), 1);
    expectRow(*db, "SELECT * FROM Direction",
              {{"Name", "D"},       {"RSampleNos", 1},   {"RTransdID", 1},
               {"RFmax", 2000},     {"RResolution", 0.5}, {"AlarmUnit", 1},
               {"AlarmAverage", 50}, {"TreeOrder", 2147480000}, {"RCollectBC", 0},
               {"RCollectTime", 0}, {"FlagLogic", 0},    {"FlagKey", "0"},
               {"OverallW", 0},     {"NarrowAL6", 0}});

    // MachDesc has no defaults: both of its columns stay NULL.
    insert(*db, "INSERT INTO MachDesc DEFAULT VALUES");
    expectRow(*db, "SELECT * FROM MachDesc", {{"MachineID", QVariant()},
                                              {"Description", QVariant()}});
}

TEST_F(TemplateFile, AMachineTakesItsPointsAndDirectionsButNotItsDescription)
{
    insert(*db, "INSERT INTO Machine DEFAULT VALUES");
    insert(*db, "INSERT INTO Point (MachineID) VALUES (1)");
    insert(*db, "INSERT INTO Direction (PointID) VALUES (1)");
    // A 200000-byte description checks that large values are stored whole and survive the delete.
    insert(*db, "INSERT INTO MachDesc (MachineID, Description) VALUES (1, ?)",
           {QByteArray(200000, 'r')});
    // Deleting the machine removes its points and, through them, their directions. The description
    // row stays.
    ASSERT_TRUE(db->exec("DELETE FROM Machine WHERE MachineID = 1"));
    EXPECT_EQ(count(*db, "Point"), 0);
    EXPECT_EQ(count(*db, "Direction"), 0);
    EXPECT_EQ(count(*db, "MachDesc"), 1);
    EXPECT_EQ(db->scalar("SELECT Description FROM MachDesc").toByteArray().size(), 200000);
}

TEST_F(TemplateFile, PointsAndDirectionsNeedTheirParentADescriptionDoesNot)
{
    // Machine 5 and point 5 do not exist, so these two inserts are refused. MachDesc accepts the
    // same missing machine.
    EXPECT_FALSE(db->exec("INSERT INTO Point (MachineID) VALUES (5)"));
    EXPECT_FALSE(db->exec("INSERT INTO Direction (PointID) VALUES (5)"));
    EXPECT_TRUE(db->exec("INSERT INTO MachDesc (MachineID) VALUES (5)"));
    // The export writes 0 into PlantID: a template file has no Plant table.
    EXPECT_TRUE(db->exec("INSERT INTO Machine (PlantID, Name) VALUES (0, 'Pump')"));
}

TEST(TemplateBuilder, AnExistingFileIsToldInTheCreateTemplateBoxAndLeftAlone)
{
    const QString path = TestEnvironment::programFolder() + "/Template.tp7";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old templates");
    }
    ScopedPrompter prompts;
    // Exactly one exclamation box with an OK button, titled CreateTemplate. The existing file's
    // bytes stay as they were and the cursor is restored.
    prompts.expectMessage("The file \"" + path + "\" already exists.", MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK, "CreateTemplate");
    modCreateDatabaseDAO::CreateTemplate(path);
    // Fails the test if any expected prompt was not shown.
    prompts.verifyDone();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old templates"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(TemplateBuilder, AMissingFolderIsToldAndMakesNothing)
{
    const QString folder = TestEnvironment::programFolder() + "/Export";
    ScopedPrompter prompts;
    prompts.expectMessage("The folder \"" + folder + "\" does not exist.", MsgButtons::OK,
                          MsgIcon::Exclamation, 1, MsgResult::OK, "CreateTemplate");
    modCreateDatabaseDAO::CreateTemplate(folder + "/Mine.tp7");
    prompts.verifyDone();
    // Nothing is created, not even the missing folder.
    EXPECT_TRUE(folderEntries(TestEnvironment::programFolder()).isEmpty());
}
