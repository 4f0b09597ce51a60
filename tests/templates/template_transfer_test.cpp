// Templates copied from one template file into another, as the export and the import do.
#include "support/qstring_printer.h"
#include "support/test_environment.h"
#include "templates/machine_to_template.h"
#include "templates/template_transfer.h"
#include "template_machines.h"

#include <gtest/gtest.h>

using namespace TemplateTest;

namespace {

// Adds a second empty template file, Other.tp7, beside the first. It holds three templates: copies
// of the source as first and third, and a hand-inserted "Bare" between them, with no points or
// description.
class TemplateTransfer : public MachineFixture {
protected:
    void SetUp() override
    {
        MachineFixture::SetUp();
        otherPath = TestEnvironment::programFolder() + "/Other.tp7";
        other = makeTemplateFile(otherPath);
        ASSERT_TRUE(other);
        // The flag true keeps the template in the file.
        first = modDatabase::CopyMachineToTemplate(*db, sourceId, true, templatePath);
        // A second template without points or description, and a third like the first.
        ASSERT_TRUE(templates->exec("INSERT INTO Machine (Name, Note) VALUES ('Bare', 'nothing')"));
        bare = templates->lastInsertId().toInt();
        third = modDatabase::CopyMachineToTemplate(*db, sourceId, true, templatePath);
        // Checked only after all three exist, so a failed copy stops the test after setup is
        // complete.
        ASSERT_GT(first, 0);
        ASSERT_GT(third, 0);
    }

    // The same snapshot as the copy tests' template state, for either file.
    QStringList fileState(Connection &file)
    {
        QStringList state;
        for (const char *table : {"Machine", "MachDesc", "Point", "Direction"})
            state << rowsOf(file, QStringLiteral("SELECT * FROM %1").arg(table), {}, {});
        return state;
    }

    QString otherPath;
    std::unique_ptr<SqlConnection> other;
    int first = 0, bare = 0, third = 0;
};

} // namespace

TEST_F(TemplateTransfer, EveryRowArrivesWithNewIdsAndItsOtherColumnsUnchanged)
{
    // A template already there stays; the copies come beside it.
    ASSERT_TRUE(other->exec("INSERT INTO Machine (Name) VALUES ('Fan 1')"));
    QString error;
    // The ids are copied in the order given, so third's copy comes before Bare's, both after the
    // existing "Fan 1".
    ASSERT_TRUE(Templates::CopyTemplates(templatePath, {third, bare}, otherPath, &error))
        << error.toStdString();

    // PlantID reads 0 on every row, the old one included.
    EXPECT_EQ(rowsOf(*other, "SELECT Name, PlantID FROM Machine ORDER BY MachineID", {}, {}),
              QStringList({"NAME=Fan 1;PLANTID=0", "NAME=Fan 1;PLANTID=0", "NAME=Bare;PLANTID=0"}));
    // MAX picks the copy, since the existing Fan 1 was inserted first and has the lower id.
    const int copy = other->scalar("SELECT MAX(MachineID) FROM Machine WHERE Name = 'Fan 1'").toInt();
    const QStringList machineIds{"MachineID", "PlantID"};
    EXPECT_EQ(rowsOf(*other, "SELECT * FROM Machine WHERE MachineID = ?", {copy}, machineIds),
              rowsOf(*templates, "SELECT * FROM Machine WHERE MachineID = ?", {third}, machineIds));
    EXPECT_EQ(other->scalar("SELECT Description FROM MachDesc WHERE MachineID = ?", {copy}),
              QVariant("{\\rtf1 Fan with belt drive}"));
    // Only one description, since neither Bare nor the existing row has one.
    EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM MachDesc").toInt(), 1);
    const QStringList pointIds{"PointID", "MachineID"};
    EXPECT_EQ(rowsOf(*other, "SELECT * FROM Point WHERE MachineID = ? ORDER BY PointID", {copy}, pointIds),
              rowsOf(*templates, "SELECT * FROM Point WHERE MachineID = ? ORDER BY PointID", {third}, pointIds));
    const QString directions =
        "SELECT D.* FROM Direction D JOIN Point P ON P.PointID = D.PointID WHERE P.MachineID = ?"
        " ORDER BY D.DirectionID";
    const QStringList directionIds{"DirectionID", "PointID"};
    EXPECT_EQ(rowsOf(*other, directions, {copy}, directionIds),
              rowsOf(*templates, directions, {third}, directionIds));
    // Each direction hangs under the copy of its own point.
    EXPECT_EQ(rowsOf(*other, "SELECT P.Name, D.Name FROM Direction D JOIN Point P ON P.PointID = D.PointID"
                             " ORDER BY D.DirectionID", {}, {}),
              QStringList({"NAME=Motor DE;NAME=H", "NAME=Motor DE;NAME=V", "NAME=Motor NDE;NAME=A"}));
}

// Exports first to the other file and imports it back; only the ids may differ from the original.
TEST_F(TemplateTransfer, AnImportBackBringsTheSameTemplateAgain)
{
    ASSERT_TRUE(Templates::CopyTemplates(templatePath, {first}, otherPath, nullptr));
    const int exported = other->scalar("SELECT MachineID FROM Machine").toInt();
    ASSERT_TRUE(Templates::CopyTemplates(otherPath, {exported}, templatePath, nullptr));
    // The imported copy is the newest row, so MAX finds it.
    const int imported = templates->scalar("SELECT MAX(MachineID) FROM Machine").toInt();
    const QStringList ids{"MachineID", "PlantID", "PointID", "DirectionID"};
    EXPECT_EQ(rowsOf(*templates, "SELECT * FROM Point WHERE MachineID = ? ORDER BY PointID", {imported}, ids),
              rowsOf(*templates, "SELECT * FROM Point WHERE MachineID = ? ORDER BY PointID", {first}, ids));
    EXPECT_EQ(templates->scalar("SELECT MachPicture FROM Machine WHERE MachineID = ?", {imported}).toByteArray(),
              pictureBytes());
}

// The trigger refuses A, the second template's last direction, after Bare was already stored.
// Equal snapshots show that Bare's copy is undone too and the source file is not touched.
TEST_F(TemplateTransfer, ACopyThatFailsHalfWayLeavesTheTargetAsItWas)
{
    ASSERT_TRUE(other->exec("INSERT INTO Machine (Name) VALUES ('Kept')"));
    refuseRowsNamed(*other, "Direction", "A");
    const QStringList before = fileState(*other);
    const QStringList source = fileState(*templates);
    QString error;
    // The bare template goes first and is stored, then the second fails at its last direction.
    EXPECT_FALSE(Templates::CopyTemplates(templatePath, {bare, first}, otherPath, &error));
    EXPECT_TRUE(error.contains("row refused")) << error.toStdString();
    EXPECT_EQ(fileState(*other), before);
    EXPECT_EQ(fileState(*templates), source);
}

TEST_F(TemplateTransfer, ATemplateGoneFromTheSourceIsSkipped)
{
    // 9999 is not in the source; it is skipped, the call still succeeds, and only Bare arrives.
    ASSERT_TRUE(Templates::CopyTemplates(templatePath, {9999, bare}, otherPath, nullptr));
    EXPECT_EQ(rowsOf(*other, "SELECT Name FROM Machine", {}, {}), QStringList({"NAME=Bare"}));
    QString error;
    // A target path that does not exist fails with an error.
    EXPECT_FALSE(Templates::CopyTemplates(templatePath, {bare}, otherPath + "x", &error));
    EXPECT_TRUE(error.contains("does not exist"));
}
