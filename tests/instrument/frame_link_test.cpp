/*
 * Checks the instrument frame link over a byte-queue serial device on a hand-driven clock: how
 * SendFrame lays a request on the wire, and how ReceiveFrame takes, rejects, retries or gives up
 * on replies. The fixture's link counts its processEvents calls in yields. ByteQueueSerial records
 * each write, purge and read, so tests can check what reached the device. Replies are built with
 * EncodeFrame, and WaitSeconds is timed against the manual clock.
 */
#include "instrument/link/byte_queue_serial.h"
#include "instrument/link/check_value.h"
#include "instrument/link/frame_link.h"

#include <gtest/gtest.h>

using namespace modDRAVONTransfer;

namespace {

// A reply frame on the wire, with a correct check value unless told otherwise.
QByteArray replyBytes(std::uint8_t command, std::uint8_t status, const QByteArray &data,
                      std::int32_t address = 0)
{
    return EncodeFrame(FrameOf(command, status, data, address));
}

// Each test gets a fresh clock, device and link. The link is declared last because it is built
// from the device and clock above it, and member order sets the order of initialization.
class FrameLink : public testing::Test {
protected:
    ManualClock clock;
    ByteQueueSerial device{clock};
    int yields = 0;
    InstrumentLink link{device, clock, [this] { ++yields; }};
    InstrumentFrame reply;
};

} // namespace

// The expected bytes give the layout: start byte 0x3C, command 20 as 0x14, then a zero status and
// a zero two-byte length, then the address 0x01020304 low byte first. These nine header bytes are
// followed by a two-byte check value over them, also low byte first.
TEST_F(FrameLink, AnEmptyRequestIsElevenBytes)
{
    InstrumentFrame request;
    request.Command = 20;
    request.Address = 0x01020304;
    ASSERT_TRUE(SendFrame(link, request));
    EXPECT_EQ(request.Start, 0x3C);
    ASSERT_EQ(device.written().size(), 1);
    const QByteArray wire = device.written().front();
    ASSERT_EQ(wire.size(), 11);
    EXPECT_EQ(wire.left(9), QByteArray::fromHex("3c14000000" "04030201"));
    const std::int32_t crc = ComputeCrc(wire, 9);
    EXPECT_EQ(std::uint8_t(wire[9]), crc & 0xFF);
    EXPECT_EQ(std::uint8_t(wire[10]), crc >> 8);
}

// With Length 2 the frame is 9 + 2 + 2 = 13 bytes, with the data at offset 9. Lengths 4097 and -1
// are refused before any write, so the device still holds only the first frame.
TEST_F(FrameLink, ARequestCarriesItsLengthOfDataInOneWrite)
{
    InstrumentFrame request;
    request.Command = 26;
    request.Length = 2;
    request.Data[0] = 7;
    request.Data[1] = 0;
    request.Data[2] = 99;   // beyond the length: not sent
    ASSERT_TRUE(SendFrame(link, request));
    EXPECT_EQ(device.written().front().size(), 13);
    EXPECT_EQ(device.written().front().mid(9, 2), QByteArray::fromHex("0700"));

    request.Length = 4097;
    EXPECT_FALSE(SendFrame(link, request));
    request.Length = -1;
    EXPECT_FALSE(SendFrame(link, request));
    EXPECT_EQ(device.written().size(), 1);
}

// A whole frame is taken with no purge and one processEvents call.
TEST_F(FrameLink, AGoodReplyIsTakenWhole)
{
    device.feed(replyBytes(21, 0, QByteArray("\x01\x02\x03", 3), 17));
    ASSERT_TRUE(ReceiveFrame(link, reply));
    EXPECT_EQ(reply.Command, 21);
    EXPECT_EQ(reply.Status, 0);
    EXPECT_EQ(reply.Length, 3);
    EXPECT_EQ(reply.Address, 17);
    EXPECT_EQ(reply.Data[2], 3);
    EXPECT_EQ(device.purges(), 0);
    EXPECT_EQ(yields, 1);
}

// Data past the second reply's two bytes must read zero, not the 'x' bytes of the 114-byte reply
// before it.
TEST_F(FrameLink, AShortReplyLeavesNothingOfAnEarlierLongerOne)
{
    device.feed(replyBytes(21, 0, QByteArray(114, 'x')));
    ASSERT_TRUE(ReceiveFrame(link, reply));
    device.feed(replyBytes(21, 0, QByteArray(2, 'y')));
    ASSERT_TRUE(ReceiveFrame(link, reply));
    EXPECT_EQ(reply.Data[1], 'y');
    EXPECT_EQ(reply.Data[2], 0);
    EXPECT_EQ(reply.Data[113], 0);
}

// Bytes 3 and 4 hold the length low byte first, so 0x00,0x10 gives 4096 and a high byte of 0xFF
// makes it negative. Each case gets its own device and link so its purge and read counts are its
// own, and at most two reads shows there is no retry.
TEST_F(FrameLink, RejectedFramesFailAtOnceAndPurge)
{
    QByteArray badCheck = replyBytes(20, 0, "418");
    badCheck[badCheck.size() - 1] = char(badCheck.back() ^ 0x55);
    QByteArray stray = QByteArray("\x11\x22", 2) + replyBytes(20, 0, "418");
    QByteArray tooLong = replyBytes(20, 0, "418");
    tooLong[3] = char(0x00);
    tooLong[4] = char(0x10);   // 4096
    tooLong += QByteArray(4096, '\0');
    QByteArray negative = replyBytes(20, 0, "418");
    negative[4] = char(0xFF);
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"bad check value", badCheck},
        {"stray leading bytes", stray},
        {"length 4096", tooLong},
        {"negative length", negative},
    };
    for (const auto &c : cases) {
        ByteQueueSerial dev(clock);
        InstrumentLink l{dev, clock, {}};
        dev.feed(c.bytes);
        dev.feed(replyBytes(20, 0, "418"));   // a good frame behind it is not read
        EXPECT_FALSE(ReceiveFrame(l, reply)) << c.name;
        EXPECT_EQ(dev.purges(), 1) << c.name;
        EXPECT_LE(dev.reads(), 2) << c.name;
    }
}

// With the device never answering, three attempts take 0.6 s on the manual clock, 0.2 s each. The
// reply is left with status 255 and length -1.
TEST_F(FrameLink, NoReplyCostsThreeTimeOutsThenFails)
{
    const double start = clock.seconds();
    EXPECT_FALSE(ReceiveFrame(link, reply));
    EXPECT_NEAR(clock.seconds() - start, 0.6, 1e-9);
    EXPECT_EQ(device.purges(), 1);
    EXPECT_EQ(reply.Status, 255);
    EXPECT_EQ(reply.Length, -1);
}

TEST_F(FrameLink, AReplyWithoutStartByteIsReadAgain)
{
    // Nine bytes of noise use up the first attempt; the frame behind them is read by the second.
    device.feed(QByteArray(9, '\x01'));
    device.feed(replyBytes(23, 0, {}));
    EXPECT_TRUE(ReceiveFrame(link, reply));
    EXPECT_EQ(reply.Command, 23);
}

// WaitSeconds ends between 0.5 and 0.52 s and calls processEvents more than ten times on the way,
// which is where a test can press Abort during a wait.
TEST_F(FrameLink, WaitSecondsWaitsLongerThanAskedAndYields)
{
    const double start = clock.seconds();
    WaitSeconds(link, 0.5f);
    EXPECT_GT(clock.seconds() - start, 0.5);
    EXPECT_LT(clock.seconds() - start, 0.52);
    EXPECT_GT(yields, 10);
}
