/*
 * Tests sending and receiving loader frames over a byte-queue converter run on a manual clock.
 * Each receive case feeds prepared bytes, then checks the returned size, the status number, the
 * reply fields and how many reads, purges and yields the link made. FailingReadsSerial makes the
 * first reads fail to show how a later attempt is numbered. The last tests open the simulated
 * loader for several attached counts and check the failure texts.
 */
#include "instrument/link/byte_queue_serial.h"
#include "instrument/link/check_value.h"
#include "loader/loader_link.h"
#include "loader/simulated_loader.h"

#include <gtest/gtest.h>

using namespace modCommon;

namespace {

// Bytes of a whole encoded frame, check value included, with the record's DataSize as the data
// capacity.
QByteArray loaderFrameBytes(std::uint8_t command, std::uint8_t status, const QByteArray &data,
                            std::int32_t address = 0)
{
    return EncodeLoaderFrame(modDRAVONTransfer::LinkFrameOf<LoaderFrame>(
        command, status, data, address, LoaderFrame::DataSize));
}

// A converter whose first reads fail, then hands out its bytes.
class FailingReadsSerial : public ByteQueueSerial {
public:
    using ByteQueueSerial::ByteQueueSerial;
    // Reads still to fail; each failed read returns UsbFailed with no bytes and counts down, after
    // which reads go to the queue.
    int failingReads = 0;
    UsbStatus readImpl(int count, QByteArray &bytes) override
    {
        if (failingReads > 0) {
            --failingReads;
            bytes.clear();
            return UsbFailed;
        }
        return ByteQueueSerial::readImpl(count, bytes);
    }
};

class LoaderLink : public testing::Test {
protected:
    ManualClock clock;
    FailingReadsSerial device{clock};
    int yields = 0;
    // The yield callback only counts, so a test can check how often a receive gave way.
    InstrumentLink link{device, clock, [this] { ++yields; }};
    LoaderFrame reply;
    int status = -1;
};

} // namespace

TEST_F(LoaderLink, ASendWritesTheStartByteHeadDataAndCheckValueInOneWrite)
{
    LoaderFrame request;
    request.Command = 4;
    request.Length = 3;
    request.Address = 0x00012345;
    request.Data[0] = 1;
    request.Data[1] = 2;
    request.Data[2] = 3;
    request.Data[3] = 99;  // beyond the length: not sent
    // 14 bytes: start, command, status, a 16-bit length and a 32-bit address both low byte first,
    // 3 data bytes and a 2-byte check value; the send also sets Start to 0x7E.
    EXPECT_EQ(SendLoaderFrame(link, request), 14);
    EXPECT_EQ(request.Start, 0x7E);
    ASSERT_EQ(device.written().size(), 1);
    const QByteArray wire = device.written().front();
    EXPECT_EQ(wire.left(12), QByteArray::fromHex("7e04000300" "45230100" "010203"));
    // The check value covers the 12 bytes before it and goes out low byte first.
    const std::int32_t crc = modDRAVONTransfer::ComputeCrc(wire, 12);
    EXPECT_EQ(std::uint8_t(wire[12]), crc & 0xFF);
    EXPECT_EQ(std::uint8_t(wire[13]), crc >> 8);

    // A negative length or one past DataSize sends nothing and returns 0, as the unchanged write
    // count confirms.
    for (std::int16_t bad : {std::int16_t(-1), std::int16_t(LoaderFrame::DataSize + 1)}) {
        request.Length = bad;
        EXPECT_EQ(SendLoaderFrame(link, request), 0) << bad;
    }
    EXPECT_EQ(device.written().size(), 1);
}

TEST_F(LoaderLink, AWholeReplyGivesItsSizeAndFields)
{
    device.feed(loaderFrameBytes(1, 9, "DRAVON V4", 0x1234));
    // 9 data bytes plus 11 fixed ones, a 9-byte head and the 2-byte check value; the head and the
    // rest take one read each.
    EXPECT_EQ(ReceiveLoaderFrame(link, status, reply), 9 + 11);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reply.Start, 0x7E);
    EXPECT_EQ(reply.Command, 1);
    EXPECT_EQ(reply.Status, 9);
    EXPECT_EQ(reply.Length, 9);
    EXPECT_EQ(reply.Address, 0x1234);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(reply.Data.data()), 9), "DRAVON V4");
    EXPECT_EQ(device.reads(), 2);
    EXPECT_EQ(yields, 1);

    device.feed(loaderFrameBytes(6, 6, {}));
    EXPECT_EQ(ReceiveLoaderFrame(link, status, reply), 11);
}

// A start byte behind a few stray bytes: the head bytes that the strays took are read after it,
// so the frame is whole and its check value is read from its own bytes.
TEST_F(LoaderLink, AStartByteFoundLateStillGivesTheWholeFrame)
{
    for (int strays = 1; strays <= 7; ++strays) {
        SCOPED_TRACE(strays);
        // Runs of 1 to 7 stray bytes; the empty queue afterwards shows no byte of the frame was
        // left behind.
        device.feed(QByteArray(strays, '\x01') + loaderFrameBytes(4, 6, "abcdef", 0x400));
        EXPECT_EQ(ReceiveLoaderFrame(link, status, reply), 6 + 11);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(reply.Address, 0x400);
        EXPECT_EQ(reply.Data[5], 'f');
        EXPECT_TRUE(device.pending().isEmpty());
    }
}

TEST_F(LoaderLink, ALengthOutsideTheRecordIsRefusedWithoutReadingIt)
{
    for (int length : {-2, LoaderFrame::DataSize + 1, 0x7FFF}) {
        SCOPED_TRACE(length);
        QByteArray bytes = loaderFrameBytes(1, 9, {});
        bytes[3] = char(length & 0xFF);
        bytes[4] = char((length >> 8) & 0xFF);
        // Only the 9-byte head is fed, three times, so each of the three attempts reads a head and
        // refuses its length without reading data; the reply's Length stays cleared.
        device.feed(bytes.left(9).repeated(3));
        const int readsBefore = device.reads();
        EXPECT_EQ(ReceiveLoaderFrame(link, status, reply), 0);
        EXPECT_EQ(status, LengthOutOfRange);
        EXPECT_EQ(device.reads() - readsBefore, 3);  // the heads only
        EXPECT_EQ(reply.Length, 0);
    }
}

TEST_F(LoaderLink, NoBytesFailThreeTimesAndEmptyBothBuffers)
{
    // With nothing to read all three attempts come up short, the buffers are purged once, and the
    // link yields once per attempt.
    EXPECT_EQ(ReceiveLoaderFrame(link, status, reply), 0);
    EXPECT_EQ(status, HeadShort);
    EXPECT_EQ(device.reads(), 3);
    EXPECT_EQ(device.purges(), 1);
    EXPECT_EQ(yields, 3);
}

TEST_F(LoaderLink, NoStartByteAmongTheFirstEightBytes)
{
    // The start byte sits at offset 8, just past the first eight bytes searched.
    device.feed(QByteArray(8, '\x00') + QByteArray("\x7E", 1) + QByteArray(18, '\x00'));
    EXPECT_EQ(ReceiveLoaderFrame(link, status, reply), 0);
    EXPECT_EQ(status, NoStartByte);
}

TEST_F(LoaderLink, AWrongCheckValueEndsAtOnceKeepingTheFields)
{
    QByteArray bytes = loaderFrameBytes(10, 13, "xy");
    bytes[bytes.size() - 1] = char(bytes.back() ^ 0x01);
    device.feed(bytes);
    // The result is 0, yet the status stays 0 and the fields stay decoded, with no second attempt
    // and no purge.
    EXPECT_EQ(ReceiveLoaderFrame(link, status, reply), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reply.Status, 13);
    EXPECT_EQ(reply.Data[1], 'y');
    EXPECT_EQ(device.reads(), 2);
    EXPECT_EQ(device.purges(), 0);
}

TEST_F(LoaderLink, AFrameOnALaterAttemptIsNumberedByIt)
{
    device.failingReads = 1;
    device.feed(loaderFrameBytes(9, 6, {}, 0x3C000));
    EXPECT_EQ(ReceiveLoaderFrame(link, status, reply), 11);
    // The status is 100 plus the failed attempts before the frame: one failed read gives 101, two
    // give 102, and three use up every attempt.
    EXPECT_EQ(status, 101);

    device.failingReads = 2;
    device.feed(loaderFrameBytes(9, 6, {}));
    EXPECT_EQ(ReceiveLoaderFrame(link, status, reply), 11);
    EXPECT_EQ(status, 102);

    device.failingReads = 3;
    EXPECT_EQ(ReceiveLoaderFrame(link, status, reply), 0);
    EXPECT_EQ(status, HeadReadFailed);
}

TEST_F(LoaderLink, TheReplyIsClearedBeforeEachReceive)
{
    device.feed(loaderFrameBytes(10, 13, "old"));
    ASSERT_GT(ReceiveLoaderFrame(link, status, reply), 0);
    ASSERT_EQ(reply.Status, 13);
    // Nothing is fed, so this receive fails, and each field checked is zero rather than the old
    // frame's value.
    EXPECT_EQ(ReceiveLoaderFrame(link, status, reply), 0);
    EXPECT_EQ(reply.Status, 0);
    EXPECT_EQ(reply.Command, 0);
    EXPECT_EQ(reply.Length, 0);
    EXPECT_EQ(reply.Data[0], 0);
}

TEST_F(LoaderLink, TheRestOfAFrameCutShort)
{
    device.feed(loaderFrameBytes(4, 6, "abcdef").left(12));
    EXPECT_EQ(ReceiveLoaderFrame(link, status, reply), 0);
    EXPECT_EQ(status, HeadShort);  // the last attempts find nothing at all
    device.feed(loaderFrameBytes(4, 6, "abcdef").left(12) + loaderFrameBytes(4, 6, "ghijkl"));
    // The cut frame takes the next one's first bytes as its rest: its check value fails.
    EXPECT_EQ(ReceiveLoaderFrame(link, status, reply), 0);
}

namespace {

// One opening case: the devices the simulated loader reports, whether its library is missing, and
// the result expected; name labels the generated test.
struct OpeningCase {
    const char *name;
    int attached;
    bool libraryMissing;
    LoaderDevice::OpenResult expected;
};

class LoaderOpening : public testing::TestWithParam<OpeningCase> {};

} // namespace

TEST_P(LoaderOpening, ListsOpensAndSetsTheLineUp)
{
    const OpeningCase &c = GetParam();
    ManualClock clock;
    SimulatedLoader loader(clock);
    loader.attached = c.attached;
    loader.libraryMissing = c.libraryMissing;
    QString serial;
    // The device ends open only for Open, which also gives the serial number and sets a 500 ms
    // read timeout.
    EXPECT_EQ(LoaderDevice::Open(loader, serial), c.expected);
    EXPECT_EQ(loader.isOpen(), c.expected == LoaderDevice::OpenResult::Open);
    if (c.expected == LoaderDevice::OpenResult::Open) {
        EXPECT_EQ(serial, "DR000123");
        EXPECT_EQ(loader.readTimeoutMs, 500);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoaderOpening,
    testing::Values(OpeningCase{"one", 1, false, LoaderDevice::OpenResult::Open},
                    OpeningCase{"none", 0, false, LoaderDevice::OpenResult::Failed},
                    OpeningCase{"two", 2, false, LoaderDevice::OpenResult::SeveralAttached},
                    OpeningCase{"nolibrary", 1, true, LoaderDevice::OpenResult::LibraryMissing}),
    [](const testing::TestParamInfo<OpeningCase> &info) { return std::string(info.param.name); });

TEST(LoaderOpeningTexts, AreTheOnesTheUserSees)
{
    // Compared exactly, trailing space included.
    EXPECT_EQ(LoaderDevice::FailureText(LoaderDevice::OpenResult::Failed), "USB Driver failed ");
    EXPECT_EQ(LoaderDevice::FailureText(LoaderDevice::OpenResult::SeveralAttached),
              "More than one Dravon connected");
}
