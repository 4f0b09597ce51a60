/*
 * Tests the instrument session: version replies and route headers parsed into
 * InstrumentSessionState, the display lines built from that state, and the version and header
 * handshakes over a link to a simulated instrument. The handshakes keep the version and serial in
 * Settings, and a rig with an injected fault checks that a late reply is not taken by the next
 * request. It also tests InstrumentDevice's owner, which gives the device to one holder at a time
 * and hands out a single transfer slot.
 */
#include "instrument/faulty_usb_serial.h"
#include "instrument/instrument_device.h"
#include "instrument/instrument_session.h"
#include "instrument/simulated_instrument.h"
#include "instrument_rig.h"
#include "platform/system/settings.h"

#include <gtest/gtest.h>

using namespace InstrumentSession;

TEST(InstrumentSession, VersionRepliesReadAsHundredths)
{
    const struct {
        QByteArray digits;
        std::optional<QString> version;
    } cases[] = {
        {"418", QString("4.18")}, {" 5 ", QString("0.05")}, {"", std::nullopt},
        {"   ", std::nullopt},    {"4x", std::nullopt},     {"1000", QString("10.00")},
        // Versions are compared as 32-bit whole numbers of hundredths: nothing beyond is one.
        {"2147483647", QString("21474836.47")}, {"2147483648", std::nullopt},
        {"0000000000000000418", QString("4.18")}, {QByteArray(60, '9'), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseFirmwareVersion(c.digits), c.version) << c.digits.data();
}

// The header is a four-byte id (7), a two-byte record count (6) and a two-byte measured count (2),
// each low byte first, followed by the name. The line break and trailing space of the name do not
// reach InstrumentRouteName.
TEST(InstrumentSession, RouteHeadersFillTheRouteValues)
{
    InstrumentSessionState state;
    TakeRouteHeader(QByteArray::fromHex("07000000" "0600" "0200") + "Mon\r\nday \0  ", state);
    EXPECT_EQ(state.RouteDatabaseID, 7);
    EXPECT_EQ(state.RouteRecordCount, 6);
    EXPECT_EQ(state.RouteMeasuredCount, 2);
    EXPECT_EQ(state.InstrumentRouteName, "Monday");
    EXPECT_TRUE(state.HoldsRoute);
    // No route: every route value is reset, not left from the route before.
    TakeRouteHeader(QByteArray(), state);
    EXPECT_EQ(state.RouteDatabaseID, 0);
    EXPECT_EQ(state.RouteRecordCount, 0);
    EXPECT_EQ(state.RouteMeasuredCount, 0);
    EXPECT_EQ(state.InstrumentRouteName, "");
    EXPECT_FALSE(state.HoldsRoute);
    // A route is held as long as the header names one, even without a name.
    TakeRouteHeader(QByteArray::fromHex("07000000" "0000" "0000"), state);
    EXPECT_TRUE(state.HoldsRoute);
}

// Leading zeros of the serial go, so DR000123 shows 123, and a serial without digits shows 0. The
// 'records / measured' line appears only when a route name is given; otherwise the route reads
// (none).
TEST(InstrumentSession, TheDisplayShowsSerialVersionAndRoute)
{
    EXPECT_EQ(SerialNumberShown("DR000123"), "123");
    EXPECT_EQ(SerialNumberShown("XYZ"), "0");
    InstrumentSessionState state;
    state.FirmwareVersion = "4.18";
    state.RouteRecordCount = 12;
    state.RouteMeasuredCount = 3;
    EXPECT_EQ(DisplayLines("DR000123", state, ""),
              QStringList({"Serial no.: 123", "Version: 4.18", "Route: (none)"}));
    EXPECT_EQ(DisplayLines("DR000123", state, "Monday"),
              QStringList({"Serial no.: 123", "Version: 4.18", "Route: Monday", "12 / 3"}));
}

// Proceed_GV stores the version and serial under Tavrel/Dravon. A failed version reply leaves both
// the state's version and the stored setting at the last good value.
TEST(InstrumentSession, TheHandshakeReadsVersionAndHeaderAndKeepsTheSettings)
{
    ManualClock clock;
    SimulatedInstrument instrument(clock);
    ASSERT_EQ(instrument.openBySerial(instrument.serialNumber), UsbOk);
    InstrumentLink link{instrument, clock, {}};
    InstrumentSessionState state;
    ASSERT_TRUE(Proceed_GV(link, state, "DR000123"));
    EXPECT_EQ(state.FirmwareVersion, "4.18");
    EXPECT_EQ(Settings::GetSetting("Tavrel", "Dravon", "Software_version"), "4.18");
    EXPECT_EQ(Settings::GetSetting("Tavrel", "Dravon", "Serial_no"), "DR000123");
    // A non-zero id set first shows that a header without a route resets it, while Proceed_GH
    // still succeeds.
    state.RouteDatabaseID = 5;
    EXPECT_TRUE(Proceed_GH(link, state));   // no route held
    EXPECT_EQ(state.RouteDatabaseID, 0);
    instrument.versionDigits = "  ";
    EXPECT_FALSE(Proceed_GV(link, state, "DR000123"));
    // A reply of 60 digits is no version: neither shown nor kept.
    instrument.versionDigits = QByteArray(60, '7');
    EXPECT_FALSE(Proceed_GV(link, state, "DR000123"));
    EXPECT_EQ(state.FirmwareVersion, "4.18");
    EXPECT_EQ(Settings::GetSetting("Tavrel", "Dravon", "Software_version"), "4.18");
}

// A version reply that comes after the reader's time-outs fails that request; the next request
// does not take it (or the second reply to the version request) for its own.
TEST(InstrumentSession, AReplyAfterTheTimeOutsIsTakenForNoOtherRequest)
{
    // The fault makes the reply to the first version request arrive after the time-outs. Each
    // later call then gets its own reply, as the matching version, route values and clock result
    // show.
    InstrumentRig rig;
    SimulatedInstrument &instrument = rig.instrument;
    instrument.route.hasRoute = true;
    instrument.route.databaseId = 7;
    instrument.route.recordCount = 6;
    instrument.route.name = "Monday";
    rig.faulty.add(FirmwareVersionCommand, 1, LinkFault::ReplyAfterTimeouts);
    const InstrumentLink &link = rig.link;
    InstrumentSessionState state;
    EXPECT_FALSE(Proceed_GV(link, state, "DR000123"));
    EXPECT_TRUE(Proceed_GV(link, state, "DR000123"));
    EXPECT_EQ(state.FirmwareVersion, "4.18");
    EXPECT_TRUE(Proceed_GH(link, state));
    EXPECT_EQ(state.RouteDatabaseID, 7);
    EXPECT_EQ(state.RouteRecordCount, 6);
    EXPECT_EQ(state.InstrumentRouteName, "Monday");
    EXPECT_EQ(SetInstrumentClock(link, state, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))),
              ClockResult::Set);
}

namespace {

// The owner takes over the simulated instrument and its clock, while the raw instrument pointer is
// kept for inspecting the device. holderA and holderB serve only as addresses that identify who
// holds the device.
class Device : public testing::Test {
protected:
    SimulatedInstrument *instrument = nullptr;
    std::unique_ptr<InstrumentDevice::Owner> owner;
    int holderA = 0, holderB = 0;

    void SetUp() override
    {
        auto clock = std::make_unique<ManualClock>();
        auto sim = std::make_unique<SimulatedInstrument>(*clock);
        instrument = sim.get();
        owner = std::make_unique<InstrumentDevice::Owner>(std::move(sim), std::move(clock));
    }
};

} // namespace

// A good open sets 230400 baud and a 200 ms read time-out and gives the device only to its holder.
// Two attached instruments, none attached, or a missing library each give their own result. After
// SeveralAttached the holder gets no device, and after Failed no serial is shown.
TEST_F(Device, OpeningSetsTheLineUp)
{
    using InstrumentDevice::OpenResult;
    EXPECT_EQ(owner->open(&holderA), OpenResult::Open);
    EXPECT_EQ(owner->InstrumentSerial(), "DR000123");
    EXPECT_EQ(instrument->baudRate, 230400);
    EXPECT_EQ(instrument->readTimeoutMs, 200);
    EXPECT_TRUE(owner->deviceFor(&holderA));
    EXPECT_FALSE(owner->deviceFor(&holderB));

    instrument->attached = 2;
    EXPECT_EQ(owner->open(&holderA), OpenResult::SeveralAttached);
    EXPECT_FALSE(owner->deviceFor(&holderA));
    instrument->attached = 0;
    EXPECT_EQ(owner->open(&holderA), OpenResult::Failed);
    EXPECT_EQ(owner->InstrumentSerial(), "");
    instrument->libraryMissing = true;
    EXPECT_EQ(owner->open(&holderA), OpenResult::LibraryMissing);
}

// Opening for B opens the device a second time, after which A no longer gets it. A's later close
// must leave B's handle alone, and only B's close shuts the instrument.
TEST_F(Device, ASecondOpeningClosesTheFirstHandle)
{
    ASSERT_EQ(owner->open(&holderA), InstrumentDevice::OpenResult::Open);
    ASSERT_EQ(owner->open(&holderB), InstrumentDevice::OpenResult::Open);
    EXPECT_EQ(instrument->opens, 2);
    EXPECT_FALSE(owner->deviceFor(&holderA));
    EXPECT_TRUE(owner->deviceFor(&holderB));
    // The window that lost the device closes nothing of the other's.
    owner->close(&holderA);
    EXPECT_TRUE(owner->deviceFor(&holderB));
    owner->close(&holderB);
    EXPECT_FALSE(instrument->isOpen());
}

// TransferSlot tests true only when it got the slot. The refused second slot going out of scope
// does not free the slot, since the first still holds it.
TEST_F(Device, OneTransferAtATime)
{
    InstrumentDevice::TransferSlot first(*owner);
    EXPECT_TRUE(first);
    {
        InstrumentDevice::TransferSlot second(*owner);
        EXPECT_FALSE(second);
    }
    EXPECT_TRUE(owner->transferBusy());
}
