// The copies of a machine into the template file and back onto another machine.
#include "platform/sql/sql_connection.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "templates/machine_from_template.h"
#include "templates/machine_to_template.h"
#include "template_machines.h"

#include <gtest/gtest.h>

using namespace TemplateTest;
using modDatabase::CopiedNode;
using modDatabase::CopyMachineFromTemplate;
using modDatabase::CopyMachineToTemplate;

namespace {

// Records what the copy shows.
class RecordedView : public modDatabase::TemplateCopyView {
public:
    // Each callback appends one text to `events`, so a test can check what was shown and in what
    // order: "start <caption>", percents, "replaced <key>", "end".
    void copyStarted(const QString &caption) override { events << "start " + caption; }
    void copyProgress(int percent) override { events << QString::number(percent); }
    // Only the last call's nodes are kept, because each call overwrites `nodes`.
    void machineReplaced(const QString &machineKey, const QVector<CopiedNode> &added) override
    {
        events << "replaced " + machineKey;
        nodes = added;
    }
    void copyEnded() override { events << "end"; }

    QStringList events;
    QVector<CopiedNode> nodes;
};

// A NULL or non-numeric scalar reads as 0 through QVariant::toInt.
int count(Connection &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params).toInt();
}

class MachineCopy : public MachineFixture {
protected:
    // Everything of the target that a failed copy must leave as it was.
    QStringList targetState()
    {
        QStringList state;
        state << rowsOf(*db, "SELECT * FROM Machine WHERE MachineID = ?", {targetId}, {});
        state << rowsOf(*db, "SELECT * FROM Point WHERE MachineID = ?", {targetId}, {});
        // Direction, Data and MachDesc are read whole rather than filtered to the target, so a row
        // added or removed anywhere in them also shows as a difference.
        state << rowsOf(*db, "SELECT * FROM Direction", {}, {});
        state << rowsOf(*db, "SELECT * FROM Data", {}, {});
        state << rowsOf(*db, "SELECT * FROM MachDesc", {}, {});
        return state;
    }
    // Every row of the four template tables. The file starts empty, so tests compare against an
    // empty list to mean the file again holds no rows.
    QStringList templateState()
    {
        QStringList state;
        for (const char *table : {"Machine", "MachDesc", "Point", "Direction"})
            state << rowsOf(*templates, QStringLiteral("SELECT * FROM %1").arg(table), {}, {});
        return state;
    }
};

} // namespace

TEST_F(MachineCopy, IntoTheTemplateFileEveryRowArrivesInTreeOrderWithItsSourcePointId)
{
    // The returned id is the new template machine; the other tests show 0 on failure.
    const int id = CopyMachineToTemplate(*db, sourceId, true, templatePath);
    ASSERT_GT(id, 0);
    // The template's machine row holds the source's values for every column the file has.
    const std::optional<ResultSet> copied =
        templates->query("SELECT * FROM Machine WHERE MachineID = ?", {id});
    const std::optional<ResultSet> source =
        db->query("SELECT * FROM Machine WHERE MachineID = ?", {sourceId});
    ASSERT_TRUE(copied && source);
    // The loop runs over the template's columns, not the source's, so a column the file lacks is
    // never compared. MachineID is skipped because the file numbers its own rows.
    for (const QString &column : copied->columns) {
        if (column == "MachineID")
            continue;
        SCOPED_TRACE(column.toStdString());
        EXPECT_EQ(copied->value(0, column), source->value(0, column));
    }
    EXPECT_EQ(templates->scalar("SELECT Description FROM MachDesc WHERE MachineID = ?", {id}),
              QVariant("{\\rtf1 Fan with belt drive}"));
    // FlagLong holds each source point's id and Z2Id keeps the source's ids unchanged. Motor DE
    // reads FLAGLONG=pointA and Z2ID=pointB, and Motor NDE the reverse. Ordering by PointID
    // follows insertion, which here follows tree order 1, 2, 3.
    EXPECT_EQ(rowsOf(*templates, "SELECT Name, FlagKey, FlagLong, Z2Id FROM Point WHERE MachineID = ?"
                                 " ORDER BY PointID", {id}, {}),
              QStringList({QString("NAME=Motor DE;FLAGKEY=0;FLAGLONG=%1;Z2ID=%2").arg(pointA).arg(pointB),
                           QString("NAME=Motor NDE;FLAGKEY=0;FLAGLONG=%1;Z2ID=%2").arg(pointB).arg(pointA),
                           QString("NAME=Oil;FLAGKEY=2;FLAGLONG=%1;Z2ID=0").arg(pointT)}));
    // Oil has no direction, so three rows come. V and A were inserted without OverallD or RFmax,
    // and those columns read 0 here.
    EXPECT_EQ(rowsOf(*templates, "SELECT P.Name, D.Name, D.OverallW, D.OverallD, D.RFmax"
                                 " FROM Direction D JOIN Point P ON P.PointID = D.PointID"
                                 " ORDER BY D.DirectionID", {}, {}),
              QStringList({"NAME=Motor DE;NAME=H;OVERALLW=4.5;OVERALLD=7.1;RFMAX=1000",
                           "NAME=Motor DE;NAME=V;OVERALLW=2.8;OVERALLD=0;RFMAX=0",
                           "NAME=Motor NDE;NAME=A;OVERALLW=0;OVERALLD=0;RFMAX=0"}));
}

// Machine 9999 has no row. With the flag true, one critical OK message is expected; with it false,
// a prompter given no expectation means no message is wanted. Both calls return 0.
TEST_F(MachineCopy, AMachineWithoutARowIsRefusedOnlyWhenKeptAsTemplate)
{
    {
        ScopedPrompter prompts;
        prompts.expectMessage("This machine does already exist in the route!\r\nCan't be copied",
                              MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);
        EXPECT_EQ(CopyMachineToTemplate(*db, 9999, true, templatePath), 0);
    }
    {
        ScopedPrompter silent;
        EXPECT_EQ(CopyMachineToTemplate(*db, 9999, false, templatePath), 0);
    }
    // Neither refused call left a machine row in the file.
    EXPECT_EQ(count(*templates, "SELECT COUNT(*) FROM Machine"), 0);
}

// The trigger refuses V, Motor DE's second direction. The copy has by then written the machine,
// description, points and H, so the empty template state proves those were undone too.
TEST_F(MachineCopy, ACopyIntoTheTemplateFileThatFailsHalfWayLeavesTheFileAsItWas)
{
    refuseRowsNamed(*templates, "Direction", "V");
    QString error;
    // The error out-parameter receives the trigger's RAISE text.
    EXPECT_EQ(CopyMachineToTemplate(*db, sourceId, false, templatePath, &error), 0);
    EXPECT_TRUE(error.contains("row refused")) << error.toStdString();
    EXPECT_EQ(templateState(), QStringList());
}

TEST_F(MachineCopy, PastedOntoAnotherMachineItTakesEverythingButItsIdPlantNameAndPlace)
{
    // Read before the copy, because the target must keep its place among its plant's machines.
    const QVariant targetPlace =
        db->scalar("SELECT TreeOrder FROM Machine WHERE MachineID = ?", {targetId});
    // Staged with the flag false; the check further down expects the template gone from the file
    // after it is pasted.
    const int staged = CopyMachineToTemplate(*db, sourceId, false, templatePath);
    ASSERT_GT(staged, 0);
    RecordedView view;
    const modDatabase::FromTemplateResult result =
        CopyMachineFromTemplate(*db, staged, targetId, &view, true, templatePath);
    ASSERT_TRUE(result.copied) << result.error.toStdString();
    EXPECT_TRUE(result.error.isEmpty());

    // The machine row: every column but id, plant, name and place among the machines of its
    // plant (and the alarm mark the template file lacks) equals the source's.
    const std::optional<ResultSet> target =
        db->query("SELECT * FROM Machine WHERE MachineID = ?", {targetId});
    const std::optional<ResultSet> source =
        db->query("SELECT * FROM Machine WHERE MachineID = ?", {sourceId});
    ASSERT_TRUE(target && source);
    EXPECT_EQ(target->value(0, "Name").toString(), "Pump 7");
    EXPECT_NE(target->value(0, "PlantID"), source->value(0, "PlantID"));
    EXPECT_EQ(target->value(0, "TreeOrder"), targetPlace);
    for (const QString &column : target->columns) {
        if (QStringList({"MachineID", "PlantID", "Name", "TreeOrder", "FlagAlarm"})
                .contains(column, Qt::CaseInsensitive))
            continue;
        SCOPED_TRACE(column.toStdString());
        EXPECT_EQ(target->value(0, column).toString(), source->value(0, column).toString());
    }
    // The pasted picture is the source's 4x3 PNG, replacing the target's own 2x2 one.
    EXPECT_EQ(target->value(0, "MachPicture").toByteArray(), pictureBytes());
    EXPECT_EQ(db->scalar("SELECT Description FROM MachDesc WHERE MachineID = ?", {targetId}),
              QVariant("{\\rtf1 Fan with belt drive}"));

    // The points and directions: field by field as the source's, but for ids and references.
    const QStringList ids{"PointID", "MachineID", "DirectionID", "FlagAlarm", "Z2ID", "FlagLong"};
    // Target rows are ordered by PointID and source rows by TreeOrder; the two lists match only if
    // the copies were inserted in the source's tree order.
    EXPECT_EQ(rowsOf(*db, "SELECT * FROM Point WHERE MachineID = ? ORDER BY PointID", {targetId}, ids),
              rowsOf(*db, "SELECT * FROM Point WHERE MachineID = ? ORDER BY TreeOrder", {sourceId}, ids));
    const QString directionsOf =
        "SELECT D.* FROM Direction D JOIN Point P ON P.PointID = D.PointID WHERE P.MachineID = ?"
        " ORDER BY P.TreeOrder, D.TreeOrder";
    EXPECT_EQ(rowsOf(*db, directionsOf, {targetId}, ids), rowsOf(*db, directionsOf, {sourceId}, ids));
    // H and V of Motor DE and A of Motor NDE.
    EXPECT_EQ(rowsOf(*db, directionsOf, {targetId}, ids).size(), 3);

    // The two points that referred to each other refer to each other's copies.
    const std::optional<ResultSet> points =
        db->query("SELECT PointID, Z2ID, FlagLong FROM Point WHERE MachineID = ? ORDER BY PointID",
                  {targetId});
    ASSERT_EQ(points->size(), 3);
    // The references are remapped to the new ids. If the copies got ids 10, 11 and 12, row 10's
    // Z2ID is 11, row 11's is 10, and Oil's stays 0.
    EXPECT_EQ(points->value(0, "Z2ID").toInt(), points->value(1, "PointID").toInt());
    EXPECT_EQ(points->value(1, "Z2ID").toInt(), points->value(0, "PointID").toInt());
    EXPECT_EQ(points->value(2, "Z2ID").toInt(), 0);
    // FlagLong passes the source point id through the template, as the first test shows in the
    // file, so Motor DE's copy holds pointA.
    EXPECT_EQ(points->value(0, "FlagLong").toInt(), pointA);

    // The target's own point went with its direction and measurement; the source's stayed.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM Point WHERE PointID = ?", {targetPoint}), 0);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM Data WHERE DirectionID = ?", {targetDirection}), 0);
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM Point WHERE MachineID = ?", {sourceId}), 3);
    // Two Data rows existed; only the source's remains, so measurements are not copied.
    EXPECT_EQ(count(*db, "SELECT COUNT(*) FROM Data"), 1);

    // The staged template is gone, and the view got the new nodes.
    EXPECT_EQ(templateState(), QStringList());
    // Six nodes: each point followed by its directions, that is Motor DE, H, V, Motor NDE, A, Oil.
    // So node 1 is H under node 0's key, and node 5 is Oil with key T and image 65.
    ASSERT_EQ(view.nodes.size(), 6);
    const int p1 = points->value(0, "PointID").toInt();
    EXPECT_EQ(view.nodes.at(0).parentKey, QString("M%1").arg(targetId));
    EXPECT_EQ(view.nodes.at(0).key, QString("S%1").arg(p1));
    EXPECT_EQ(view.nodes.at(0).image, 5);
    EXPECT_EQ(view.nodes.at(1).parentKey, QString("S%1").arg(p1));
    EXPECT_EQ(view.nodes.at(1).text, "H");
    EXPECT_EQ(view.nodes.at(1).image, 6);
    EXPECT_EQ(view.nodes.at(5).key, QString("T%1").arg(points->value(2, "PointID").toInt()));
    EXPECT_EQ(view.nodes.at(5).image, 65);
    // Only the ends are checked; the progress and "replaced" events between them are not.
    EXPECT_EQ(view.events.first(), "start Copying...");
    EXPECT_EQ(view.events.last(), "end");
}

// With the flag true the template must still be in the file after pasting, row for row.
TEST_F(MachineCopy, ATemplateKeptInTheLibraryStaysThere)
{
    const int id = CopyMachineToTemplate(*db, sourceId, true, templatePath);
    const QStringList before = templateState();
    EXPECT_TRUE(CopyMachineFromTemplate(*db, id, targetId, nullptr, false, templatePath).copied);
    EXPECT_EQ(templateState(), before);
}

// If copied references were matched against each point's FlagLong, X's 0 would catch every Z2Id of
// 0 and turn it into X's new id; both must read 0.
TEST_F(MachineCopy, AReferenceOfZeroStaysZeroThoughAPointCameWithoutASourceId)
{
    // A template point whose FlagLong is 0 (made by hand) must not catch the references of 0.
    ASSERT_TRUE(templates->exec("INSERT INTO Machine (Name) VALUES ('Hand made')"));
    const int id = templates->lastInsertId().toInt();
    ASSERT_TRUE(templates->exec("INSERT INTO Point (MachineID, Name, FlagLong, Z2Id) VALUES (?, 'X', 0, 0)", {id}));
    ASSERT_TRUE(templates->exec("INSERT INTO Point (MachineID, Name, FlagLong, Z2Id) VALUES (?, 'Y', 5, 0)", {id}));
    ASSERT_TRUE(CopyMachineFromTemplate(*db, id, targetId, nullptr, false, templatePath).copied);
    EXPECT_EQ(rowsOf(*db, "SELECT Name, Z2ID FROM Point WHERE MachineID = ? ORDER BY PointID", {targetId}, {}),
              QStringList({"NAME=X;Z2ID=0", "NAME=Y;Z2ID=0"}));
}

// Three failures, at different stages of the copy. Each must leave the target and the template
// file as they were, give the view no nodes, and still report "end".
TEST_F(MachineCopy, ACopyFromTheTemplateThatFailsLeavesTheTargetAsItWas)
{
    const int id = CopyMachineToTemplate(*db, sourceId, true, templatePath);
    ASSERT_GT(id, 0);
    const QStringList before = targetState();
    const QStringList templateBefore = templateState();
    struct Case {
        const char *what;
        std::function<void()> arrange;
        int templateId;
        int target;
    };
    // id + 100 and 9999 name rows that do not exist. The third case lets the copy run until its
    // last direction, A.
    const std::vector<Case> cases = {
        // The template is read and checked before the target's points are removed.
        {"a template that is not in the file", [] {}, id + 100, targetId},
        {"a target that is not in the database", [] {}, id, 9999},
        // The last direction is refused after points were deleted and others added.
        {"a direction the database refuses", [&] { refuseRowsNamed(*db, "Direction", "A"); }, id,
         targetId},
    };
    // One pair of snapshots serves every case: a case that changed nothing leaves them valid for
    // the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Only the last case installs a trigger, so it cannot disturb the earlier ones.
        c.arrange();
        RecordedView view;
        const modDatabase::FromTemplateResult result =
            CopyMachineFromTemplate(*db, c.templateId, c.target, &view, true, templatePath);
        EXPECT_FALSE(result.copied);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(targetState(), before);
        EXPECT_EQ(templateState(), templateBefore);
        EXPECT_TRUE(view.nodes.isEmpty());
        EXPECT_EQ(view.events.last(), "end");
    }
}

// A missing template file fails in both directions with an error, and the target is untouched.
TEST_F(MachineCopy, AMissingTemplateFileIsAFailureThatChangesNothing)
{
    const QStringList before = targetState();
    const modDatabase::FromTemplateResult result = CopyMachineFromTemplate(
        *db, 1, targetId, nullptr, false, templatePath + ".missing");
    EXPECT_FALSE(result.copied);
    EXPECT_TRUE(result.error.contains("does not exist"));
    EXPECT_EQ(targetState(), before);
    QString error;
    EXPECT_EQ(CopyMachineToTemplate(*db, sourceId, false, templatePath + ".missing", &error), 0);
    EXPECT_FALSE(error.isEmpty());
}

// Four template points with FlagKey NULL, " ", "1" and "3".
TEST_F(MachineCopy, ABlankPointKindBecomesAVibrationPoint)
{
    ASSERT_TRUE(templates->exec("INSERT INTO Machine (Name) VALUES ('Kinds')"));
    const int id = templates->lastInsertId().toInt();
    // QVariant(QMetaType(QMetaType::QString)) is a null string, bound as SQL NULL.
    for (const QVariant &kind : {QVariant(QMetaType(QMetaType::QString)), QVariant(" "), QVariant("1"), QVariant("3")})
        ASSERT_TRUE(templates->exec("INSERT INTO Point (MachineID, Name, FlagKey) VALUES (?, 'P', ?)", {id, kind}));
    RecordedView view;
    ASSERT_TRUE(CopyMachineFromTemplate(*db, id, targetId, &view, false, templatePath).copied);
    EXPECT_EQ(rowsOf(*db, "SELECT FlagKey FROM Point WHERE MachineID = ? ORDER BY PointID", {targetId}, {}),
              QStringList({"FLAGKEY=0", "FLAGKEY=0", "FLAGKEY=1", "FLAGKEY=3"}));
    QStringList shown;
    // Each node is reduced to its key's first letter and its image. NULL and " " both become kind
    // 0 shown as S5, "1" gives H53 and "3" gives Z70.
    for (const CopiedNode &node : view.nodes)
        shown << node.key.left(1) + QString::number(node.image);
    EXPECT_EQ(shown, QStringList({"S5", "S5", "H53", "Z70"}));
}
