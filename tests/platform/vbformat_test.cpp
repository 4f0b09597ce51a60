/*
 * Tests VB::format against a table of numbers and patterns under an English locale, then checks
 * that German and French locales change the separators. Each FormatCase row becomes one run of the
 * parameterised test, and a failure prints the value and pattern that produced it. The locale test
 * scopes its guards so that only one locale is in force at a time.
 */
#include "platform/vb/vbformat.h"
#include "support/locale_guard.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// One row of the table: the number, the pattern as UTF-8, and the exact text expected. An empty
// pattern asks for the general form.
struct FormatCase {
    double value;
    const char *pattern;
    const char *expected;
};

// The expected texts use comma groups and a point decimal, so every row runs on EnglishLocaleTest
// as its base.
class NumberFormat : public EnglishLocaleTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(NumberFormat, WritesThePattern)
{
    const FormatCase c = GetParam();
    EXPECT_EQ(VB::format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
        << c.value << " with " << c.pattern;
}

// NaN and both infinities must give an empty string, whatever the pattern.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// 2.675 with "0.00" must give 2.68, although the double lies just below 2.675, because rounding
// works on the decimal form. -0.004 rounds to 0.00 and loses its sign, while -0.005 rounds away
// from zero to -0.01.
INSTANTIATE_TEST_SUITE_P(Patterns, NumberFormat, testing::Values(
    // Whole numbers, halves away from zero.
    FormatCase{0, "0", "0"}, FormatCase{0.5, "0", "1"}, FormatCase{-0.5, "0", "-1"},
    FormatCase{2.5, "0", "3"}, FormatCase{1234567, "0", "1234567"},
    // Fixed decimals, rounded on the decimal form.
    FormatCase{3.14159, "0.00", "3.14"}, FormatCase{2.675, "0.00", "2.68"},
    FormatCase{1.2345, "0.0000000", "1.2345000"}, FormatCase{0.25, "0.0", "0.3"},
    FormatCase{1234, "0.0", "1234.0"},
    // A negative that rounds to zero shows no sign.
    FormatCase{-0.004, "0.00", "0.00"}, FormatCase{-1e-8, "0.0000000", "0.0000000"},
    FormatCase{-0.4, "0", "0"}, FormatCase{-0.005, "0.00", "-0.01"},
    // Grouping.
    FormatCase{1234567.891, "#,##0.0", "1,234,567.9"}, FormatCase{999.96, "#,##0.0", "1,000.0"},
    FormatCase{0.04, "#,##0.0", "0.0"}, FormatCase{1023, "#,##0", "1,023"},
    FormatCase{-1, "#,##0", "-1"}, FormatCase{-1234, "#,##0", "-1,234"},
    // Optional digits and minimum widths.
    FormatCase{12, "#####0", "12"}, FormatCase{0, "#####0", "0"}, FormatCase{-3.5, "######0", "-4"},
    FormatCase{5, "00", "05"}, FormatCase{123, "00", "123"}, FormatCase{7, "0000", "0007"},
    FormatCase{0.5, "#.##", ".5"}, FormatCase{5, "#.##", "5."}, FormatCase{1.5, "0.##", "1.5"},
    // Percent and literal text around the digits.
    FormatCase{0.256, "0%", "26%"}, FormatCase{0.5, "0.00%", "50.00%"},
    FormatCase{1.5, "0.0 \"mm\"", "1.5 mm"}, FormatCase{1.5, "\\$0.00", "$1.50"},
    FormatCase{-1.5, "$0.00", "-$1.50"},
    // No pattern: the general form.
    FormatCase{1.5, "", "1.5"}, FormatCase{1e20, "", "1E+20"},
    // Not a number.
    FormatCase{nan, "0.00", ""}, FormatCase{inf, "0", ""}, FormatCase{-inf, "#,##0.0", ""}));

TEST(NumberFormatLocale, UsesTheUsersSeparators)
{
    {
        // The inner block destroys the German guard before the French one is made, so the two
        // locales never overlap.
        LocaleGuard german{QLocale(QLocale::German, QLocale::Germany)};
        EXPECT_EQ(VB::format(1234.5, QStringLiteral("#,##0.0")), QStringLiteral("1.234,5"));
        EXPECT_EQ(VB::format(3.14159, QStringLiteral("0.00")), QStringLiteral("3,14"));
        EXPECT_EQ(VB::format(1.5, QString()), QStringLiteral("1,5"));
    }
    LocaleGuard french{QLocale(QLocale::French, QLocale::France)};
    // French groups with a narrow no-break space (U+202F), and the half in .25 rounds away from
    // zero to ,3.
    EXPECT_EQ(VB::format(-1234567.25, QStringLiteral("#,##0.0")),
              QStringLiteral("-1\u202f234\u202f567,3"));
}

} // namespace
