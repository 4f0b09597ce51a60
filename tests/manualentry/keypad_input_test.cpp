/*
 * Tests the keypad readout on the manual-entry screen. The press helper replays a string of keys
 * through PressDigit, PressDecimal and PressBack, starting each case from an empty readout, so a
 * case depends only on its keys. ReadoutValue then turns a readout into a float under a given
 * locale, and it is tested in both English and German to show which separators and sizes it
 * accepts.
 */
#include "manualentry/keypad_input.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Keys pressed one after another from an empty readout: digits, "." and "C".
QString press(const QString &keys)
{
    QString readout;
    for (QChar key : keys) {
        // "." and "C" are tested first, so every other character goes to PressDigit as its
        // digitValue.
        if (key == QLatin1Char('.'))
            readout = Keypad::PressDecimal(readout);
        else if (key == QLatin1Char('C'))
            readout = Keypad::PressBack(readout);
        else
            readout = Keypad::PressDigit(readout, key.digitValue());
    }
    return readout;
}

TEST(KeypadReadout, AReadoutThatReadsZeroIsReplaced)
{
    // A readout that reads zero gives way to the next digit: ".5" ends as "5" and "007" as "7".
    // "C" removes the last character and does nothing on an empty readout. A second "." is kept
    // here and refused later by ReadoutValue.
    const std::pair<const char *, const char *> cases[] = {
        {"1.5", "1.5"}, {".5", "5"},   {"007", "7"},  {"12.5C", "12."},
        {"C", ""},      {"1.5.", "1.5."}, {"0.", "."}, {"10", "10"},
    };
    for (const auto &[keys, readout] : cases)
        EXPECT_EQ(press(QString::fromLatin1(keys)), QString::fromLatin1(readout)) << keys;
}

TEST(KeypadReadout, OnlyNumbersASingleCanHoldAreValues)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(Keypad::ReadoutValue(QStringLiteral("12.5"), english), 12.5f);
    EXPECT_FALSE(Keypad::ReadoutValue(QStringLiteral("1.5."), english));
    EXPECT_FALSE(Keypad::ReadoutValue(QStringLiteral(""), english));
    // Forty nines exceed the largest float, so the readout has no value.
    EXPECT_FALSE(Keypad::ReadoutValue(QString(40, QLatin1Char('9')), english));
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(Keypad::ReadoutValue(QStringLiteral("12,5"), german), 12.5f);
}

TEST(KeypadReadout, APointACommaOrTheLocalesSeparatorIsTheOneDecimalSeparator)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        const char *readout;
        std::optional<float> value;
    };
    // Grouped numbers and exponents are refused in both locales, and ",5" reads 0.5 even in
    // English.
    const Case cases[] = {
        {"1,5", 1.5f},   {"1.5", 1.5f},         {",5", 0.5f},           {"1200", 1200.0f},
        {"1.2.3", {}},   {"1,2,3", {}},         {"1,234.5", {}},        {"1.234,5", {}},
        {"1e3", {}},     {"1,5.", {}},
    };
    for (const QLocale &locale : {english, german})
        for (const Case &c : cases)
            EXPECT_EQ(Keypad::ReadoutValue(QString::fromLatin1(c.readout), locale), c.value)
                << c.readout << " in " << locale.name().toStdString();
}

} // namespace
