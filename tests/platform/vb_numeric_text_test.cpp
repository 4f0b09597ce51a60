/*
 * Checks numberFromText and isNumeric. numberFromText reads a whole text as one number, using the
 * decimal and group separators of the locale given, or of the default locale when none is given.
 * isNumeric answers whether that reading succeeds. Each case carries its expected value in English
 * and in German, and no value where the text is not a number.
 */
#include "platform/vb/vb_numeric_text.h"
#include "support/qstring_printer.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <optional>

namespace {

struct NumberCase {
    const char *text;
    std::optional<double> english;   // en_US: "." decimal, "," group
    std::optional<double> german;    // de_DE: "," decimal, "." group
};

// A group separator is taken only after a digit and not after the decimal separator, so "1,2.3" is
// 12.3 in English but no number in German. Blanks are allowed only at the ends, an exponent needs
// its digits, and the value must fit a double.
const NumberCase numberCases[] = {
    {"12", 12, 12},
    {"  -3  ", -3, -3},
    {"+4", 4, 4},
    {"1.5", 1.5, 15},           // in German the point groups digits
    {"1,5", 15, 1.5},
    {"1,2.3", 12.3, std::nullopt},   // typed through the key filter: the locale decides
    {"1.2,3", std::nullopt, 12.3},
    {"1,234,567.25", 1234567.25, std::nullopt},
    {".5", 0.5, std::nullopt},
    {"5.", 5, 5},
    {"2E3", 2000, 2000},
    {"2d-1", 0.2, 0.2},
    {"1.5e+2", 150, 1500},
    {"", std::nullopt, std::nullopt},
    {"   ", std::nullopt, std::nullopt},
    {".", std::nullopt, std::nullopt},
    {"-", std::nullopt, std::nullopt},
    {",5", std::nullopt, 0.5},   // a group separator needs a digit before it
    {"1.2.3", std::nullopt, 123},
    {"12abc", std::nullopt, std::nullopt},
    {"abc", std::nullopt, std::nullopt},
    {"1e", std::nullopt, std::nullopt},
    {"1e999", std::nullopt, std::nullopt},   // beyond a double
    {"--1", std::nullopt, std::nullopt},
    {"1 2", std::nullopt, std::nullopt},
};

} // namespace

TEST(VbNumericText, ReadsNumbersInTheLocaleGiven)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    for (const NumberCase &c : numberCases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(VB::numberFromText(text, english), c.english) << '"' << c.text << "\" en";
        EXPECT_EQ(VB::numberFromText(text, german), c.german) << '"' << c.text << "\" de";
        EXPECT_EQ(VB::isNumeric(text, english), c.english.has_value()) << c.text;
    }
}

TEST(VbNumericText, UsesTheDefaultLocaleWhenNoneIsGiven)
{
    // The default locale is process-wide, so it is saved here and put back at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(VB::numberFromText(QStringLiteral("2,5")), std::optional<double>(2.5));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Under the English default the comma is a group separator, giving 25.
    EXPECT_EQ(VB::numberFromText(QStringLiteral("2,5")), std::optional<double>(25));
    QLocale::setDefault(saved);
}
