/*
 * Pins down the shared unit helpers: decoding four-byte singles, unit and detector names,
 * formatting against a full scale, rounding a scale maximum up a ladder of steps, converting
 * amplitudes between units and detectors, picking a stored overall total, and the per-user unit
 * and frequency settings. Formatting tests derive from EnglishLocaleTest so that '.' is the
 * decimal separator, while the German test swaps the locale through a LocaleGuard. The settings
 * tests write the "Tavrel"/"Settings" keys through Settings and read them back through ModShare,
 * so each row must write or delete its key before reading.
 */
#include "shared/units.h"
#include "platform/system/settings.h"
#include "support/locale_guard.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

TEST(BytesToSingle, ReadsLittleEndianSingles)
{
    // The last argument is the most significant byte; 63 and 191 differ only in the sign bit, so
    // they give 1 and -1.
    EXPECT_EQ(ModShare::BytesToSingle(0, 0, 128, 63), 1.0f);
    EXPECT_EQ(ModShare::BytesToSingle(0, 0, 128, 191), -1.0f);
    EXPECT_EQ(ModShare::BytesToSingle(0, 0, 32, 65), 10.0f);
    EXPECT_EQ(ModShare::BytesToSingle(0xcd, 0xcc, 0xcc, 0x3d), 0.1f);
    EXPECT_EQ(ModShare::BytesToSingle(0, 0, 0, 0), 0.0f);
    // An all-ones exponent with a zero mantissa is infinity, and setting the top mantissa bit (192
    // instead of 128) makes it NaN.
    EXPECT_TRUE(std::isinf(ModShare::BytesToSingle(0, 0, 128, 127)));
    EXPECT_TRUE(std::isnan(ModShare::BytesToSingle(0, 0, 192, 127)));
}

TEST(UnitNames, EveryUnitCodeAndNothingElse)
{
    // The array index is the unit code, so codes 0 to 9 each have a name.
    const char *names[] = {"mm/s2", "g", "mm/s", "m/s", "inch/s", "um", "mm", "mils", "thou", "mV"};
    for (int code = 0; code < 10; ++code)
        EXPECT_EQ(ModShare::GetUnitName(code), QString::fromLatin1(names[code])) << code;
    // Negative and out-of-range codes give an empty string.
    for (int code : {-1, 10, 255})
        EXPECT_EQ(ModShare::GetUnitName(code), QString()) << code;
}

TEST(DetectorNames, BothCodeSetsAndNothingElse)
{
    // Codes 0 to 2 and 50 to 52 name the same three detectors; every other code gives an empty
    // name.
    const struct { quint8 detector; const char *name; } cases[] = {
        {0, "RMS"}, {1, "Peak"}, {2, "P-P"}, {50, "RMS"}, {51, "Peak"}, {52, "P-P"},
        {3, ""}, {49, ""}, {53, ""}, {255, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(ModShare::GetDetectorName(c.detector), QString::fromLatin1(c.name))
            << int(c.detector);
}

struct FormatCase {
    float value;
    float fullScale;
    const char *amplitude;   // FormatAmplitude
    const char *shown;       // FormatValue
};

class ScaledFormats : public EnglishLocaleTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(ScaledFormats, PatternFollowsTheFullScale)
{
    const FormatCase c = GetParam();
    EXPECT_EQ(ModShare::FormatAmplitude(c.value, c.fullScale), QString::fromLatin1(c.amplitude))
        << c.value << " against " << c.fullScale;
    EXPECT_EQ(ModShare::FormatValue(c.value, c.fullScale), QString::fromLatin1(c.shown))
        << c.value << " against " << c.fullScale;
}

// A zero full scale gives "0" even for a NaN value, and a NaN on either side gives an empty
// string. The two formats can differ in the same row: 1234 against 2000 shows as "1.2 K" in
// FormatAmplitude but "1234.0" in FormatValue, and an infinite full scale lands in the same row as
// 2000.
INSTANTIATE_TEST_SUITE_P(Rows, ScaledFormats, testing::Values(
    FormatCase{5, 0, "0", "0"}, FormatCase{nan, 0, "0", "0"},
    FormatCase{0.005f, 0.01f, "0.0050", "0.0050000"}, FormatCase{-3, -5, "-3.0000", "-3.0000000"},
    FormatCase{0.015f, 0.02f, "0.015", "0.015000"}, FormatCase{0.025f, 0.05f, "0.0250", "0.025000"},
    // A full scale equal to a bound takes that row; the bounds are singles.
    FormatCase{0.05f, 0.1f, "0.050", "0.050000"}, FormatCase{0.05f, 0.1001f, "0.05", "0.0500"},
    FormatCase{0.125f, 0.5f, "0.125", "0.1250"}, FormatCase{0.75f, 1, "0.75", "0.7500"},
    FormatCase{1.25f, 2, "1.3", "1.250"}, FormatCase{1.25f, 5, "1.25", "1.250"},
    FormatCase{7.75f, 10, "7.8", "7.75"}, FormatCase{12.25f, 15, "12.25", "12.25"},
    FormatCase{12.25f, 20, "12", "12.25"}, FormatCase{33.25f, 50, "33.3", "33.25"},
    FormatCase{77.75f, 100, "78", "77.8"}, FormatCase{777.75f, 1000, "778", "777.8"},
    FormatCase{1234, 2000, "1.2 K", "1234.0"}, FormatCase{1234, inf, "1.2 K", "1234.0"},
    FormatCase{1, nan, "", ""}, FormatCase{nan, 1, "", ""}));

TEST(ScaledFormatsLocale, UseTheUsersDecimalSeparator)
{
    // The guard holds the German locale for the rest of this test, so the comma replaces the point
    // while the " K" suffix stays.
    LocaleGuard german{QLocale(QLocale::German, QLocale::Germany)};
    EXPECT_EQ(ModShare::FormatAmplitude(1234, 2000), QStringLiteral("1,2 K"));
    EXPECT_EQ(ModShare::FormatValue(1.25f, 5), QStringLiteral("1,250"));
}

struct ScaleCase {
    float maximum;
    float step;
    const char *caption;
};

class RoundScaleMax : public EnglishLocaleTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(RoundScaleMax, SmallestStepNotBelowTheMaximum)
{
    const ScaleCase c = GetParam();
    // The caption starts as "unchanged" so that a missing write to it would show.
    QString caption = QStringLiteral("unchanged");
    EXPECT_EQ(ModShare::RoundScaleMax(c.maximum, QStringLiteral("mm/s"), &caption), c.step)
        << c.maximum;
    EXPECT_EQ(caption, QString::fromLatin1(c.caption)) << c.maximum;
}

// The maximum is rounded up to the smallest step not below it, and a maximum equal to a step keeps
// it (1000 stays 1000). Zero and negative maxima give the bottom step 0.001. Above 1000 the
// caption shows thousands with one decimal: 1000.5 rounds up to 5000, captioned "5.0 K mm/s".
INSTANTIATE_TEST_SUITE_P(Ladder, RoundScaleMax, testing::Values(
    ScaleCase{0, 0.001f, "0.001 mm/s"}, ScaleCase{-3, 0.001f, "0.001 mm/s"},
    ScaleCase{0.001f, 0.001f, "0.001 mm/s"}, ScaleCase{0.0011f, 0.005f, "0.005 mm/s"},
    ScaleCase{0.03f, 0.05f, "0.05 mm/s"}, ScaleCase{0.1f, 0.1f, "0.1 mm/s"},
    ScaleCase{0.15f, 0.2f, "0.2 mm/s"}, ScaleCase{3.7f, 5, "5 mm/s"}, ScaleCase{12, 15, "15 mm/s"},
    ScaleCase{1000, 1000, "1000 mm/s"}, ScaleCase{1000.5f, 5000, "5.0 K mm/s"},
    ScaleCase{1200, 5000, "5.0 K mm/s"}, ScaleCase{60000, 100000, "100.0 K mm/s"},
    ScaleCase{1000000, 1000000, "1000.0 K mm/s"},
    ScaleCase{2000000, 10000000, "10000.0 K mm/s"}));

TEST(RoundScaleMaxCaption, NoLabelIsNoFailure)
{
    // A null caption pointer is accepted and the step is still returned.
    EXPECT_EQ(ModShare::RoundScaleMax(3.7f, QStringLiteral("g"), nullptr), 5.0f);
}

struct ConvertCase {
    float amplitude;
    float frequency;
    int unitCode;
    quint8 detector;
    float sensitivity;
    float expected;
};

class ConvertAmplitude : public testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertAmplitude, VelocityLineInTheDisplayUnit)
{
    const ConvertCase c = GetParam();
    // ConvertAmplitude takes the amplitude by reference, so a local copy lets the next check
    // confirm that a nonzero amplitude is left as it was.
    float amplitude = c.amplitude;
    EXPECT_FLOAT_EQ(ModShare::ConvertAmplitude(amplitude, c.frequency, c.unitCode, c.detector,
                                               c.sensitivity),
                    c.expected)
        << c.unitCode << " detector " << int(c.detector);
    EXPECT_EQ(amplitude, c.amplitude);
}

constexpr float root2 = 1.4142135f;

// The input is an RMS velocity in mm/s. For code 2, RMS keeps it (3 gives 3), detectors 1 and 51
// multiply by root2, and 52 by 2·root2. Code 4 divides by 25.4, and code 5 at 100 Hz gives
// 1000/(2π·100) ≈ 1.5915. Codes 7 and 8 give the same P-P value, and code 9 multiplies by the
// sensitivity (2 × 10 = 20).
INSTANTIATE_TEST_SUITE_P(Units, ConvertAmplitude, testing::Values(
    ConvertCase{1, 50, 2, 51, 0, root2}, ConvertCase{1, 50, 2, 1, 0, root2},
    ConvertCase{3, 100, 2, 0, 0, 3}, ConvertCase{1, 100, 2, 52, 0, 2 * root2},
    ConvertCase{1, 100, 1, 0, 0, 0.06404877988950052f},
    ConvertCase{1, 100, 4, 0, 0, 0.03937007874015748f},
    ConvertCase{1, 100, 5, 50, 0, 1.5915494309239144f},
    ConvertCase{1, 100, 7, 2, 0, 0.17722762129132139f},
    ConvertCase{1, 100, 8, 2, 0, 0.17722762129132139f},
    ConvertCase{2, 100, 9, 0, 10, 20},
    // Units a spectrum is never shown in, unknown codes and unknown detectors give 0.
    ConvertCase{1, 100, 0, 0, 0, 0}, ConvertCase{1, 100, 3, 0, 0, 0},
    ConvertCase{1, 100, 6, 0, 0, 0}, ConvertCase{1, 100, 10, 0, 0, 0},
    ConvertCase{1, 100, -1, 0, 0, 0}, ConvertCase{1, 100, 2, 3, 0, 0},
    // A zero frequency gives 0 and leaves the amplitude alone.
    ConvertCase{3, 0, 2, 0, 0, 0}, ConvertCase{0, 0, 2, 0, 0, 0}));

TEST(ConvertAmplitudeZero, ZeroAmplitudeBecomesTinyInTheCallersVariable)
{
    float amplitude = 0;
    // A zero amplitude is replaced by 1e-18 both in the return value and in the caller's variable.
    EXPECT_EQ(ModShare::ConvertAmplitude(amplitude, 100, 2, 0, 0), 1e-18f);
    EXPECT_EQ(amplitude, 1e-18f);
}

// The first six fields are inputs to SelectOverallValue; the rest are the expected value, unit
// code, unit name, detector name and the detector left in the caller's variable.
struct OverallCase {
    bool metric;
    int alarmUnit;
    quint8 detector;
    int unitCodeIn;
    float sensitivity;
    const char *unitText;
    float value;
    int unitCode;
    const char *unitName;
    const char *detectorName;
    quint8 detectorOut;
};

class SelectOverallValue : public testing::TestWithParam<OverallCase> {};

TEST_P(SelectOverallValue, PicksAndConvertsTheStoredTotal)
{
    const OverallCase c = GetParam();
    quint8 detector = c.detector;
    // The outputs start as -99 and "old" so that rows where nothing is selected can show that they
    // stay untouched.
    float value = -99;
    int unitCode = c.unitCodeIn;
    QString unitName = QStringLiteral("old");
    QString detectorName = QStringLiteral("old");
    // Displacement in mm, velocity in mm/s, acceleration in g.
    ModShare::SelectOverallValue(c.metric, c.alarmUnit, detector, 0.01f, 2.0f, 0.5f, 0.02f, 3.0f,
                                 0.7f, value, unitCode, unitName, detectorName, c.sensitivity,
                                 QString::fromLatin1(c.unitText));
    const std::string at = "alarm unit " + std::to_string(c.alarmUnit) + " detector "
        + std::to_string(c.detector);
    EXPECT_FLOAT_EQ(value, c.value) << at;
    EXPECT_EQ(unitCode, c.unitCode) << at;
    EXPECT_EQ(unitName, QString::fromLatin1(c.unitName)) << at;
    EXPECT_EQ(detectorName, QString::fromLatin1(c.detectorName)) << at;
    EXPECT_EQ(detector, c.detectorOut) << at;
}

INSTANTIATE_TEST_SUITE_P(Totals, SelectOverallValue, testing::Values(
    OverallCase{true, 1, 0, 0, 0, "", 2, 2, "mm/s", "RMS", 0},
    OverallCase{true, 0, 51, 0, 0, "", 3, 2, "mm/s", "Peak", 1},
    OverallCase{false, 1, 2, 0, 0, "", 0.2362204724409449f, 4, "inch/s", "P-P", 2},
    OverallCase{true, 2, 50, 0, 0, "", 10, 5, "um", "RMS", 0},
    OverallCase{false, 2, 52, 0, 0, "", 1.5748031496062993f, 7, "mils", "P-P", 2},
    OverallCase{true, 3, 1, 0, 0, "", 0.7f, 1, "g", "Peak", 1},
    // Other alarm units keep the caller's unit code (0 beforehand gives mm/s2).
    OverallCase{true, 5, 2, 0, 0, "", 13734, 0, "mm/s2", "P-P", 2},
    OverallCase{true, 5, 0, 3, 0, "", 0.002f, 3, "m/s", "RMS", 0},
    OverallCase{true, 5, 1, 6, 0, "", 0.02f, 6, "mm", "Peak", 1},
    OverallCase{true, 5, 0, 8, 0, "", 0.3937007874015748f, 8, "thou", "RMS", 0},
    // mV: the displacement totals times the sensitivity (1 when it is 0), named by the unit text.
    OverallCase{true, 9, 0, 0, 0, "mm/s", 0.01f, 9, "mV", "RMS", 0},
    OverallCase{false, 9, 52, 0, 100, "bar", 4, 9, "bar", "P-P", 2},
    OverallCase{true, 9, 0, 0, 0, "", 0.01f, 9, "", "RMS", 0},
    // No formula: the caller's value stays.
    OverallCase{true, 1, 7, 0, 0, "", -99, 2, "mm/s", "", 7},
    OverallCase{true, 1, 53, 0, 0, "", -99, 2, "mm/s", "", 53},
    OverallCase{true, 5, 0, 12, 0, "", -99, 12, "", "RMS", 0}));

// The per-user unit setting as every window and report reads it: 0 is metric, any other number
// imperial, and a text that is not a number (or no setting at all) the default, metric.
TEST(MetricUnits, OneRuleForTheStoredText)
{
    // " 1" and "1e0" count as numbers, but "1abc", "nan" and "inf" do not and fall back to metric;
    // a null row deletes the key to test the missing case.
    const struct { const char *stored; bool metric; } cases[] = {
        {"0", true},     {"1", false},   {"", true},       {"1abc", true},  {" 1", false},
        {nullptr, true}, {" 0 ", true},  {"2", false},     {"-1", false},   {"imperial", true},
        {"0.0", true},   {"1e0", false}, {"nan", true},    {"inf", true},
        // A fraction is a number other than 0 (the alarm window used to round it to 0).
        {"0.4", false},
    };
    for (const auto &c : cases) {
        if (c.stored)
            Settings::SaveSetting("Tavrel", "Settings", "Unit", QString::fromLatin1(c.stored));
        else
            Settings::DeleteSetting("Tavrel", "Settings", "Unit");
        const std::string label = c.stored ? '"' + std::string(c.stored) + '"' : "missing";
        EXPECT_EQ(ModShare::MetricUnits(), c.metric) << label;
        if (c.stored) {
            // MetricUnitsFrom applies the same rule directly to the given text, without reading
            // the stored setting.
            EXPECT_EQ(ModShare::MetricUnitsFrom(QString::fromLatin1(c.stored)), c.metric) << label;
        }
    }
}

// The per-user frequency unit as the trend window, its lines table, the route settings and the
// options dialog read it: 0 is Hz, any other number RPM, and a text that is not a number (or no
// setting at all) the default, Hz. The table used to show RPM for "yes" and the trend window Hz
// for " 1 ", while the options dialog read both the other way.
TEST(FrequencyInRpm, OneRuleForTheStoredText)
{
    // The same parse as for the metric units, but the default and "0" mean Hz, and any other
    // number means RPM.
    const struct { const char *stored; bool rpm; } cases[] = {
        {"0", false},     {"1", true},     {"", false},     {"1abc", false}, {" 1 ", true},
        {nullptr, false}, {" 0 ", false},  {"2", true},     {"-1", true},    {"yes", false},
        {"0.0", false},   {"1e0", true},   {"nan", false},  {"inf", false},  {"0.4", true},
    };
    for (const auto &c : cases) {
        if (c.stored)
            Settings::SaveSetting("Tavrel", "Settings", "CPM", QString::fromLatin1(c.stored));
        else
            Settings::DeleteSetting("Tavrel", "Settings", "CPM");
        const std::string label = c.stored ? '"' + std::string(c.stored) + '"' : "missing";
        EXPECT_EQ(ModShare::FrequencyInRpm(), c.rpm) << label;
        if (c.stored) {
            EXPECT_EQ(ModShare::FrequencyInRpmFrom(QString::fromLatin1(c.stored)), c.rpm) << label;
        }
    }
}

// Both unit settings are written as "0" for the default and "1" for the other unit, and read
// back as written.
TEST(UnitSettings, WritersStoreWhatTheReadersReadBack)
{
    const auto stored = [](const char *key) {
        // The "(missing)" default separates an absent key from an empty stored value.
        return Settings::GetSetting("Tavrel", "Settings", QString::fromLatin1(key), "(missing)");
    };
    // Each write is followed by a read, so the assertions depend on the order of the calls within
    // this test.
    ModShare::SaveMetricUnits(false);
    EXPECT_EQ(stored("Unit"), "1");
    EXPECT_FALSE(ModShare::MetricUnits());
    ModShare::SaveMetricUnits(true);
    EXPECT_EQ(stored("Unit"), "0");
    EXPECT_TRUE(ModShare::MetricUnits());

    ModShare::SaveFrequencyInRpm(true);
    EXPECT_EQ(stored("CPM"), "1");
    EXPECT_TRUE(ModShare::FrequencyInRpm());
    ModShare::SaveFrequencyInRpm(false);
    EXPECT_EQ(stored("CPM"), "0");
    EXPECT_FALSE(ModShare::FrequencyInRpm());
}

// An RMS velocity in mm/s shown in an alarm unit and detector. Detector codes 1 and 2 (as a
// direction's AlarmAverage may hold them) are peak and peak-to-peak like 51 and 52.
TEST(ConvertForDisplay, VelocityInTheAlarmUnitAndDetector)
{
    // Worked rows: 1 mm/s at 159.155 Hz is 1000/(2π·159.155) ≈ 1 um in displacement for both
    // metric and imperial, and a zero frequency gives 0 there. Alarm units 4, 9 and -1 give 0.
    // Unknown detectors (77, 3) and RMS leave the value as it is.
    const float f = 50;
    const struct {
        float value, frequency;
        int alarmUnit, detector;
        bool metric;
        float expected;
    } cases[] = {
        {1.0f, f, 1, 52, true, 2.828427f},
        {25.4f, f, 0, 0, false, 1.0f},
        {25.4f, f, 1, 50, false, 1.0f},
        {1.0f, 159.155f, 2, 0, true, 1.0f},
        {25.4f, 159.155f, 2, 0, false, 1.0f},
        {10, 100, 2, 0, true, 10 * 159.155f / 100},
        {1.0f, 0, 2, 0, true, 0},
        {1.0f, 0, 2, 52, false, 0},
        {1.0f, 1560.71f, 3, 51, false, 1.41421356f},
        {10, 100, 3, 0, true, 10 * 100 / 1560.71f},
        {7.0f, f, 9, 0, true, 0},
        {7.0f, f, 4, 51, true, 0},
        {7.0f, f, -1, 0, false, 0},
        {2.0f, f, 1, 77, true, 2.0f},
        {2.0f, f, 1, 3, true, 2.0f},
        {2.0f, f, 1, 0, true, 2.0f},
        {10, f, 0, 1, true, 14.1421356f},
        {10, f, 1, 2, true, 28.2842712f},
        {10, f, 1, 1, false, 14.1421356f / 25.4f},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(ModShare::ConvertForDisplay(c.value, c.frequency, c.alarmUnit, c.detector,
                                                c.metric),
                    c.expected, 1e-5)
            << c.alarmUnit << " " << c.detector << " " << c.metric;
}

TEST(ConvertForDisplay, ReadsTheUnitSettingAtEveryCall)
{
    Settings::SaveSetting("Tavrel", "Settings", "Unit", "1");
    // Without the metric argument, the "Unit" setting is read on each call: "1" is imperial, so
    // 25.4 becomes 1.
    EXPECT_FLOAT_EQ(ModShare::ConvertForDisplay(25.4f, 50, 1, 0), 1.0f);
    Settings::SaveSetting("Tavrel", "Settings", "Unit", "1abc");
    // "1abc" is not a number, so the default metric is used and 25.4 comes back unchanged.
    EXPECT_FLOAT_EQ(ModShare::ConvertForDisplay(25.4f, 50, 1, 0), 25.4f);
}

TEST(DisplayUnitCode, EveryAlarmUnitInBothSystems)
{
    // Alarm units 0 and 1 map to velocity codes, 2 to displacement, and 3 and 9 keep the same code
    // in both systems; other alarm units give 0.
    const struct { int alarmUnit; int metric, imperial; } cases[] = {
        {0, 2, 4}, {1, 2, 4}, {2, 5, 7}, {3, 1, 1}, {9, 9, 9}, {4, 0, 0}, {-1, 0, 0}, {8, 0, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(ModShare::DisplayUnitCode(c.alarmUnit, true), c.metric) << c.alarmUnit;
        EXPECT_EQ(ModShare::DisplayUnitCode(c.alarmUnit, false), c.imperial) << c.alarmUnit;
    }
}

} // namespace
