// What a new MS Access measurement database refuses: rows that name no parent, key changes
// under children, texts past their size and numbers outside their field type.
#include "database/schema/create_database_dao.h"
#include "schema_test_support.h"
#include "support/test_environment.h"

using namespace SchemaTest;

namespace {

// Builds a fresh Limits.lv3 for each test and adds one row to each of Plant, Machine, Point,
// Direction, Data, GraphDatabase, GPlant, Route and RPlant. Every link names id 1, which is the id
// a fresh file gives the first row of a table.
class AccessLimits : public testing::Test {
protected:
    void SetUp() override
    {
        const QString path = TestEnvironment::programFolder() + "/Limits.lv3";
        // This fails if the file already exists, so each test needs a program folder without
        // Limits.lv3.
        ASSERT_TRUE(modCreateDatabaseDAO::CreateMsAccessSchema(path));
        db = open(path);
        ASSERT_TRUE(db);
        insert(*db, "INSERT INTO Plant (Name) VALUES ('Works')");
        insert(*db, "INSERT INTO Machine (PlantID) VALUES (1)");
        insert(*db, "INSERT INTO Point (MachineID) VALUES (1)");
        insert(*db, "INSERT INTO Direction (PointID) VALUES (1)");
        insert(*db, "INSERT INTO Data (DirectionID) VALUES (1)");
        insert(*db, "INSERT INTO GraphDatabase (GGSpLong) VALUES (0)");
        insert(*db, "INSERT INTO GPlant (GGID, PlantID) VALUES (1, 1)");
        insert(*db, "INSERT INTO Route (RRName) VALUES ('R')");
        insert(*db, "INSERT INTO RPlant (RRID, PlantID) VALUES (1, 1)");
    }

    // Connection to the new file, used by the test bodies.
    std::unique_ptr<SqlConnection> db;
};

} // namespace

TEST_F(AccessLimits, RowsThatNameNoParentAreRefused)
{
    // Each insert leaves out or misnames a parent key. A default 0 or the id 99 matches no row, so
    // the relation refuses the row.
    const char *refused[] = {
        "INSERT INTO Machine (Name) VALUES ('no plant')",          // default 0 names no plant
        "INSERT INTO Point (MachineID) VALUES (99)",
        "INSERT INTO Direction (Name) VALUES ('no point')",
        "INSERT INTO Data (DirectionID) VALUES (99)",
        "INSERT INTO NotePad (MachineID) VALUES (99)",
        "INSERT INTO MachDesc (MachineID) VALUES (99)",
        "INSERT INTO RPlant (RRID) VALUES (1)",                    // no PlantID
        "INSERT INTO RMachine (RFID, MachineID) VALUES (99, 1)",
        "INSERT INTO GDirection (GMID, DirectionID) VALUES (99, 1)",
    };
    // exec returns false on a refused statement. The statement is streamed into the failure
    // message so the failing one is named.
    for (const char *sql : refused)
        EXPECT_FALSE(db->exec(sql)) << sql;
    // MS Access marks no field as required: an explicit Null link is stored.
    EXPECT_TRUE(db->exec("INSERT INTO GPlant (GGID, PlantID) VALUES (NULL, 1)"))
        << db->lastError().toStdString();
}

// Plant 1 has Machine 1 and Direction 1 has Data 1, both from SetUp. Changing either key is
// therefore refused rather than passed on, and Machine keeps PlantID 1.
TEST_F(AccessLimits, AParentKeyDoesNotChangeUnderItsChildren)
{
    EXPECT_FALSE(db->exec("UPDATE Plant SET PlantID = 7 WHERE PlantID = 1"));
    EXPECT_FALSE(db->exec("UPDATE Direction SET DirectionID = 7"));
    EXPECT_EQ(db->scalar("SELECT PlantID FROM Machine").toInt(), 1);
}

TEST_F(AccessLimits, FieldsHoldWhatTheirTypeHoldsAndNoMore)
{
    struct Case {
        const char *table, *column;
        QVariant value;
        bool stored;
    };
    // Limits are tested in pairs at their edge: LblRPM takes 12 characters but not 13, Name takes
    // 255 but not 256, and Integer takes 32767 but not 32768. Long takes 2147480000 but not
    // 2147483648, which is one past the largest signed 32-bit value 2147483647.
    const Case cases[] = {
        {"Machine", "LblRPM", QString(12, 'x'), true},
        {"Machine", "LblRPM", "Secondary RPM", false},               // 13 characters
        {"Plant", "Name", QString(255, 'n'), true},
        {"Plant", "Name", QString(256, 'n'), false},
        {"Plant", "FlagKey", QString(255, 'k'), true},               // created without a size
        {"Plant", "FlagKey", QString(256, 'k'), false},
        {"Data", "Unit", "mm/s", true},
        {"Data", "Unit", QString(11, 'u'), false},
        {"Point", "LBLZ1", QString(26, 'z'), false},
        {"Point", "BearType2", "", true},                            // zero length allowed
        {"GPlant", "GPBackStyle", 255, true},
        {"GPlant", "GPBackStyle", -1, false},                        // Byte holds 0 to 255
        {"GPlant", "GPSpBoolean", 256, false},
        {"RPlant", "RFSpBoolean", 200, true},
        {"Point", "PointSpeedRef", 32767, true},
        {"Point", "PointSpeedRef", 32768, false},                    // Integer is 16-bit
        {"Direction", "AlarmUnit", -32769, false},
        {"Plant", "TreeOrder", 2147480000, true},
        {"Plant", "FlagLong", qint64(2147483648LL), false},          // Long is 32-bit
        {"Machine", "NosOfPole", "many", false},                     // not a number
        {"Data", "BC", -1.0, true},
        {"Data", "TransDate", -45000.25, true},
        {"Route", "RRSpBoolean", true, true},
    };
    for (const Case &c : cases) {
        // The trace names table.column = value, since every case shares this line.
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " = " + c.value.toString().toStdString());
        // Table and column are put into the text with arg, and the value goes in as a bound
        // parameter. With no WHERE the update touches every row, and each table here holds only
        // the one row from SetUp.
        const bool stored = db->exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(c.table, c.column),
                                     {c.value});
        // The last error is shown so that a wrongly refused value tells why.
        EXPECT_EQ(stored, c.stored) << db->lastError().toStdString();
    }
    // A Boolean is kept as an integer that readers test for not zero.
    EXPECT_EQ(db->scalar("SELECT RRSpBoolean FROM Route").toInt(), 1);
}

TEST_F(AccessLimits, SpectrumImagesAndRichTextKeepTheirBytes)
{
    // Twenty floats 0, 0.5 and so on up to 9.5 are written as raw bytes, 80 in all, and must read
    // back byte for byte. NoLines = 20 matches the number of values.
    QByteArray image;
    for (int i = 0; i < 20; ++i) {
        const float value = float(i) * 0.5f;
        image.append(reinterpret_cast<const char *>(&value), sizeof value);
    }
    ASSERT_TRUE(db->exec("UPDATE Data SET Specdata = ?, NoLines = 20, BandWidth = 1", {image}));
    EXPECT_EQ(db->scalar("SELECT Specdata FROM Data").toByteArray(), image);

    // An RTF text of over 100000 characters checks that Description keeps a long text whole.
    const QString rtf = "{\\rtf1\\ansi " + QString(100000, 'a') + "}";
    insert(*db, "INSERT INTO MachDesc (MachineID, Description) VALUES (1, ?)", {rtf});
    EXPECT_EQ(db->scalar("SELECT Description FROM MachDesc").toString(), rtf);
}
