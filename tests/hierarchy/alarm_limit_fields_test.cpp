/*
 * Tests the conversion between a direction's stored alarm settings and the text and list indices
 * of the alarm panel. Stored unit and detector codes map to list items and back, normalised or
 * kept when no item matches. Overall limits are shown and typed in metric or imperial, with
 * imperial multiplied by 25.4 when stored. Typed text is read with a comma or point in any locale
 * and refused unless it is one number within single precision. The first unreadable box is named
 * in a refusal message, and show followed by take round-trips only the alarm fields.
 */
#include "hierarchy/alarm_limit_fields.h"

#include "support/locale_guard.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>
#include <optional>

namespace Fields = AlarmLimitFields;

namespace {

class AlarmLimitFieldsTest : public EnglishLocaleTest {};

} // namespace

TEST_F(AlarmLimitFieldsTest, StoredUnitsAndDetectorsSelectTheirItemsAndComeBackNormalised)
{
    struct Case {
        int stored;
        int index;
        int written;   // -1: no item, the stored value stays
    };
    // Stored 0 and 1 both select item 1 and are written back as 1, so 0 comes back as 1. Codes 9
    // and 4 select no item, and index −1 writes nothing, so the stored value stays.
    const Case units[] = {{2, 0, 2}, {1, 1, 1}, {0, 1, 1}, {3, 2, 3}, {9, -1, -1}, {4, -1, -1}};
    for (const Case &c : units) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(Fields::unitIndex(c.stored), c.index);
        const auto written = Fields::unitOfIndex(c.index);
        EXPECT_EQ(written ? int(*written) : -1, c.written);
    }
    // Detectors 50 to 52 are items 0 to 2. Stored 0 selects item 0 and comes back as 50, while 1
    // and 53 select nothing.
    const Case detectors[] = {{50, 0, 50}, {0, 0, 50}, {51, 1, 51}, {52, 2, 52}, {1, -1, -1}, {53, -1, -1}};
    for (const Case &c : detectors) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(Fields::detectorIndex(c.stored), c.index);
        const auto written = Fields::detectorOfIndex(c.index);
        EXPECT_EQ(written ? int(*written) : -1, c.written);
    }
}

TEST_F(AlarmLimitFieldsTest, ImperialShowsAndStoresOverallLimitsIn25Point4ths)
{
    // Imperial shows the stored value divided by 25.4 with four decimals, and metric shows it with
    // two. Typed imperial 2 is stored as 2 × 25.4 = 50.8.
    EXPECT_EQ(Fields::overallText(25.4f, true), QStringLiteral("1.0000"));
    EXPECT_EQ(Fields::overallText(25.4f, false), QStringLiteral("25.40"));
    EXPECT_EQ(Fields::overallText(0, true), QStringLiteral("0.0000"));
    EXPECT_FLOAT_EQ(*Fields::typedOverall(QStringLiteral("2"), true), 50.8f);
    EXPECT_FLOAT_EQ(*Fields::typedOverall(QStringLiteral("2"), false), 2.0f);
    // Bearing-condition and envelope limits never change with the unit system.
    EXPECT_EQ(Fields::limitText(3.456f), QStringLiteral("3.46"));
}

TEST_F(AlarmLimitFieldsTest, ATextThatIsNoSingleNumberLeavesTheLimitAsItWas)
{
    // One followed by 39 zeros is 1e39, above the largest single-precision value, about 3.4e38.
    // Exponent form such as "1e3" is refused as well.
    const QString beyondSingle = QStringLiteral("1") + QString(39, QLatin1Char('0'));
    for (const QString &text : {QString(), QStringLiteral(" "), QStringLiteral("abc"),
                                QStringLiteral("1e3"), QStringLiteral("1.2.3"), beyondSingle}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(Fields::typedLimit(text).has_value());
    }
    // Within single precision, but not once multiplied into the stored metric value.
    const QString nearTheTop = QStringLiteral("3") + QString(37, QLatin1Char('0'));
    // 3e37 fits a float, but in imperial it becomes 3e37 × 25.4 = 7.62e38, which does not.
    EXPECT_TRUE(Fields::typedOverall(nearTheTop, false).has_value());
    EXPECT_FALSE(Fields::typedOverall(nearTheTop, true).has_value());

    DirectionSettings settings;
    settings.OverallW = 4;
    settings.OverallD = 7;
    settings.AlarmUnit = 9;
    settings.AlarmAverage = 51;
    // The emptied warning keeps 4, the typed danger becomes 3, unit index −1 keeps code 9, and
    // AlarmAverage 51 survives because show selected its item.
    Fields::PanelValues values = Fields::show(settings, false);
    values.warning.clear();           // emptied box: the stored limit stays
    values.danger = QStringLiteral("3");
    values.unitIndex = -1;            // mV selects no item and stays
    Fields::take(values, false, settings);
    EXPECT_FLOAT_EQ(settings.OverallW, 4.0f);
    EXPECT_FLOAT_EQ(settings.OverallD, 3.0f);
    EXPECT_EQ(settings.AlarmUnit, 9);
    EXPECT_EQ(settings.AlarmAverage, 51);
}

TEST_F(AlarmLimitFieldsTest, ADecimalCommaIsADecimalSeparatorInEveryLocale)
{
    // In the English locale "1,5" used to be fifteen: ten times the limit typed.
    EXPECT_FLOAT_EQ(*Fields::typedLimit(QStringLiteral("1,5")), 1.5f);
    // In imperial, 1,5 is 1.5 × 25.4 = 38.1.
    EXPECT_FLOAT_EQ(*Fields::typedOverall(QStringLiteral("1,5"), true), 38.1f);
    const LocaleGuard german{QLocale(QLocale::German, QLocale::Germany)};
    EXPECT_FLOAT_EQ(*Fields::typedLimit(QStringLiteral("2,5")), 2.5f);
    EXPECT_FLOAT_EQ(*Fields::typedLimit(QStringLiteral("2.5")), 2.5f);
    // What the panel shows it reads back.
    EXPECT_EQ(Fields::limitText(2.5f), QStringLiteral("2,50"));
    EXPECT_FLOAT_EQ(*Fields::typedLimit(Fields::limitText(2.5f)), 2.5f);
}

TEST_F(AlarmLimitFieldsTest, TheFirstBoxHoldingNoNumberIsNamedWithItsText)
{
    using Box = Fields::LimitBox;
    struct Case {
        const char *warning, *danger, *warningG, *dangerG, *warningEnv, *dangerEnv;
        std::optional<Box> unreadable;
    };
    const QString tooLargeImperial = QStringLiteral("3") + QString(37, QLatin1Char('0'));
    // Boxes are checked in the order Warning, Danger, WarningG, DangerG, WarningEnv, DangerEnv,
    // and empty boxes are never unreadable. In the fifth case WarningG is named although DangerEnv
    // is unreadable too.
    const Case cases[] = {
        {"1", "2", "0.5", "1", "0,2", "0,4", std::nullopt},
        {"", "", "", "", "", "", std::nullopt},          // emptied boxes keep their limits
        {"1.2.3", "2", "", "", "", "", Box::Warning},
        {"1", "x", "", "", "", "", Box::Danger},
        {"1", "2", "1,2.3", "", "", "7..", Box::WarningG},
        {"", "", "", ",", "", "", Box::DangerG},
        {"", "", "", "", "-", "", Box::WarningEnv},
        {"", "", "", "", "", "1.2.3", Box::DangerEnv},
    };
    for (const Case &c : cases) {
        Fields::PanelValues values;
        values.warning = QString::fromLatin1(c.warning);
        values.danger = QString::fromLatin1(c.danger);
        values.warningG = QString::fromLatin1(c.warningG);
        values.dangerG = QString::fromLatin1(c.dangerG);
        values.warningEnv = QString::fromLatin1(c.warningEnv);
        values.dangerEnv = QString::fromLatin1(c.dangerEnv);
        EXPECT_EQ(Fields::unreadableBox(values, false), c.unreadable) << c.warning << c.warningG;
    }
    // An overall limit that single precision holds only in metric units.
    Fields::PanelValues values;
    values.danger = tooLargeImperial;
    EXPECT_EQ(Fields::unreadableBox(values, false), std::nullopt);
    // The same text is refused only in imperial. boxText returns that box's text for the message.
    EXPECT_EQ(Fields::unreadableBox(values, true), std::optional<Box>(Box::Danger));
    EXPECT_EQ(Fields::boxText(values, Box::Danger), tooLargeImperial);
}

TEST_F(AlarmLimitFieldsTest, TheRefusalNamesFrameRowTextAndWhatWasNotDone)
{
    using Box = Fields::LimitBox;
    // The message names frame, row and quoted text, then a blank line with CRLF endings, then the
    // refused action, Save or Copy.
    EXPECT_EQ(Fields::unreadableMessage(Box::Warning, QStringLiteral("1.2.3"), Fields::Refused::Save),
              QStringLiteral("Overall alarms, Warning: \"1.2.3\" is not a number.\r\n\r\n"
                             "The alarm settings were not saved."));
    EXPECT_EQ(Fields::unreadableMessage(Box::DangerG, QStringLiteral(","), Fields::Refused::Copy),
              QStringLiteral("Bearing condition alarms, Danger: \",\" is not a number.\r\n\r\n"
                             "The alarm settings were not copied."));
    EXPECT_EQ(Fields::unreadableMessage(Box::DangerEnv, QStringLiteral("7.."), Fields::Refused::Save),
              QStringLiteral("Envelope alarms, Danger: \"7..\" is not a number.\r\n\r\n"
                             "The alarm settings were not saved."));
}

TEST_F(AlarmLimitFieldsTest, ShowAndTakeRoundTripTheEightAlarmFieldsOnly)
{
    DirectionSettings stored;
    stored.AlarmUnit = 2;
    stored.AlarmAverage = 52;
    stored.OverallW = 25.4f;
    stored.OverallD = 50.8f;
    stored.OverallWg = 1.5f;
    stored.OverallDg = 3;
    stored.NarrowAL1 = 0.25f;
    stored.NarrowAL2 = 0.5f;
    stored.RFmax = 1000;   // collection part: untouched
    stored.RSampleNos = 8;
    // The overalls of back are zeroed so they must come back from the panel text. Comparing the
    // whole struct shows RFmax and RSampleNos untouched, and 25.4 and 50.8 survive imperial text
    // as 1.0000 and 2.0000.
    for (const bool imperial : {false, true}) {
        SCOPED_TRACE(imperial ? "imperial" : "metric");
        DirectionSettings back = stored;
        back.OverallW = back.OverallD = back.OverallWg = 0;
        Fields::take(Fields::show(stored, imperial), imperial, back);
        EXPECT_EQ(back, stored);
    }

    DirectionSettings target;
    target.RFmax = 200;
    // Only the alarm part is copied: OverallD and AlarmAverage arrive, and the target keeps its
    // own RFmax of 200.
    Fields::copyAlarmPart(stored, target);
    EXPECT_FLOAT_EQ(target.OverallD, 50.8f);
    EXPECT_EQ(target.AlarmAverage, 52);
    EXPECT_FLOAT_EQ(target.RFmax, 200.0f);
}

TEST_F(AlarmLimitFieldsTest, TheClipboardCountsAsEmptyOnlyWithBoth9999)
{
    DirectionSettings clipboard;
    clipboard.OverallW = clipboard.OverallD = 9999;
    // Both OverallW and OverallD must be 9999; changing one to 9998 is enough to count as filled.
    EXPECT_TRUE(Fields::clipboardIsEmpty(clipboard));
    clipboard.OverallD = 9998;
    EXPECT_FALSE(Fields::clipboardIsEmpty(clipboard));
    // With an empty first text the label is the second text after one leading space.
    EXPECT_EQ(Fields::overallUnitLabel(QString(), QStringLiteral("PP")), QStringLiteral(" PP"));
}
