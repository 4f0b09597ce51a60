/*
 * Checks the 16-bit check value of the link against known inputs. It also checks that the count is
 * clamped to the buffer's size and treated as zero when negative. Finally, `AppendCrc` must write
 * the value low byte first right after the counted bytes, growing the buffer only when the counted
 * bytes reach its end.
 */
#include "instrument/link/check_value.h"

#include <gtest/gtest.h>

using namespace modDRAVONTransfer;

TEST(CheckValue, KnownInputsGiveTheirValues)
{
    const struct {
        QByteArray bytes;
        std::int32_t expected;
    } cases[] = {
        {QByteArray("123456789"), 0x4777},
        {QByteArray("abc"), 0xF76D},
        {QByteArray(), 0x0000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ComputeCrc(c.bytes, std::int32_t(c.bytes.size())), c.expected) << c.bytes.data();
}

TEST(CheckValue, CountsOnlyTheFirstBytesAndNeverPastTheBuffer)
{
    EXPECT_EQ(ComputeCrc(QByteArray("123456789XYZ"), 9), 0x4777);
    // A count past the buffer is clamped to its size, and a negative count gives the same value as
    // an empty input.
    EXPECT_EQ(ComputeCrc(QByteArray("abc"), 100), 0xF76D);
    EXPECT_EQ(ComputeCrc(QByteArray("abc"), -5), 0);
}

TEST(CheckValue, AppendWritesLowByteFirstAndGrowsTheBuffer)
{
    QByteArray buffer("123456789");
    AppendCrc(buffer, 9);
    ASSERT_EQ(buffer.size(), 11);
    EXPECT_EQ(std::uint8_t(buffer[9]), 0x77);
    EXPECT_EQ(std::uint8_t(buffer[10]), 0x47);

    // A longer buffer keeps its size; the value goes behind the counted bytes.
    QByteArray longer("abcdefgh");
    // Only three bytes are counted here, so the value overwrites bytes 3 and 4, and the bytes
    // after them stay.
    AppendCrc(longer, 3);
    EXPECT_EQ(longer.size(), 8);
    EXPECT_EQ(std::uint8_t(longer[3]), 0x6D);
    EXPECT_EQ(std::uint8_t(longer[4]), 0xF7);
    EXPECT_EQ(longer.mid(5), QByteArray("fgh"));
}
