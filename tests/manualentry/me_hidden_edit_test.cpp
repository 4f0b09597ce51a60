// The values the hidden editing of the manual-entry trend reads: under a dragged marker's
// centre, in the middle of the range, and from the boxes back in the unit the point stores.
#include "manualentry/me_hidden_edit.h"
#include "support/locale_guard.h"

#include <gtest/gtest.h>

namespace meHiddenEditTest {

using namespace MEHiddenEdit;
using modManualEntry::DisplayConversion;

// Every character 100 twips wide, every text 200 twips high.
class HiddenEditMetrics : public TextMetrics {
public:
    double width(const QString &text) const override { return 100.0 * text.size(); }
    double height(const QString &) const override { return 200; }
};

TEST(MEHiddenEditDrag, AMarkerStandsForTheValueAtItsCentre)
{
    struct Case {
        float low, high, value;
    };
    for (const Case c : {Case{0, 100, 50}, Case{0, 100, 0}, Case{-40, 212, 122}, Case{0, 100, 130}}) {
        SCOPED_TRACE(testing::Message() << c.low << " to " << c.high << ": " << c.value);
        const METrendPlot::Geometry g =
            METrendPlot::ComputeGeometry(7000, 3000, HiddenEditMetrics(), 3, 2, {c.low, c.high});
        // A marker drawn for the value has its top half a marker above the value's height, so
        // dropping it where it stands keeps the value (the top edge would read higher).
        const double top = g.y(c.value) - MarkerHalf;
        EXPECT_NEAR(DraggedValue(g, top), c.value, 1e-3);
        EXPECT_GT(std::abs(DraggedValue(g, top) - DraggedValue(g, top + MarkerHalf)), 1.0f);
    }
}

TEST(MEHiddenEditDrag, NewStartsInTheMiddleOfTheRange)
{
    EXPECT_FLOAT_EQ(MidRange(0, 100), 50);
    EXPECT_FLOAT_EQ(MidRange(32, 212), 122);
    EXPECT_FLOAT_EQ(MidRange(100, 0), 150);   // the range as stored, even inverted
}

TEST(MEHiddenEditBoxes, TypedValuesGoBackToTheStoredUnit)
{
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};
    struct Case {
        const char *name;
        const char *date, *time, *value;
        DisplayConversion conversion;
        Refused refused;
        double measDate;
        float stored;
    };
    const double day = 45000;   // 3/15/2023
    const Case cases[] = {
        {"as shown", "3/15/2023", "10:30:00", "5.5", DisplayConversion::None, Refused::None, day + 10.5 / 24, 5.5f},
        {"degrees Fahrenheit", "3/15/2023", "00:00:00", "122", DisplayConversion::Fahrenheit, Refused::None, day, 50},
        {"RPM", "3/15/2023", "12:00:00", "1500", DisplayConversion::RPM, Refused::None, day + 0.5, 25},
        // A manual-entry point whose unit text reads °F shows its values as stored: they are
        // stored back as typed.
        {"°F of a manual-entry point", "3/15/2023", "12:00:00", "122", DisplayConversion::None, Refused::None,
         day + 0.5, 122},
        {"negative", "3/15/2023", "12:00:00", "-3.25", DisplayConversion::None, Refused::None, day + 0.5, -3.25f},
        {"a comma for the point", "3/15/2023", "12:00:00", "1,5", DisplayConversion::None, Refused::None, day + 0.5,
         1.5f},
        {"grouped", "3/15/2023", "12:00:00", "1,234.5", DisplayConversion::None, Refused::Value, 0, 0},
        {"no date", "soon", "12:00:00", "1", DisplayConversion::None, Refused::Date, 0, 0},
        {"a date out of range", "3/15/3023", "12:00:00", "1", DisplayConversion::None, Refused::DateOutOfRange, 0, 0},
        {"no time", "3/15/2023", "noon", "1", DisplayConversion::None, Refused::Time, 0, 0},
        {"no number", "3/15/2023", "12:00:00", "1.2.3", DisplayConversion::None, Refused::Value, 0, 0},
        {"too large for a single", "3/15/2023", "12:00:00", "1e40", DisplayConversion::None, Refused::Value, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Reading reading = ReadBoxes(QString::fromUtf8(c.date), QString::fromUtf8(c.time),
                                          QString::fromUtf8(c.value), c.conversion);
        EXPECT_EQ(reading.refused, c.refused);
        if (c.refused != Refused::None)
            continue;
        EXPECT_NEAR(reading.entry.measDate, c.measDate, 1e-9);
        EXPECT_NEAR(reading.entry.storedValue, c.stored, 1e-4);
    }
}

TEST(MEHiddenEditBoxes, ARefusedBoxIsNamedWithItsText)
{
    LocaleGuard english{QLocale(QLocale::English, QLocale::UnitedStates)};
    EXPECT_EQ(RefusalMessage(Refused::Date, QStringLiteral("soon")), QStringLiteral("Invalid date\r\n\r\nDate: \"soon\""));
    EXPECT_EQ(RefusalMessage(Refused::Time, QStringLiteral("noon")), QStringLiteral("Invalid date\r\n\r\nTime: \"noon\""));
    EXPECT_EQ(RefusalMessage(Refused::Value, QStringLiteral("one")),
              QStringLiteral("Invalid numeric entry\r\n\r\nValue: \"one\""));
    EXPECT_TRUE(RefusalMessage(Refused::DateOutOfRange, QStringLiteral("3/15/3023"))
                    .startsWith(QStringLiteral("\"3/15/3023\": A date must lie between ")));
    EXPECT_TRUE(RefusalMessage(Refused::None, QStringLiteral("x")).isEmpty());
}

TEST(MEHiddenEditBoxes, ValuesShowInTheUsersNumberFormat)
{
    EXPECT_EQ(ValueText(1234.5f, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("1234.5"));
    EXPECT_EQ(ValueText(1234.5f, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("1234,5"));
    EXPECT_EQ(ValueText(50, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("50"));
    EXPECT_EQ(ValueText(-3.25f, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("-3.25"));
    // Neither very large nor very small values take an exponent, which the box would refuse.
    EXPECT_EQ(ValueText(12345678, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("12345678"));
    EXPECT_EQ(ValueText(0.0000123f, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("0.0000123"));
    // What a box shows reads back as the same single.
    const float odd = 0.1f + 1e-7f;
    const Reading back = ReadBoxes(QStringLiteral("3/15/2023"), QStringLiteral("12:00:00"),
                                   ValueText(odd, QLocale(QLocale::English, QLocale::UnitedStates)),
                                   DisplayConversion::None, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(back.entry.storedValue, odd);
}

} // namespace meHiddenEditTest
