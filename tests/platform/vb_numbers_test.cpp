/*
 * Checks VB-style number helpers. val reads the leading number of a text, and roundHalfAway rounds
 * halves away from zero on the value's 15-digit decimal form. roundHalfEven rounds as integer
 * conversions do, roundedDigits writes fixed decimals, and sqlNumber writes plain digits for SQL
 * text. Parameterised suites feed tables of inputs and expected results through the first two.
 */
#include "platform/vb/vb_numbers.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

struct ValCase {
    const char *text;
    double expected;
};

class Val : public testing::TestWithParam<ValCase> {};

TEST_P(Val, ReadsTheLeadingNumber)
{
    EXPECT_DOUBLE_EQ(VB::val(QString::fromUtf8(GetParam().text)), GetParam().expected)
        << GetParam().text;
}

// Blanks are skipped even between digits. Reading stops at the first character that cannot
// continue the number, so "1.2.3" gives 1.2 and "2e" gives 2. E, e and D each start an exponent. A
// trailing & makes "&HFFFF&" 65535, and more than 32 bits gives 0.
INSTANTIATE_TEST_SUITE_P(Texts, Val, testing::Values(
    ValCase{"123", 123}, ValCase{"  1 2 3", 123}, ValCase{"\t-\n3", -3},
    ValCase{"12abc", 12}, ValCase{"abc", 0}, ValCase{"", 0}, ValCase{"-", 0},
    ValCase{"-1.5", -1.5}, ValCase{"+.5", 0.5}, ValCase{" . 5", 0.5}, ValCase{"1.2.3", 1.2},
    ValCase{"1,5", 1}, ValCase{"--1", 0}, ValCase{"1e3", 1000}, ValCase{"1E+2", 100},
    ValCase{"1D2", 100}, ValCase{"2e", 2}, ValCase{"1e-2x", 0.01},
    // Digits of other scripts are not digits to Val.
    ValCase{"\u0661\u0662", 0}, ValCase{"4\u0662", 4},
    // Hexadecimal and octal literals: up to 16 bits an Integer, then a Long.
    ValCase{"&H1F", 31}, ValCase{"&hff", 255}, ValCase{"&HFFFF", -1}, ValCase{"&H8000", -32768},
    ValCase{"&HFFFF&", 65535}, ValCase{"&H10000", 65536}, ValCase{"&HFFFFFFFF", -1},
    ValCase{"&H1G", 1}, ValCase{"&O17", 15}, ValCase{"&17", 15}, ValCase{"&O8", 0},
    ValCase{"&H", 0}, ValCase{"&X1", 0}, ValCase{"&", 0}, ValCase{"&H123456789", 0}));

struct RoundCase {
    double value;
    int decimals;
    double halfAway;
};

class Rounding : public testing::TestWithParam<RoundCase> {};

TEST_P(Rounding, HalfAwayFromZeroOnTheDecimalForm)
{
    const RoundCase c = GetParam();
    EXPECT_DOUBLE_EQ(VB::roundHalfAway(c.value, c.decimals), c.halfAway)
        << c.value << " to " << c.decimals;
}

// A negative count of decimals rounds as zero does, so 1234.5678 gives 1235. 5e-324 to two
// decimals gives 0, and 1e20 stays as it is.
INSTANTIATE_TEST_SUITE_P(Values, Rounding, testing::Values(
    RoundCase{0.5, 0, 1}, RoundCase{1.5, 0, 2}, RoundCase{2.5, 0, 3}, RoundCase{-2.5, 0, -3},
    RoundCase{0.4, 0, 0}, RoundCase{0.125, 2, 0.13}, RoundCase{9.995, 2, 10},
    // Stored just below the half, but a half in the 15-digit decimal form.
    RoundCase{2.675, 2, 2.68}, RoundCase{1.005, 2, 1.01}, RoundCase{-1.005, 2, -1.01},
    // Just below the half in the decimal form: no allowance may push it over.
    RoundCase{0.49999999999999, 0, 0}, RoundCase{1.0049999999999, 2, 1},
    RoundCase{1e20, 2, 1e20}, RoundCase{5e-324, 2, 0}, RoundCase{1234.5678, -1, 1235}));

TEST(Rounding, HalfEvenAsIntegerConversions)
{
    // Halves go to the even neighbour: 2.5 gives 2, -1.5 gives -2, and -0.5 gives 0.
    const struct { double value, expected; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {3.7, 4}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(VB::roundHalfEven(c.value), c.expected) << c.value;
}

TEST(Rounding, NotANumberStaysAsItIs)
{
    // NaN and infinity pass through unchanged.
    EXPECT_TRUE(std::isnan(VB::roundHalfAway(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_TRUE(std::isinf(VB::roundHalfAway(std::numeric_limits<double>::infinity(), 2)));
}

TEST(RoundedDigits, PlainDigitsWithExactDecimals)
{
    // Only digits and a point are written, with no sign, so -3.5 gives "4" and -0.004 gives
    // "0.00". 1e21 is written in full without an exponent, and NaN gives an empty text.
    const struct { double value; int decimals; const char *expected; } cases[] = {
        {2.675, 2, "2.68"}, {-0.004, 2, "0.00"}, {-3.5, 0, "4"}, {999.995, 2, "1000.00"},
        {0.5, 0, "1"}, {123, 0, "123"}, {1e21, 0, "1000000000000000000000"},
        {1e-7, 3, "0.000"}, {0.00051, 3, "0.001"}, {12.5, 3, "12.500"},
        {std::numeric_limits<double>::quiet_NaN(), 2, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(VB::roundedDigits(c.value, c.decimals), QString::fromLatin1(c.expected))
            << c.value << " to " << c.decimals;
}

TEST(SqlNumber, PlainDigitsWithAPoint)
{
    // Gives the shortest decimal form of up to 15 significant digits, with no exponent even for
    // 1e-18 or 1e16. So 0.1 + 0.2, stored as 0.30000000000000004, is "0.3", and -0.0 is "0".
    const struct { double value; const char *expected; } cases[] = {
        {0, "0"}, {-0.0, "0"}, {1.5, "1.5"}, {-2.25, "-2.25"}, {0.1 + 0.2, "0.3"},
        {39512.6041666667, "39512.6041666667"}, {1e-5, "0.00001"}, {1e-18, "0.000000000000000001"},
        {1e16, "10000000000000000"}, {123456.789, "123456.789"}, {2147483647, "2147483647"}};
    for (const auto &c : cases)
        EXPECT_EQ(VB::sqlNumber(c.value), QString::fromLatin1(c.expected)) << c.value;
}

} // namespace
