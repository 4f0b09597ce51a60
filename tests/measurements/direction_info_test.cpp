/*
 * Tests for the direction lookups on a hierarchy of one plant, machine, point and direction made
 * in SetUp. The path joins the four names with backslashes, and the info record carries names, ids
 * and the point speed. The speed is derived from the point's coefficient and reference and the
 * machine's two speed columns. An unknown id gives nothing and an empty error, while a failed read
 * gives nothing and an error text.
 */
#include "measurements/direction_info.h"

#include "hierarchy/hierarchy_database.h"

using namespace modDatabase;

namespace {

class DirectionLookup : public HierarchyDatabase {
protected:
    void SetUp() override
    {
        HierarchyDatabase::SetUp();
        plantId = plant("P1");
        machineId = machine(plantId, "M1");
        pointId = point(machineId, "1A");
        directionId = direction(pointId, "H");
    }
    // No WHERE clause, so every Point and Machine row changes; the fixture holds one of each.
    void setSpeed(const QVariant &coef, const QVariant &ref, const QVariant &rpm,
                  const QVariant &rpms)
    {
        ASSERT_TRUE(db->exec("UPDATE Point SET PointSpeedCoef = ?, PointSpeedRef = ?", {coef, ref}));
        ASSERT_TRUE(db->exec("UPDATE Machine SET ValueRPM = ?, ValueRPMs = ?", {rpm, rpms}));
    }
    std::int32_t plantId = 0, machineId = 0, pointId = 0, directionId = 0;
};

} // namespace

TEST_F(DirectionLookup, PathJoinsTheFourNamesWithNothingBetween)
{
    EXPECT_EQ(GetDirectionPath(*db, directionId), "P1\\M1\\1A\\H");
    // An id without a row gives an empty path.
    EXPECT_EQ(GetDirectionPath(*db, directionId + 1), "");
}

TEST_F(DirectionLookup, InformationGivesNamesAndIds)
{
    const auto info = GetDirectionInfo(*db, directionId);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->plantName, "P1");
    EXPECT_EQ(info->machineName, "M1");
    EXPECT_EQ(info->pointName, "1A");
    EXPECT_EQ(info->directionName, "H");
    EXPECT_EQ(info->plantId, plantId);
    EXPECT_EQ(info->machineId, machineId);
    EXPECT_EQ(info->pointId, pointId);

    // Preset so the test shows that a missing row clears the error rather than leaving it as it
    // was.
    QString error = "stale";
    EXPECT_FALSE(GetDirectionInfo(*db, directionId + 1, &error));
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(DirectionLookup, SpeedOfThePointByItsReference)
{
    struct Case {
        QVariant coef, ref, rpm, rpms;
        float speed;
    };
    // Reference 0 gives coefficient times ValueRPM: 2 × 50 = 100. Another reference multiplies by
    // ValueRPMs too: 1 × 50 × 2 = 100, and 0.5 × 1480 × 2 = 1480. An empty reference acts as 0: 1
    // × 50 = 50. An empty coefficient gives 0.
    const Case cases[] = {
        {2.0, 0, 50.0, 3.0, 100.0f},      // own speed: coefficient times ValueRPM
        {1.0, 1, 50.0, 2.0, 100.0f},      // other reference: times ValueRPMs as well
        {0.5, 2, 1480.0, 2.0, 1480.0f},
        {1.0, 1, 50.0, QVariant(), 0.0f}, // an empty column counts as 0
        {QVariant(), 0, 50.0, 1.0, 0.0f},
        {1.0, QVariant(), 50.0, 2.0, 50.0f},
    };
    for (const Case &c : cases) {
        setSpeed(c.coef, c.ref, c.rpm, c.rpms);
        const auto info = GetDirectionInfo(*db, directionId);
        ASSERT_TRUE(info);
        EXPECT_FLOAT_EQ(info->speed, c.speed) << c.coef.toString().toStdString() << " "
                                              << c.ref.toString().toStdString();
    }
}

TEST_F(DirectionLookup, AFailedReadIsToldAndGivesNothing)
{
    // Dropping the table makes the next read fail instead of finding no row.
    ASSERT_TRUE(db->execDirect("DROP TABLE Direction"));
    QString error;
    EXPECT_FALSE(GetDirectionInfo(*db, directionId, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(GetDirectionPath(*db, directionId), "");
}
