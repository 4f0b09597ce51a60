#include "instrument/link/instrument_values.h"
#include "platform/vbformat.h"

#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>

using namespace modDRAVONTransfer;
using InstrumentUnits::DR_Array_TVFormat;
using InstrumentUnits::DR_Array_TVUnit;

TEST(InstrumentValues, ReadsAreLittleEndianAndStayInsideTheBytes)
{
    const QByteArray bytes = QByteArray::fromHex("ffff0000803f01020304");
    EXPECT_EQ(ReadInteger(bytes, 0), -1);
    EXPECT_EQ(ReadLong(bytes, 0), 0x0000FFFF);
    EXPECT_EQ(ReadSingle(bytes, 2), 1.0f);
    EXPECT_EQ(ReadLong(bytes, 6), 0x04030201);
    EXPECT_EQ(ReadLong(bytes, 7), 0);      // would reach past the end
    EXPECT_EQ(ReadInteger(bytes, -1), 0);
    EXPECT_EQ(ReadByte(bytes, 10), 0);
    EXPECT_TRUE(std::isnan(ReadSingle(QByteArray::fromHex("0000c07f"), 0)));
}

TEST(InstrumentValues, PackingMovesTheCursorByWhatItWrote)
{
    InstrumentFrame request;
    SendCursor cursor(request);
    cursor.PutText(QStringLiteral("Pump A") + QChar(u'\x0A') + QString(QChar(0)));
    EXPECT_EQ(cursor.position(), 8);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(request.Data.data()), 8),
              QByteArray("Pump A??"));
    cursor.PutText(QString());
    EXPECT_EQ(cursor.position(), 8);
    cursor.PutInteger(-2);
    cursor.PutLong(0x01020304);
    cursor.PutSingle(1.0f);
    cursor.PutByte(0xAB);
    cursor.Skip(3);
    cursor.PutText(QString(QChar(0x263A)));   // beyond 255: its low byte
    EXPECT_EQ(cursor.position(), 8 + 2 + 4 + 4 + 1 + 3 + 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(request.Data.data()) + 8, 15).toHex(),
              QByteArray("feff04030201" "0000803f" "ab" "000000" "3a"));
    EXPECT_FALSE(cursor.overflowed());
}

TEST(InstrumentValues, ASixteenCharacterTextEndingInZeroSendsAQuestionMark)
{
    InstrumentFrame request;
    SendCursor cursor(request);
    cursor.PutText(QStringLiteral("ABCDEFGHIJKLMNO") + QChar(0));
    EXPECT_EQ(cursor.position(), 16);
    EXPECT_EQ(request.Data[15], '?');
    EXPECT_EQ(request.Data[14], 'O');
}

TEST(InstrumentValues, PackingPastTheDataWritesNothingThere)
{
    InstrumentFrame request;
    SendCursor cursor(request, InstrumentFrame::DataSize - 2);
    cursor.PutLong(-1);
    EXPECT_TRUE(cursor.overflowed());
    EXPECT_EQ(request.Data[InstrumentFrame::DataSize - 1], 0xFF);
}

TEST(InstrumentValues, InstrumentTimesAreSecondsSince1980)
{
    const struct {
        std::int32_t seconds;
        const char *expected;
    } cases[] = {
        {0, "1980-01-01 00:00:00"},
        {86399, "1980-01-01 23:59:59"},
        {86400, "1980-01-02 00:00:00"},
        {1000000000, "2011-09-09 01:46:40"},
    };
    for (const auto &c : cases) {
        const double date = SecondsToDate(c.seconds);
        EXPECT_EQ(VB::fromDayNumber(date).toString("yyyy-MM-dd HH:mm:ss"),
                  QString::fromLatin1(c.expected))
            << c.seconds;
        EXPECT_EQ(InstrumentTimeOf(QDateTime::fromString(QString::fromLatin1(c.expected),
                                                          "yyyy-MM-dd HH:mm:ss")),
                  c.seconds)
            << c.seconds;
    }
    EXPECT_EQ(SecondsToDate(0), 29221.0);
    // Half a second rounds to even.
    EXPECT_EQ(InstrumentTime(29221, 0.5), 0);
    EXPECT_EQ(InstrumentTime(29221, 1.5), 2);
    EXPECT_EQ(InstrumentTime(29222, 59.6), 86460);
}

TEST(InstrumentValues, AmplitudesBecomeVelocityRms)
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

TEST(InstrumentValues, VelocitiesShowInTheDisplayUnit)
{
    const struct {
        float value;
        float frequency;
        int kind;
        int detector;
        bool metric;
        float expected;
    } cases[] = {
        {1.0f, 50, 1, 52, true, 2.828427f},
        {25.4f, 50, 0, 0, false, 1.0f},
        {25.4f, 50, 1, 50, false, 1.0f},
        {1.0f, 159.155f, 2, 0, true, 1.0f},
        {25.4f, 159.155f, 2, 0, false, 1.0f},
        {1.0f, 0, 2, 0, true, 0},
        {1.0f, 1560.71f, 3, 51, false, 1.41421356f},
        {7.0f, 50, 9, 0, true, 0},
        {2.0f, 50, 1, 77, true, 2.0f},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(ConvertForDisplay(c.value, c.frequency, std::uint8_t(c.kind),
                                      std::uint8_t(c.detector), c.metric),
                    c.expected, 1e-5)
            << c.kind << " " << c.detector;
}

TEST(InstrumentValues, UnitTextsAndFormats)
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
