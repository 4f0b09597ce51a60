// What the settings window of a manual-entry point shows and which columns a store writes.
#include "manualentry/me_setting_fields.h"
#include "manualentry/manual_entry_fixture.h"
#include "support/locale_guard.h"

#include <gtest/gtest.h>

using namespace modManualEntry;
namespace Fields = MESettingFields;

namespace {

// Celsius temperature settings. AHiW has a third decimal that the two-decimal boxes round to
// 30.13.
ManualEntryPointSettings temperatureAt37()
{
    ManualEntryPointSettings s;
    s.FlagKey = KindTemperature;
    s.UnitStr = UnitCelsius;
    s.AHiD = 37;
    s.AHiW = 30.125f;   // more precision than the boxes show
    s.ALoW = 0;
    s.ALoD = 0;
    s.RangeHI = 100;
    s.RangeLO = 0;
    s.Z1 = 0.95f;
    return s;
}

TEST(MESettingFields, ShownValuesConvertButAnUnsetLimitStaysZero)
{
    const LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    const ManualEntryPointSettings s = temperatureAt37();
    const Fields::BoxTexts celsius = Fields::shownTexts(s, KindTemperature, UnitCelsius);
    EXPECT_EQ(celsius[Fields::DangerHigh], QStringLiteral("37.00"));
    EXPECT_EQ(celsius[Fields::WarningHigh], QStringLiteral("30.13"));
    const Fields::BoxTexts fahrenheit = Fields::shownTexts(s, KindTemperature, UnitFahrenheit);
    // 37 °C is shown as 98.60 in Fahrenheit.
    EXPECT_EQ(fahrenheit[Fields::DangerHigh], QStringLiteral("98.60"));
    // Not set, in every unit; the range is a value and converts.
    EXPECT_EQ(fahrenheit[Fields::WarningLow], QStringLiteral("0.00"));
    // The range low of 0 is a value, not an unset limit, so it converts to 32.
    EXPECT_EQ(fahrenheit[Fields::RangeLow], QStringLiteral("32.00"));
    ManualEntryPointSettings speed;
    speed.FlagKey = KindSpeed;
    speed.AHiD = 25;
    // 25 stored shows as 1500 in RPM and as 25 in Hz.
    EXPECT_EQ(Fields::shownTexts(speed, KindSpeed, UnitRPM)[Fields::DangerHigh], QStringLiteral("1500.00"));
    EXPECT_EQ(Fields::shownTexts(speed, KindSpeed, UnitHz)[Fields::DangerHigh], QStringLiteral("25.00"));
}

// Each case fills the boxes as shown in its unit and then types into at most one box. changeOf
// compares the boxes with the stored settings and sets only the fields that differ. A box left as
// shown writes nothing, even when its text (30.13) differs from the stored value (30.125). Typing
// 212 in Fahrenheit writes 100, and 0 in Fahrenheit writes 0, because 0 means unset. Switching the
// unit alone writes only UnitStr, and text that is not a number, or an emptied box, writes
// nothing.
TEST(MESettingFields, OnlyWhatTheUserAlteredIsWritten)
{
    const LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    const ManualEntryPointSettings s = temperatureAt37();
    struct Case {
        const char *name;
        QString unit;
        int box;            // -1: no box typed in
        QString typed;
        std::optional<double> expected;   // what the typed box writes
        bool unitWritten;
    };
    const std::vector<Case> cases = {
        {"nothing changed", UnitCelsius, -1, {}, {}, false},
        {"a new danger limit", UnitCelsius, Fields::DangerHigh, QStringLiteral("40"), 40.0, false},
        {"switched to Fahrenheit only", UnitFahrenheit, -1, {}, {}, true},
        {"typed in Fahrenheit", UnitFahrenheit, Fields::DangerHigh, QStringLiteral("212"), 100.0, true},
        {"an unset limit typed as 0 in Fahrenheit", UnitFahrenheit, Fields::WarningLow, QStringLiteral("0"), 0.0, true},
        {"a limit cleared to 0", UnitCelsius, Fields::DangerHigh, QStringLiteral("0"), 0.0, false},
        {"a box that is no number", UnitCelsius, Fields::DangerHigh, QStringLiteral("abc"), {}, false},
        {"an emptied box", UnitCelsius, Fields::RangeHigh, QString(), {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fields::Edited edited;
        edited.boxes = Fields::shownTexts(s, KindTemperature, c.unit);
        edited.unit = c.unit;
        // 95 matches the stored Z1 of 0.95, so the emissivity is not written.
        edited.emissivity = 95;
        if (c.box >= 0)
            edited.boxes[size_t(c.box)] = c.typed;
        const SettingsChange change = Fields::changeOf(s, edited);
        EXPECT_EQ(change.UnitStr.has_value(), c.unitWritten);
        EXPECT_FALSE(change.Z1);
        // The warning high limit with its third decimal is never rewritten by another edit.
        EXPECT_FALSE(change.AHiW);
        // This picks the change field that belongs to the typed box; when no box was typed in it
        // is nullopt.
        const std::optional<double> written = c.box == Fields::DangerHigh  ? change.AHiD
                                              : c.box == Fields::WarningLow ? change.ALoW
                                              : c.box == Fields::RangeHigh  ? change.RangeHI
                                                                             : std::nullopt;
        ASSERT_EQ(written.has_value(), c.expected.has_value());
        if (written) {
            EXPECT_NEAR(*written, *c.expected, 1e-9);
        }
    }
}

TEST(MESettingFields, TheEmissivityIsWrittenForTemperaturePointsWhenMoved)
{
    ManualEntryPointSettings s = temperatureAt37();
    Fields::Edited edited;
    edited.boxes = Fields::shownTexts(s, KindTemperature, UnitCelsius);
    edited.unit = UnitCelsius;
    edited.emissivity = 90;
    // A slider position of 90 writes Z1 as 0.90 on a temperature point.
    ASSERT_TRUE(Fields::changeOf(s, edited).Z1);
    EXPECT_NEAR(*Fields::changeOf(s, edited).Z1, 0.90, 1e-9);
    s.FlagKey = KindSpeed;
    s.UnitStr = UnitHz;
    edited.unit = UnitHz;
    // A speed point never writes the emissivity.
    EXPECT_FALSE(Fields::changeOf(s, edited).Z1);
    // Positions are clamped: 0.5 maps to 80 and 1.2 to 100.
    EXPECT_EQ(Fields::emissivityPosition(0.5f), 80);
    EXPECT_EQ(Fields::emissivityPosition(1.2f), 100);
}

class WriteSettingsTest : public ManualEntryFixture {};

TEST_F(WriteSettingsTest, WritesOnlyTheGivenColumnsAndRefusesALongUnit)
{
    setSettings(manualPoint, QStringLiteral("bar"), 10.333, 8.125, 2, 1, 12, 0);
    SettingsChange change;
    change.AHiD = 11;
    // Only AHiD is written. AHiW keeps its 8.125 and the unit stays "bar".
    EXPECT_EQ(WriteMEPointSettings(*db, manualPoint, change), StoreResult::Stored);
    ManualEntryPointSettings s;
    ASSERT_TRUE(GetMEPointSettings(*db, manualPoint, s));
    EXPECT_FLOAT_EQ(s.AHiD, 11);
    EXPECT_FLOAT_EQ(s.AHiW, 8.125f);
    EXPECT_EQ(s.UnitStr, QStringLiteral("bar"));

    // A unit one character over UnitTextLimit is refused, while exactly UnitTextLimit characters
    // are stored.
    change.UnitStr = QString(UnitTextLimit + 1, QLatin1Char('x'));
    EXPECT_EQ(WriteMEPointSettings(*db, manualPoint, change), StoreResult::UnitTooLong);
    change.UnitStr = QString(UnitTextLimit, QLatin1Char('x'));
    EXPECT_EQ(WriteMEPointSettings(*db, manualPoint, change), StoreResult::Stored);
    // A point id that matches no row gives NoRow.
    EXPECT_EQ(WriteMEPointSettings(*db, 999999, change), StoreResult::NoRow);
}

} // namespace
