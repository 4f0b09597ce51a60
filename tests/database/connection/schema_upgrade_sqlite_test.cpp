// The schema upgrade of an MS Access measurement database, kept in an SQLite file: an old file
// gains the added tables, columns and relations with their defaults, a current one is left
// exactly as it is, and the point kind is repaired.
#include "database/upgrade/schema_upgrade.h"
#include "database/upgrade/schema_upgrade_sqlite.h"
#include "schema_upgrade_fixture.h"

#include <QFile>

using namespace UpgradeTest;

namespace {

class AccessUpgrade : public OldDatabase {
protected:
    // The upgrade goes through the file path while the fixture's db stays open on the same file,
    // so checks after upgrade() read the changed file through that connection.
    void upgrade() { ModShareConnection::UpgradeSchemaAccess(path); }
};

} // namespace

TEST_F(AccessUpgrade, AddsTheFiveTablesWithTheirFields)
{
    upgrade();
    EXPECT_EQ(columnNames(*db, "AlarmStatus"),
              QStringList({"AlarmID", "LastUpDate", "FlagMustUpdate", "FlagLogic", "FlagByte",
                           "FlagLong", "FlagKey"}));
    EXPECT_EQ(columnNames(*db, "MEData"),
              QStringList({"DataID", "PointID", "MeasDate", "TransDate", "MEValue", "BaseLine",
                           "FlagLogic", "FlagByte", "FlagLong", "FlagKey"}));
    EXPECT_EQ(columnNames(*db, "GMEData"),
              QStringList({"GMID", "PointID", "GDName", "GDComents", "GDLineX1", "GDLinex2",
                           "GDLineY1", "GDLineY2", "GDLabelTop", "GDLabelLeft", "GDBackStyle",
                           "GDBackColor", "GDSpText", "GDSpLong", "GDSpBoolean", "GDLineColor",
                           "GDLabelSize", "GDIsLine", "GDPicture"}));

    // Both measurement tables repeat Data's columns, end with their image and then get the
    // later columns in the order they were added.
    QStringList measurement = columnNames(*db, "Data");
    // mid keeps Data's columns up to, but not including, Specdata. Each added measurement table
    // repeats that prefix.
    measurement = measurement.mid(0, measurement.indexOf("Specdata"));
    EXPECT_EQ(columnNames(*db, "TimeSignalData"),
              measurement + QStringList({"TimeSignalData", "UserComments", "LabelDetails"}));
    EXPECT_EQ(columnNames(*db, "EnvelopeData"),
              measurement + QStringList({"EnvelopeData", "UserComments", "SavedSpeed"}));
}

TEST_F(AccessUpgrade, AppendsTheLaterColumnsAndFillsExistingRowsWithTheirDefaults)
{
    upgrade();
    const QStringList data = columnNames(*db, "Data");
    // The last five columns of Data are Specdata, then the four later columns in the order they
    // were appended.
    EXPECT_EQ(data.mid(data.size() - 5),
              QStringList({"Specdata", "SavedSpeed", "DR_BCFreqFilter", "DR_FreqRange",
                           "UserComments"}));
    // Direction's columns from the 28th onward are exactly the two that were appended.
    EXPECT_EQ(columnNames(*db, "Direction").mid(27),
              QStringList({"FlagAlarm", "RCollectEnv_FRange"}));

    // Each of the four base tables that gain FlagAlarm shows 0 on the one row SetUp put there.
    for (const char *table : {"Plant", "Machine", "Point", "Direction"})
        EXPECT_EQ(value(*db, QString("SELECT FlagAlarm FROM %1").arg(table)), 0) << table;
    // SetUp's single Data row takes the defaults 0, 500, 1600 and null for the added columns. Its
    // TotalRMSV of 2.5 shows that existing values survive.
    const auto row = db->query(
        "SELECT SavedSpeed, DR_BCFreqFilter, DR_FreqRange, UserComments, TotalRMSV FROM Data");
    ASSERT_TRUE(row && row->size() == 1);
    EXPECT_EQ(row->value(0, "SavedSpeed").toDouble(), 0.0);
    EXPECT_EQ(row->value(0, "DR_BCFreqFilter").toDouble(), 500.0);
    EXPECT_EQ(row->value(0, "DR_FreqRange").toDouble(), 1600.0);
    EXPECT_TRUE(row->value(0, "UserComments").isNull());
    EXPECT_EQ(row->value(0, "TotalRMSV").toDouble(), 2.5);
    EXPECT_EQ(value(*db, "SELECT RCollectEnv_FRange FROM Direction").toDouble(), 255.0);
}

TEST_F(AccessUpgrade, NewRowsTakeTheFieldDefaultsAndTheEnginesKeys)
{
    upgrade();
    // A row of DEFAULT VALUES gets key 1 as the table's first row, 0 for the flags, and the text
    // "0" for FlagKey.
    run(*db, "INSERT INTO AlarmStatus DEFAULT VALUES");
    const auto status = db->query("SELECT * FROM AlarmStatus");
    ASSERT_TRUE(status && status->size() == 1);
    EXPECT_EQ(status->value(0, "AlarmID"), 1);
    EXPECT_EQ(status->value(0, "LastUpdate"), 0);
    EXPECT_EQ(status->value(0, "FlagMustUpdate"), 0);
    EXPECT_EQ(status->value(0, "FlagKey"), "0");

    // Neither insert names DataID, so the engine numbers the two rows 1 and 2. The first row also
    // takes FlagKey "0" by default.
    run(*db, "INSERT INTO MEData (PointID) VALUES (2)");
    run(*db, "INSERT INTO MEData (PointID, MEValue) VALUES (2, 36.6)");
    EXPECT_EQ(column(*db, "SELECT DataID FROM MEData ORDER BY DataID"), QStringList({"1", "2"}));
    EXPECT_EQ(value(*db, "SELECT FlagKey FROM MEData WHERE DataID = 1"), "0");

    // A Direction row added after the upgrade takes 255 for RCollectEnv_FRange and 0 for
    // FlagAlarm.
    run(*db, "INSERT INTO Direction (PointID, Name) VALUES (1, 'V')");
    EXPECT_EQ(value(*db, "SELECT RCollectEnv_FRange FROM Direction WHERE Name = 'V'"), 255);
    EXPECT_EQ(value(*db, "SELECT FlagAlarm FROM Direction WHERE Name = 'V'"), 0);

    // Comments take an empty text; label details hold bytes.
    run(*db, "INSERT INTO TimeSignalData (DirectionID, UserComments, LabelDetails) VALUES (1, ?, ?)",
        {QString(""), QByteArray("\x00\x01\xff", 3)});
    // The empty text comes back empty, not null.
    EXPECT_EQ(value(*db, "SELECT UserComments FROM TimeSignalData"), "");
    EXPECT_EQ(value(*db, "SELECT LabelDetails FROM TimeSignalData").toByteArray(),
              QByteArray("\x00\x01\xff", 3));
    run(*db, "INSERT INTO EnvelopeData (DirectionID) VALUES (1)");
    // SavedSpeed defaults to 0 on EnvelopeData as it does on Data.
    EXPECT_EQ(value(*db, "SELECT SavedSpeed FROM EnvelopeData"), 0);
}

TEST_F(AccessUpgrade, RelationsRefuseOrphansAndCascadeDeletes)
{
    upgrade();
    EXPECT_EQ(foreignKeys(*db, "MEData"), QStringList({"PointID>Point"}));
    EXPECT_EQ(foreignKeys(*db, "GMEData"), QStringList({"GMID>GMachine", "PointID>Point"}));
    EXPECT_EQ(foreignKeys(*db, "TimeSignalData"), QStringList({"DirectionID>Direction"}));
    EXPECT_EQ(foreignKeys(*db, "EnvelopeData"), QStringList({"DirectionID>Direction"}));
    // AlarmStatus is the one added table with no relation.
    EXPECT_TRUE(foreignKeys(*db, "AlarmStatus").isEmpty());

    // SetUp made no parent with key 99, so each of these inserts must be refused.
    EXPECT_FALSE(db->exec("INSERT INTO MEData (PointID) VALUES (99)"));
    EXPECT_FALSE(db->exec("INSERT INTO GMEData (GMID, PointID) VALUES (99, 1)"));
    EXPECT_FALSE(db->exec("INSERT INTO TimeSignalData (DirectionID) VALUES (99)"));
    EXPECT_FALSE(db->exec("INSERT INTO EnvelopeData (DirectionID) VALUES (99)"));

    // Both GMEData rows hang under GMachine 1, one for point 2 and one for point 3.
    run(*db, "INSERT INTO MEData (PointID) VALUES (2)");
    run(*db, "INSERT INTO GMEData (GMID, PointID) VALUES (1, 2)");
    run(*db, "INSERT INTO GMEData (GMID, PointID) VALUES (1, 3)");
    run(*db, "INSERT INTO TimeSignalData (DirectionID) VALUES (1)");
    run(*db, "INSERT INTO EnvelopeData (DirectionID) VALUES (1)");

    // Deleting point 2 removes its MEData row and only its own GMEData row, leaving point 3's.
    run(*db, "DELETE FROM Point WHERE PointID = 2");
    EXPECT_EQ(value(*db, "SELECT COUNT(*) FROM MEData"), 0);
    EXPECT_EQ(column(*db, "SELECT PointID FROM GMEData"), QStringList({"3"}));
    run(*db, "DELETE FROM Direction WHERE DirectionID = 1");
    EXPECT_EQ(value(*db, "SELECT COUNT(*) FROM TimeSignalData"), 0);
    EXPECT_EQ(value(*db, "SELECT COUNT(*) FROM EnvelopeData"), 0);
    // Deleting the graphic machine removes the GMEData rows still left under it.
    run(*db, "DELETE FROM GMachine");
    EXPECT_EQ(value(*db, "SELECT COUNT(*) FROM GMEData"), 0);
}

TEST_F(AccessUpgrade, ASecondUpgradeChangesNothing)
{
    upgrade();
    run(*db, "INSERT INTO MEData (PointID, MEValue) VALUES (1, 4)");
    run(*db, "INSERT INTO TimeSignalData (DirectionID, UserComments) VALUES (1, 'kept')");
    // The snapshot holds every schema entry and every row, so equality after a second upgrade
    // shows nothing changed, the rows added after the first upgrade included.
    const QStringList before = snapshot(*db);
    upgrade();
    EXPECT_EQ(snapshot(*db), before);
    // The same on the connection the program itself holds.
    QString error;
    // upgradeSqlite on the already-open connection must succeed and leave the same snapshot.
    EXPECT_TRUE(SchemaUpgrade::upgradeSqlite(*db, &error)) << error.toStdString();
    EXPECT_EQ(snapshot(*db), before);
}

TEST_F(AccessUpgrade, RepairGivesPointsWithoutKindTheVibrationKind)
{
    upgrade();
    ModShareConnection::RepairPointFlagKey(*db, ServerKind::MsAccess);
    // In PointID order, 'Bearing' keeps '0', 'Old' goes from null to '0', and 'Heat' keeps '2'.
    EXPECT_EQ(column(*db, "SELECT FlagKey FROM Point ORDER BY PointID"),
              QStringList({"0", "0", "2"}));
}

TEST_F(AccessUpgrade, RepairWithAServerKindLeavesAnAccessFileAlone)
{
    // Without any upgrade, a repair told the kind is Oracle must leave point 2's null FlagKey as
    // it is.
    ModShareConnection::RepairPointFlagKey(*db, ServerKind::Oracle);
    EXPECT_TRUE(value(*db, "SELECT FlagKey FROM Point WHERE PointID = 2").isNull());
}

// The builder's own fresh file, as a new database meets its first open.
TEST(AccessUpgradeOfANewFile, GainsTheSameSchemaAsAnOldOne)
{
    const QString folder = TestEnvironment::programFolder();
    ASSERT_TRUE(modCreateDatabaseDAO::CreateMsAccessSchema(folder + "/New.lv3"));
    ModShareConnection::UpgradeSchemaAccess(folder + "/New.lv3");
    auto db = SchemaTest::open(folder + "/New.lv3");
    ASSERT_TRUE(db);
    // Listing by rowid gives creation order, so the five added tables must come straight after
    // RDirection, with nothing after them.
    const QStringList tables =
        column(*db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    EXPECT_EQ(tables.mid(tables.indexOf("RDirection") + 1),
              QStringList({"AlarmStatus", "MEData", "GMEData", "TimeSignalData",
                           "EnvelopeData"}));
}

TEST(AccessUpgradeOfNoDatabase, TouchesNothing)
{
    const QString folder = TestEnvironment::programFolder();
    // An upgrade by a path that does not exist must not create the file.
    ModShareConnection::UpgradeSchemaAccess(folder + "/Missing.lv3");
    EXPECT_FALSE(QFile::exists(folder + "/Missing.lv3"));

    QFile text(folder + "/Notes.lv3");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database");
    text.close();
    QString error;
    // A file that is not a database makes the upgrade answer false with an error text, and its
    // bytes stay as written.
    EXPECT_FALSE(SchemaUpgrade::upgradeSqliteFile(folder + "/Notes.lv3", &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), QByteArray("not a database"));
}
