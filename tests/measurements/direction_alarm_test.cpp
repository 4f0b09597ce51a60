// The alarm level of a direction from its newest measurements against its six limits, and its
// raise into the hierarchy above it.
#include "measurement_fixture.h"
#include "measurements/direction_alarm.h"
#include "platform/system/settings.h"

#include <optional>
#include <vector>

using modDatabase::UpdateDirectionAlarmStatus;

namespace {

// Six limits in the order setLimits takes them. A zero limit counts as unset: with every limit
// zero the level is 0, and a bearing-condition danger of 5 without its warning still gives 1 for a
// value of 1.
struct Limits {
    float w = 0, d = 0, wg = 0, dg = 0, envW = 0, envD = 0;
    // Passed as the last argument of setLimits; the "displacement limits in um" case sets 2 and
    // gets a warning from limits of 8 and 12 for a value of 1.
    int alarmUnit = 1;
};

struct Case {
    const char *name;
    Limits limits;
    std::vector<MeasurementRow> data;   // oldest first
    // When set, prepare adds one EnvelopeData row with this value; nullopt adds no envelope row.
    std::optional<float> envelope;      // TotalRMSA of the one envelope row
    // Expected result, the same in metric and imperial: 0 without limits, 1 below every limit, 2
    // at a warning, 3 at a danger, as the case names show.
    int level;
};

// A Data row `day` days after 45000, so a larger day is newer. A non-zero flagByte or a unitCode
// other than 2 makes the cases below pass the row over for the older one.
MeasurementRow at(int day, float velocity, float bc = 0, int flagByte = 0, int unitCode = 2)
{
    MeasurementRow row;
    row.measDate = 45000 + day;
    row.velocity = velocity;
    row.bc = bc;
    row.flagByte = flagByte;
    row.unitCode = unitCode;
    return row;
}

const Limits overall{2, 4, 0, 0, 0, 0};
// Warning below danger in each pair: overall 2 and 4, bearing condition 1 and 2, envelope 3 and 6.
const Limits all{2, 4, 1, 2, 3, 6};

// The highest level among the limits wins. "overall warning, envelope danger" has velocity 3, at
// least 2 and below 4, so a warning; its envelope 6 reaches 6, a danger; the result is 3. In "two
// newest of one date" the row stored last is the one read: {9, 1} gives 1 and {1, 9} gives 3.
const Case cases[] = {
    {"no limits, whatever the values", {}, {at(1, 50, 50)}, 50.0f, 0},
    {"limits without measurements", all, {}, std::nullopt, 1},
    {"below every limit", all, {at(1, 1, 0.5f)}, 1.0f, 1},
    {"overall at warning", overall, {at(1, 2)}, std::nullopt, 2},
    {"overall at danger", overall, {at(1, 4)}, std::nullopt, 3},
    {"overall warning, envelope danger", all, {at(1, 3)}, 6.0f, 3},
    {"overall danger, the rest low", all, {at(1, 5)}, 0.0f, 3},
    {"bearing condition warning", all, {at(1, 1, 1)}, std::nullopt, 2},
    {"bearing condition danger", all, {at(1, 1, 2.5f)}, std::nullopt, 3},
    {"only envelope limits, low", {0, 0, 0, 0, 3, 6}, {at(1, 99, 99)}, 1.0f, 1},
    {"only envelope limits, warning", {0, 0, 0, 0, 3, 6}, {at(1, 99, 99)}, 3.0f, 2},
    {"only envelope limits, danger", {0, 0, 0, 0, 3, 6}, {at(1, 99, 99)}, 6.5f, 3},
    {"an unset bearing-condition warning", {0, 0, 0, 5, 0, 0}, {at(1, 9, 1)}, std::nullopt, 1},
    {"newest incomplete: the older one counts", overall, {at(1, 1), at(2, 9, 0, 1)}, std::nullopt,
     1},
    {"newest in mV: the older one counts", overall, {at(1, 3), at(2, 9, 0, 0, 9)}, std::nullopt,
     2},
    {"newest complete row wins", overall, {at(1, 9), at(2, 1)}, std::nullopt, 1},
    {"two newest of one date: the one stored last", overall, {at(2, 9), at(2, 1)}, std::nullopt,
     1},
    {"two newest of one date, stored the other way", overall, {at(2, 1), at(2, 9)}, std::nullopt,
     3},
    {"displacement limits in um", {8, 12, 0, 0, 0, 0, 2}, {at(1, 1)}, std::nullopt, 2},
};

} // namespace

class DirectionAlarm : public MeasurementFixture {
protected:
    void prepare(const Case &c)
    {
        // Every case uses the same direction, so rows left by an earlier case would otherwise be
        // read as newer measurements.
        run("DELETE FROM Data");
        run("DELETE FROM EnvelopeData");
        const Limits &l = c.limits;
        setLimits(directionId, l.w, l.d, l.wg, l.dg, l.envW, l.envD, l.alarmUnit);
        for (const MeasurementRow &row : c.data)
            addData(directionId, row);
        if (c.envelope) {
            MeasurementRow env;
            env.measDate = 45000;
            env.envelope = *c.envelope;
            addEnvelope(directionId, env);
        }
    }

    // Table and key are formatted into the SQL text and only the id is bound, so callers pass
    // fixed names.
    int stored(const char *table, const char *key, int id)
    {
        return value(QString("SELECT FlagAlarm FROM %1 WHERE %2 = ?").arg(table, key), {id})
            .toInt();
    }
    // In the order direction, point, machine, plant, the same order as the expected lists.
    QList<int> hierarchyLevels()
    {
        return {stored("Direction", "DirectionID", directionId),
                stored("Point", "PointID", pointId), stored("Machine", "MachineID", machineId),
                stored("Plant", "PlantID", plantId)};
    }
};

TEST_F(DirectionAlarm, LevelsFromATableOfCasesInBothUnitSystems)
{
    for (const Case &c : cases) {
        prepare(c);
        // The third argument false only judges the level; the fourth chooses metric or imperial
        // explicitly.
        for (bool metric : {true, false})
            EXPECT_EQ(UpdateDirectionAlarmStatus(*db, directionId, false, metric), c.level)
                << c.name << (metric ? " (metric)" : " (imperial)");
    }
    // Judging alone writes nothing.
    EXPECT_EQ(hierarchyLevels(), QList<int>({0, 0, 0, 0}));
}

TEST_F(DirectionAlarm, TheUnitSettingChoosesTheDisplayUnits)
{
    // Stored limits of 50.8 and 101.6 mm/s are 2 and 4 inch/s; a value of 60 mm/s is 2.36 inch/s.
    setLimits(directionId, 50.8f, 101.6f, 0, 0, 0, 0);
    // 60 mm/s lies between 50.8 and 101.6 and 2.36 inch/s between 2 and 4, so both readings give a
    // warning.
    addData(directionId, at(1, 60));
    EXPECT_EQ(UpdateDirectionAlarmStatus(*db, directionId, false), 2);
    // From here the Unit setting reads "1"; the call without the fourth argument takes its units
    // from it.
    Settings::SaveSetting("Tavrel", "Settings", "Unit", "1");
    EXPECT_EQ(UpdateDirectionAlarmStatus(*db, directionId, false), 2);
    // An explicit metric argument gives the same level here whatever the setting says.
    EXPECT_EQ(UpdateDirectionAlarmStatus(*db, directionId, false, true), 2);
}

// Overall limits are divided by the mm per inch in imperial units whatever the alarm unit, so an
// acceleration of 3 g is below a stored limit of 50.8 in metric and at the warning (2 g) in
// imperial: the level shows how the setting's text was read.
TEST_F(DirectionAlarm, TheUnitSettingTextIsReadAsANumberOrTheDefault)
{
    setLimits(directionId, 50.8f, 101.6f, 0, 0, 0, 0, 3);
    MeasurementRow row = at(1, 1);
    row.envelope = 3;
    addData(directionId, row);
    // "1" and " 1" read as 1, imperial, so the limit of 50.8 becomes 2 and 3 g is a warning. "0",
    // "", "1abc" and "abc" read as metric, where 3 lies below 50.8. Leading space is accepted, but
    // trailing text is not.
    const struct { const char *stored; int level; } cases[] = {
        {"0", 1}, {"1", 2}, {" 1", 2}, {"", 1}, {"1abc", 1}, {"abc", 1}};
    for (const auto &c : cases) {
        Settings::SaveSetting("Tavrel", "Settings", "Unit", c.stored);
        EXPECT_EQ(UpdateDirectionAlarmStatus(*db, directionId, false), c.level) << '"' << c.stored << '"';
    }
}

TEST_F(DirectionAlarm, RaisingWritesOnlyWhereTheStoredLevelIsLower)
{
    setLimits(directionId, 2, 4, 0, 0, 0, 0);
    // No data yet, so the level is 1. The stored levels start at 0, so all four rows are raised to
    // 1.
    EXPECT_EQ(UpdateDirectionAlarmStatus(*db, directionId, true, true), 1);
    EXPECT_EQ(hierarchyLevels(), QList<int>({1, 1, 1, 1}));

    addData(directionId, at(1, 3));
    // The point is raised to 3 beforehand, so the new warning of 2 is lower there and must leave
    // it alone.
    run("UPDATE Point SET FlagAlarm = 3 WHERE PointID = ?", {pointId});
    EXPECT_EQ(UpdateDirectionAlarmStatus(*db, directionId, true, true), 2);
    EXPECT_EQ(hierarchyLevels(), QList<int>({2, 3, 2, 2}));

    // A lower level never lowers a stored one.
    run("DELETE FROM Data");
    // Without data the level falls back to 1, yet the stored 2s and the 3 stay.
    EXPECT_EQ(UpdateDirectionAlarmStatus(*db, directionId, true, true), 1);
    EXPECT_EQ(hierarchyLevels(), QList<int>({2, 3, 2, 2}));
}

TEST_F(DirectionAlarm, WithoutLimitsOrDirectionNothingIsWritten)
{
    addData(directionId, at(1, 99));
    EXPECT_EQ(UpdateDirectionAlarmStatus(*db, directionId, true, true), 0);
    // An id with no direction row also gives 0.
    EXPECT_EQ(UpdateDirectionAlarmStatus(*db, directionId + 50, true, true), 0);
    EXPECT_EQ(hierarchyLevels(), QList<int>({0, 0, 0, 0}));
}

TEST_F(DirectionAlarm, AFailingReadGivesLevelZero)
{
    setLimits(directionId, 2, 4, 0, 0, 0, 0);
    addData(directionId, at(1, 9));
    // The envelope read now fails, so even a danger value gives 0 and nothing is raised.
    run("DROP TABLE EnvelopeData");
    EXPECT_EQ(UpdateDirectionAlarmStatus(*db, directionId, true, true), 0);
    EXPECT_EQ(hierarchyLevels(), QList<int>({0, 0, 0, 0}));
}
