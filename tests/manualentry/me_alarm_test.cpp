/*
 * Tests the alarm logic of manual-entry points. MEAlarmCode sorts a value against four limits, and
 * ConversionOf, ToShown and ToStored handle the Fahrenheit and RPM display units. The database
 * tests go through ManualEntryFixture: they seed point settings and MEData rows, then check what
 * LoadMETrend, GetMEPointSettings and EvaluateMEAlarm return, along with the FlagAlarm columns of
 * Point, Machine and Plant. The last test installs the manual-entry judge for UpdateAllAlarmStatus
 * and removes it again at its end.
 */
#include "manual_entry_fixture.h"
#include "manualentry/me_alarm.h"
#include "measurements/alarm_update.h"
#include "platform/system/profile_file.h"
#include "shared/ini_settings.h"
#include "shared/globals.h"

#include <cmath>

namespace {

using modManualEntry::MEAlarmCode;
using modManualEntry::MELimits;

// Limits in the order danger high, warning high, warning low, danger low.
struct CodeCase {
    MELimits limits;
    float value;
    int code;
};

// A limit of 0 counts as unset, and with no limit set the code is 0. With highOnly, 80 is still 1
// and 80.5 is 2, while 100, at the danger limit, is 3. On the low side, 20 gives 1, 15 gives 2 and
// 10 gives 3. A single set limit is enough for a nonzero code, as dangerHigh at -1e6 shows.
TEST(ManualAlarmCode, FollowsTheFourLimits)
{
    const MELimits highOnly{100, 80, 0, 0};
    const MELimits all{100, 80, 20, 10};
    const MELimits dangerHigh{90, 0, 0, 0};
    const MELimits none{};
    const CodeCase cases[] = {
        {none, 1e6f, 0},        {none, -5, 0},
        {highOnly, 80, 1},      {highOnly, 80.5f, 2}, {highOnly, 100, 3},
        {highOnly, -50, 1},
        {all, 20, 1},           {all, 15, 2},         {all, 10, 3},       {all, 9, 3},
        {all, 50, 1},           {all, 99.9f, 2},
        {dangerHigh, 89.9f, 1}, {dangerHigh, 90, 3},  {dangerHigh, -1e6f, 1},
    };
    for (const CodeCase &c : cases)
        EXPECT_EQ(MEAlarmCode(c.value, c.limits), c.code)
            << "value " << c.value << " limits " << c.limits.DangerHI << '/' << c.limits.AlertHI
            << '/' << c.limits.AlertLO << '/' << c.limits.DangerLO;
}

TEST(ManualDisplayUnits, FahrenheitAndRpmConvertOnlyForTheirKindAndExactUnit)
{
    using namespace modManualEntry;
    struct Case {
        QString kind, unit;
        double stored, shown;
    };
    // Fahrenheit is stored × 9/5 + 32, so 37 is shown as 98.6. RPM is stored × 60, so 25 is shown
    // as 1500. The lowercase "rpm" unit and the manual-entry kind do not convert.
    const Case cases[] = {
        {KindTemperature, UnitFahrenheit, 37, 98.6},
        {KindTemperature, UnitFahrenheit, 100, 212},
        {KindTemperature, UnitFahrenheit, -40, -40},
        {KindTemperature, UnitCelsius, 37, 37},
        {KindSpeed, UnitRPM, 25, 1500},
        {KindSpeed, QStringLiteral("rpm"), 25, 25},
        {KindSpeed, UnitHz, 25, 25},
        {KindManualEntry, UnitFahrenheit, 10, 10},
        {KindManualEntry, UnitRPM, 10, 10},
    };
    for (const Case &c : cases) {
        const DisplayConversion conversion = ConversionOf(c.kind, c.unit);
        EXPECT_NEAR(ToShown(c.stored, conversion), c.shown, 1e-9) << c.kind.toStdString() << ' ' << c.unit.toStdString();
        // Every conversion has to round-trip back to the stored value.
        EXPECT_NEAR(ToStored(c.shown, conversion), c.stored, 1e-9);
        // An unset limit stays unset in every unit.
        EXPECT_EQ(LimitToShown(0, conversion), 0);
    }
}

using ManualTrend = ManualEntryFixture;

TEST_F(ManualTrend, AFahrenheitPointShowsValuesLimitsAndRangeConvertedButUnsetLimitsAsZero)
{
    // The stored danger high of 100 becomes 212. The other limits are 0, which means unset, and
    // they must come back as 0 rather than as 32.
    setSettings(temperaturePoint, modManualEntry::UnitFahrenheit, 100, 0, 0, 0, 150, 0);
    addValue(temperaturePoint, 45000, 50);
    addValue(temperaturePoint, 45001, 100);
    const auto trend = modManualEntry::LoadMETrend(*db, temperaturePoint);
    ASSERT_TRUE(trend);
    ASSERT_EQ(trend->values.size(), 2);
    EXPECT_FLOAT_EQ(trend->values[0].Value, 212);   // newest first
    EXPECT_FLOAT_EQ(trend->values[1].Value, 122);
    // The value 100 reaches the danger limit of 100 and gets code 3. The value 50 gets code 1.
    EXPECT_EQ(trend->codes, (QVector<quint8>{3, 1}));
    EXPECT_FLOAT_EQ(trend->limits.DangerHI, 212);
    EXPECT_EQ(trend->limits.AlertHI, 0);
    EXPECT_EQ(trend->limits.AlertLO, 0);
    EXPECT_EQ(trend->limits.DangerLO, 0);
    EXPECT_FLOAT_EQ(trend->RangeLO, 32);
    EXPECT_FLOAT_EQ(trend->RangeHI, 302);
}

TEST_F(ManualTrend, TheBufferKeepsTheNewestAndATransferDateSelectsItsValues)
{
    // The first ten values carry transfer date 1000 and the other twenty carry 2000.
    for (int i = 0; i < 30; ++i)
        addValue(manualPoint, 45000 + i, float(i), i < 10 ? 1000 : 2000);
    const auto trend = modManualEntry::LoadMETrend(*db, manualPoint);
    ASSERT_TRUE(trend);
    // Without a transfer date only the newest 24 are kept, which are values 29 down to 6.
    ASSERT_EQ(trend->values.size(), 24);
    EXPECT_EQ(trend->values.front().Value, 29);
    EXPECT_EQ(trend->values.back().Value, 6);

    const auto transfer = modManualEntry::LoadMETrend(*db, manualPoint, 1000);
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->values.size(), 10);

    // The buffer size is read from the program ini file. A non-numeric entry gives 0, and "2.5" is
    // cut down to 2.
    EXPECT_TRUE(ProfileFile::writeString(modGeneral::ProgramIniFilePath(), QStringLiteral("Trends"),
                             QStringLiteral("Buffer"), QStringLiteral("abc")));
    EXPECT_EQ(modManualEntry::TrendBufferSize(), 0);
    EXPECT_TRUE(ProfileFile::writeString(modGeneral::ProgramIniFilePath(), QStringLiteral("Trends"),
                             QStringLiteral("Buffer"), QStringLiteral("2.5")));
    EXPECT_EQ(modManualEntry::TrendBufferSize(), 2);
}

// Values whose point settings cannot be read are no trend without limits: the trend is not
// read, and neither is the alarm level of its newest value.
TEST_F(ManualTrend, ValuesWhoseSettingsCannotBeReadAreNoTrend)
{
    addValue(manualPoint, 45000, 50, 1000);
    ASSERT_TRUE(modManualEntry::LoadMETrend(*db, manualPoint));
    // Renaming Z1 keeps the values but makes the point's settings unreadable.
    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE Point RENAME COLUMN Z1 TO Z1Gone")));
    EXPECT_FALSE(modManualEntry::LoadMETrend(*db, manualPoint));
    EXPECT_FALSE(modManualEntry::EvaluateMEAlarm(*db, manualPoint, false, nullptr));
}

TEST_F(ManualTrend, SettingsOfAMissingPointAreTheDefaults)
{
    modManualEntry::ManualEntryPointSettings settings;
    // This is set beforehand to show that a failed read still resets the struct to its defaults.
    settings.AHiD = 5;
    EXPECT_FALSE(modManualEntry::GetMEPointSettings(*db, 9999, settings));
    EXPECT_EQ(settings.UnitStr, modManualEntry::UnitCelsius);
    EXPECT_EQ(settings.RangeHI, 100);
    EXPECT_EQ(settings.AHiD, 0);
    EXPECT_EQ(settings.FlagKey, QStringLiteral("1"));
    EXPECT_FLOAT_EQ(settings.Z1, 0.98f);
}

TEST_F(ManualTrend, EmissivityOutsideItsRangeReadsAsTheDefault)
{
    // Only emissivities from 0.8 to 1.0 are kept. Anything outside that range, 0 included, reads
    // as 0.98.
    const std::pair<double, float> cases[] = {{0.8, 0.8f}, {1.0, 1.0f}, {0.79, 0.98f},
                                              {1.01, 0.98f}, {0, 0.98f}, {0.9, 0.9f}};
    for (const auto &[stored, read] : cases) {
        run("UPDATE Point SET Z1=? WHERE PointID=?", {stored, temperaturePoint});
        modManualEntry::ManualEntryPointSettings settings;
        ASSERT_TRUE(modManualEntry::GetMEPointSettings(*db, temperaturePoint, settings));
        EXPECT_FLOAT_EQ(settings.Z1, read) << stored;
    }
}

TEST_F(ManualTrend, TheLevelFollowsTheNewestValueAndOnlyRaises)
{
    setSettings(manualPoint, QStringLiteral("bar"), 100, 80, 0, 0);
    addValue(manualPoint, 45000, 150);   // older, danger
    addValue(manualPoint, 45001, 85);    // newest, warning
    run("UPDATE Point SET FlagAlarm=1 WHERE PointID=?", {manualPoint});
    run("UPDATE Machine SET FlagAlarm=3");
    run("UPDATE Plant SET FlagAlarm=0");
    double newest = 0;
    // The newest value, 85, lies between the warning and danger limits, so the level is 2 even
    // though the older 150 is danger. Called with true, this also raises the stored flags: the
    // point goes from 1 to 2 and the plant from 0 to 2, while the machine keeps its higher 3.
    EXPECT_EQ(modManualEntry::EvaluateMEAlarm(*db, manualPoint, true, &newest), 2);
    EXPECT_EQ(newest, 45001);
    EXPECT_EQ(flagOf("Point", "PointID", manualPoint), 2);
    EXPECT_EQ(flagOf("Machine", "MachineID", machineId), 3);
    EXPECT_EQ(flagOf("Plant", "PlantID", plantId), 2);

    // A point without values yields 0 and sets the newest date to 0.
    EXPECT_EQ(modManualEntry::EvaluateMEAlarm(*db, speedPoint, true, &newest), 0);
    EXPECT_EQ(newest, 0);
}

TEST_F(ManualTrend, TheWholeDatabaseUpdateRaisesAManualPoint)
{
    modManualEntry::InstallAlarmJudge();
    setSettings(temperaturePoint, modManualEntry::UnitCelsius, 90, 70, 0, 0);
    addValue(temperaturePoint, 45000, 95);
    setSettings(speedPoint, modManualEntry::UnitRPM, 50, 40, 0, 0);
    addValue(speedPoint, 45000, 45);
    run("UPDATE Point SET FlagAlarm=3 WHERE PointID=?", {manualPoint});   // cleared by the update

    // 95 is at or above the danger limit of 90, so the temperature point gets 3. 45 lies between
    // 40 and 50, so the speed point gets 2. The manual point has no values and falls to 0, and the
    // machine and plant take the highest level, 3.
    EXPECT_TRUE(modDatabase::UpdateAllAlarmStatus(*db));
    EXPECT_EQ(flagOf("Point", "PointID", temperaturePoint), 3);
    EXPECT_EQ(flagOf("Point", "PointID", speedPoint), 2);
    EXPECT_EQ(flagOf("Point", "PointID", manualPoint), 0);
    EXPECT_EQ(flagOf("Machine", "MachineID", machineId), 3);
    EXPECT_EQ(flagOf("Plant", "PlantID", plantId), 3);
    // Removing the judge keeps it from reaching later tests.
    modDatabase::SetManualEntryAlarmJudge({});
}

} // namespace
