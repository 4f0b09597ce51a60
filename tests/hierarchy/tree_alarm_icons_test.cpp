#include "hierarchy/tree_node_key.h"
#include "hierarchy_database.h"
#include "measurements/tree_alarm_icons.h"
#include "platform/keyed_tree.h"
#include "platform/settings.h"
#include "support/recording_connection.h"

using namespace modDatabase;

namespace {

class TreeAlarmIcons : public HierarchyDatabase {
protected:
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
    const QPair<int, int> levels[] = {{0, 70}, {1, 70}, {2, 68}, {3, 69}, {7, 69}};
    for (const auto &[level, image] : levels) {
        setSpeedLevel(level);
        RefreshTreeAlarmIcons(*db, tree);
        EXPECT_EQ(tree.node("Z" + QString::number(speedPoint)).image(), image) << level;
    }
}

TEST_F(TreeAlarmIcons, SwitchedOffItSendsNothing)
{
    for (const char *enable : {"0", "2", "yes"}) {
        Settings::SaveSetting("Tavrel", "AlarmStatus", "Enable", enable);
        RecordingConnection recording(ServerKind::MsAccess);
        RefreshTreeAlarmIcons(recording, tree);
        EXPECT_TRUE(recording.statementTexts().isEmpty()) << enable;
    }
    RefreshTreeAlarmIcons(*db, tree);
    EXPECT_EQ(images(), QList<int>({1, 3, 4, 70, 6, 9, 3}));
}

TEST_F(TreeAlarmIcons, OneStatementANodeByItsLetter)
{
    RecordingConnection recording(ServerKind::MsAccess);
    RefreshTreeAlarmIcons(recording, tree);
    EXPECT_EQ(recording.statementTexts(),
              QStringList({" SELECT FlagAlarm FROM Plant WHERE PlantID=" + tree.keys().at(1).mid(1),
                           " SELECT FlagAlarm FROM Machine WHERE MachineID=" + tree.keys().at(2).mid(1),
                           " SELECT FlagAlarm FROM Point WHERE PointID=" + QString::number(speedPoint),
                           " SELECT FlagAlarm FROM Direction WHERE DirectionID=" + QString::number(directionId),
                           " SELECT FlagAlarm FROM Plant WHERE PlantID=999"}));
}
