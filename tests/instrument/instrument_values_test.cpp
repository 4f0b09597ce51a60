/*
 * Checks the byte-level helpers for instrument frames. Little-endian reads return 0 rather than
 * reach outside the bytes, and SendCursor packs values into a request's data, tracking its
 * position and an overflow flag. Instrument times in seconds since 1980 are converted to and from
 * day numbers.
 */
#include "instrument/link/instrument_values.h"
#include "platform/vb/vbformat.h"

#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>

using namespace modDRAVONTransfer;

// The bytes ffff read as a 16-bit -1, and with 0000 after them as a 32-bit 65535; bytes 2 to 5
// read as float 1.0. A read that needs bytes past the end or before 0 returns 0, and a NaN bit
// pattern comes back as NaN.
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

// Text goes one byte per character, with a line feed and a zero character each sent as '?', so
// 'Pump A' plus those two takes 8 bytes. Numbers go low byte first (-2 as fe ff), Skip leaves the
// untouched zero bytes in place, and a character above 255 sends only its low byte, 0x3A.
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

// Starting two bytes before the end, the two bytes that fit are written, the other two are
// dropped, and overflowed() reports it.
TEST(InstrumentValues, PackingPastTheDataWritesNothingThere)
{
    InstrumentFrame request;
    SendCursor cursor(request, InstrumentFrame::DataSize - 2);
    cursor.PutLong(-1);
    EXPECT_TRUE(cursor.overflowed());
    EXPECT_EQ(request.Data[InstrumentFrame::DataSize - 1], 0xFF);
}

// Day number 29221 is 1980-01-01, so 86400 seconds land on the next day, and the conversion holds
// both ways for each case.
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
    // 59.6 s into the second day rounds to 60, giving 86400 + 60.
    EXPECT_EQ(InstrumentTime(29222, 59.6), 86460);
}
