/*
 * Tests how RefreshTreeAlarmIcons and NewNodeImage turn stored FlagAlarm levels into tree
 * pictures. The fixture builds a small hierarchy database and a KeyedTree of matching nodes, each
 * keyed by a letter and a row id. The refresh reads each kind of node the tree holds and sets each
 * node's picture from its plain picture and its level. Through a RecordingConnection the tests
 * check the statements it sends: one per kind with the ids padded to a batch list, and the whole
 * table once a list would overflow. They also check that no statement is sent when the setting is
 * off, and that a failed read leaves that kind's pictures as they were.
 */
#include "database/queries/id_batches.h"
#include "hierarchy_database.h"
#include "measurements/tree_alarm_icons.h"
#include "platform/views/keyed_tree.h"
#include "platform/system/settings.h"
#include "shared/tree_node_key.h"
#include "support/recording_connection.h"

using namespace modDatabase;

namespace {

class TreeAlarmIcons : public HierarchyDatabase {
protected:
    // The last argument of add is the node's plain picture. X5 has a letter the refresh does not
    // read, and I999 is a plant key with no row. The direction hangs off a point the tree does not
    // hold.
    void SetUp() override
    {
        HierarchyDatabase::SetUp();
        const std::int32_t plantId = plant("P", 0, 1);
        const std::int32_t machineId = machine(plantId, "M", 0, 3);
        speedPoint = point(machineId, "Shaft", "3");
        directionId = direction(point(machineId, "1A"), "H");
        tree.add({}, "R", "Demo", 1);
        tree.add("R", "I" + QString::number(plantId), "P", 3);
        tree.add("I" + QString::number(plantId), "M" + QString::number(machineId), "M", 4);
        tree.add("M" + QString::number(machineId), "Z" + QString::number(speedPoint), "S", 70);
        tree.add("M" + QString::number(machineId), "D" + QString::number(directionId), "H", 6);
        tree.add("R", "X5", "other", 9);
        tree.add("R", "I999", "gone", 3);
    }
    void setSpeedLevel(int level)
    {
        ASSERT_TRUE(db->exec("UPDATE Point SET FlagAlarm = ? WHERE PointID = ?",
                             {level, speedPoint}));
    }
    // Images come in key order: root, plant, machine, speed point, direction, X5, I999, which is
    // the order of every expected list here.
    QList<int> images()
    {
        QList<int> out;
        for (const QString &key : tree.keys())
            out << tree.node(key).image();
        return out;
    }
    KeyedTree tree;
    std::int32_t speedPoint = 0, directionId = 0;
};

} // namespace

TEST_F(TreeAlarmIcons, EveryNodeShowsTheLevelOfItsRow)
{
    RefreshTreeAlarmIcons(*db, tree);
    // The root, an unknown letter and a row that is gone keep their pictures.
    EXPECT_EQ(images(), QList<int>({1, 43, 44, 70, 6, 9, 3}));
}

TEST_F(TreeAlarmIcons, SpeedPointsShowTheYellowAndRedTargets)
{
    // Levels 0 and 1 keep the plain 70 and level 2 shows 68. Level 3 and anything above it, such
    // as 7, show 69.
    const QPair<int, int> levels[] = {{0, 70}, {1, 70}, {2, 68}, {3, 69}, {7, 69}};
    for (const auto &[level, image] : levels) {
        setSpeedLevel(level);
        RefreshTreeAlarmIcons(*db, tree);
        EXPECT_EQ(tree.node("Z" + QString::number(speedPoint)).image(), image) << level;
    }
}

TEST_F(TreeAlarmIcons, SwitchedOffItSendsNothing)
{
    // Each of these values switches the refresh off. The setting stays at yes for the following
    // read on the real database, so plant and machine keep their plain 3 and 4.
    for (const char *enable : {"0", "2", "yes"}) {
        Settings::SaveSetting("Tavrel", "AlarmStatus", "Enable", enable);
        RecordingConnection recording(ServerKind::MsAccess);
        RefreshTreeAlarmIcons(recording, tree);
        EXPECT_TRUE(recording.statementTexts().isEmpty()) << enable;
    }
    RefreshTreeAlarmIcons(*db, tree);
    EXPECT_EQ(images(), QList<int>({1, 3, 4, 70, 6, 9, 3}));
}

TEST_F(TreeAlarmIcons, OneStatementForEachKindOfNodeTheTreeHolds)
{
    RecordingConnection recording(ServerKind::MsAccess);
    RefreshTreeAlarmIcons(recording, tree);
    const QString list = " IN (" + BatchList() + ")";
    EXPECT_EQ(recording.statementTexts(),
              QStringList({" SELECT PlantID, FlagAlarm FROM Plant WHERE PlantID" + list,
                           " SELECT MachineID, FlagAlarm FROM Machine WHERE MachineID" + list,
                           " SELECT PointID, FlagAlarm FROM Point WHERE PointID" + list,
                           " SELECT DirectionID, FlagAlarm FROM Direction WHERE DirectionID" + list}));
    // The two plants, the list filled up with Null.
    const QVariantList plants = recording.statements().first().params;
    ASSERT_EQ(plants.size(), IdBatchSize);
    EXPECT_EQ(plants.mid(0, 2), QVariantList({tree.keys().at(1).mid(1).toInt(), 999}));
    EXPECT_TRUE(plants.at(2).isNull());

    // A tree without directions reads none; one with more than a list holds reads the table.
    tree.remove("D" + QString::number(directionId));
    // IdBatchSize + 1 more machines make more machine keys than one list holds, so machines are
    // read from the whole table, while the plant and point lists still fit.
    for (int i = 0; i <= IdBatchSize; ++i)
        tree.add("R", "M" + QString::number(5000 + i), "M", 4);
    recording.clearLog();
    RefreshTreeAlarmIcons(recording, tree);
    EXPECT_EQ(recording.statementTexts(),
              QStringList({" SELECT PlantID, FlagAlarm FROM Plant WHERE PlantID" + list,
                           " SELECT MachineID, FlagAlarm FROM Machine",
                           " SELECT PointID, FlagAlarm FROM Point WHERE PointID" + list}));
    RefreshTreeAlarmIcons(*db, tree);
    EXPECT_EQ(images().mid(0, 4), QList<int>({1, 43, 44, 70}));
}

TEST_F(TreeAlarmIcons, AFailedReadLeavesItsKindAsItWas)
{
    RecordingConnection recording(ServerKind::MsAccess);
    // The machine read fails and the plant read returns level 3. So the plant shows 41, the
    // machine keeps its plain 4, and points and directions, which get no rows, keep theirs.
    recording.failWhen("FROM Machine", "lost");
    recording.onQuery("FROM Plant", ResultSet{{"PlantID", "FlagAlarm"},
                                               {{tree.keys().at(1).mid(1).toInt(), 3}}});
    RefreshTreeAlarmIcons(recording, tree);
    EXPECT_EQ(images(), QList<int>({1, 41, 4, 70, 6, 9, 3}));
}

TEST(NewNodeImages, ThePictureOfTheStoredLevelOrThePlainOne)
{
    struct Case {
        char letter;
        QVariant level;
        bool shown;
        int plain, image;
    };
    // A node not shown, a null level or a level that is no number keeps the plain picture, and the
    // string 1 counts as level 1. A direction at level 7 keeps its plain 6, while level 3 gives
    // 50.
    const Case cases[] = {
        {'I', 2, true, 3, 42},   {'I', 2, false, 3, 3},  {'M', QVariant(), true, 4, 4},
        {'S', "x", true, 5, 5},  {'D', 7, true, 6, 6},   {'D', 3, true, 6, 50},
        {'T', 0, true, 65, 65},  {'Z', 2, true, 70, 68}, {'H', "1", true, 53, 56},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NewNodeImage(QLatin1Char(c.letter), c.level, c.plain, c.shown), c.image)
            << c.letter << " " << c.level.toString().toStdString();
}
