/*
 * Checks ConvertByUnitCode, which turns a reading of a given unit code into velocity rms in mm/s,
 * using the frequency where the code needs it. Also checks the unit text and number format looked
 * up by code.
 */
#include "instrument/instrument_units.h"
#include "support/qstring_printer.h"

#include <cmath>
#include <gtest/gtest.h>

using InstrumentUnits::DR_Array_TVFormat;
using InstrumentUnits::DR_Array_TVUnit;
using modDRAVONTransfer::ConvertByUnitCode;

// Worked cases at 100 Hz: code 2 divides by √2 (1.414 gives 1) and code 3 by 2√2. Code 4 takes
// 159.155 µm to 2π·100·159.155 ≈ 100000 µm/s, which is 100 mm/s. Codes 13 and 15 give 0 at zero
// frequency, and codes 0, 1 and 40 pass the value through.
TEST(InstrumentUnits, AmplitudesBecomeVelocityRms)
{
    const float f = 100;
    const struct {
        int code;
        float value;
        float frequency;
        float expected;
    } cases[] = {
        {0, 3, f, 3},
        {1, 3, f, 3},
        {2, 1.41421356f, f, 1},
        {3, 2.82842712f, f, 1},
        {4, 159.155f, f, 100},
        {7, 0.159155f, f, 100},       // millimetres
        {10, 0.002f, f, 2},           // metres per second
        {12, 0.00282842712f, f, 1},
        {13, 1, 1560.71f, 1},
        {13, 5, 0, 0},
        {15, 5, 0, 0},
        {16, 1, f, 25.4f},
        {18, 2.82842712f, f, 25.4f},
        {19, 1.59155f, f, 25.4f},
        {24, 3.18310f * 1.41421356f, f, 2 * 25.4f / 2},
        {40, 3, f, 3},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(ConvertByUnitCode(std::uint8_t(c.code), c.value, c.frequency), c.expected,
                    std::abs(c.expected) * 1e-4 + 1e-6)
            << c.code;
}

// Code 30 has neither a unit text nor a format.
TEST(InstrumentUnits, UnitTextsAndFormats)
{
    EXPECT_EQ(DR_Array_TVUnit(0), "mV rms");
    EXPECT_EQ(DR_Array_TVUnit(4), QStringLiteral("\u00B5m rms"));
    EXPECT_EQ(DR_Array_TVUnit(25), QStringLiteral("\u00B0C"));
    EXPECT_EQ(DR_Array_TVUnit(29), "CPM");
    EXPECT_EQ(DR_Array_TVUnit(30), "");
    EXPECT_EQ(DR_Array_TVFormat(28), "0.00");
    EXPECT_EQ(DR_Array_TVFormat(29), "0");
    EXPECT_EQ(DR_Array_TVFormat(30), "");
    EXPECT_EQ(DR_Array_TVFormat(7), "0.0000");
}
