/*
 * Keeps the program's single Owner and hands its converter to one holder at a time. owner() builds
 * the Owner on first use and install() replaces it. open() closes any earlier handle, refuses two
 * or more listed converters, opens the converter by serial number and sets its line up. deviceFor
 * and linkDevice then give the device only to that holder; a holder that lost it gets null or a
 * NoDevice on which every call fails. beginTransfer and endTransfer guard one program-wide flag,
 * so a second transfer is refused while one runs.
 */
#include "instrument/instrument_device.h"

#include "instrument/balancing_bytes.h"
#include "instrument/data_logger_bytes.h"
#include "instrument/link/frame_link.h"
#include "instrument/simulated_instrument.h"
#include "instrument/link/instrument_values.h"
#include "platform/usb/ftdi_usb_serial.h"
#include <tuple>

namespace InstrumentDevice {

namespace {

// A function-local static, so owner() and install() share one slot that is created on first use.
std::unique_ptr<Owner> &installed()
{
    static std::unique_ptr<Owner> theOwner;
    return theOwner;
}

// Only the exact value "1" gives the simulated instrument, filled with spectra, log records and
// balancing files; any other value, or none, gives the FTDI converter. Both kinds of device get
// the clock made here, and the Owner keeps it.
std::unique_ptr<Owner> programOwner()
{
    auto clock = std::make_unique<SteadyClock>();
    if (qgetenv(SimulatedVariable) == "1") {
        auto simulated = std::make_unique<SimulatedInstrument>(*clock);
        // The lambda gives the instrument time of one hour before the moment it is called.
        simulated->measureOnLoad = [] {
            return modDRAVONTransfer::InstrumentTimeOf(QDateTime::currentDateTime().addSecs(-3600));
        };
        simulated->measureSpectra = true;
        // Two hours of logging this morning, for the data-logger window.
        simulated->logRecords = LoggerBytes::sampleLog(QDateTime(QDate::currentDate(), QTime(8, 0)), 120);
        // Three balancing files, for the balancing viewer.
        const BalancingBytes::SampleFiles balancing = BalancingBytes::sampleFiles(QDateTime::currentDateTime());
        simulated->onePlaneFiles = balancing.onePlane;
        simulated->threePointFiles = balancing.threePoint;
        return std::make_unique<Owner>(std::move(simulated), std::move(clock));
    }
    return std::make_unique<Owner>(std::make_unique<FtdiUsbSerial>(), std::move(clock));
}

} // namespace

Owner::Owner(std::unique_ptr<UsbSerial> serial, std::unique_ptr<MonotonicClock> clock)
    : serial(std::move(serial)), monotonic(std::move(clock))
{
}

// The serial device may refer to the clock: it goes first.
Owner::~Owner()
{
    // Members are destroyed in reverse order of declaration, which would drop the clock before the
    // serial device; resetting here first reverses that.
    serial.reset();
}

OpenResult Owner::open(const void *holder)
{
    // Whoever held the device gives it up: its handle is closed, not dropped.
    serial->close();
    // The holder is cleared before any listing, so every failure below leaves no one holding the
    // device.
    holderOf = nullptr;

    const UsbListing descriptions = serial->list(UsbSerial::ListBy::Description);
    if (descriptions.libraryMissing)
        return OpenResult::LibraryMissing;
    if (descriptions.status != UsbOk)
        return OpenResult::Failed;
    // Two or more converters stop the opening here, and the serial-number listing below is checked
    // the same way.
    if (descriptions.names.size() >= 2)
        return OpenResult::SeveralAttached;
    const UsbListing serials = serial->list(UsbSerial::ListBy::SerialNumber);
    if (serials.status != UsbOk)
        return OpenResult::Failed;
    if (serials.names.size() >= 2)
        return OpenResult::SeveralAttached;
    // value(0) gives an empty string when nothing is listed, rather than failing; any NUL
    // characters are then stripped from the serial number.
    serialNumber = serials.names.value(0);
    serialNumber.remove(QChar(0));

    if (serial->openBySerial(serialNumber.toLatin1()) != UsbOk)
        return OpenResult::Failed;
    using namespace modDRAVONTransfer;
    // The steps run in order and stop at the first refusal: reset, baud rate, 8 data bits with the
    // other two characteristics at 0, no flow control, then the same time-out for both directions.
    const bool setUp = serial->reset() == UsbOk && serial->setBaudRate(BaudRate) == UsbOk
                       && serial->setDataCharacteristics(8, 0, 0) == UsbOk
                       && serial->setFlowControl(0, 0, 0) == UsbOk
                       && serial->setTimeouts(TimeoutMs, TimeoutMs) == UsbOk;
    // A failed setup closes the handle while holderOf stays null, so no window is left holding a
    // half-set-up device.
    if (!setUp) {
        serial->close();
        return OpenResult::Failed;
    }
    // A refused purge fails the next send too, and a stale reply cannot pass as the answer.
    std::ignore = serial->purge(UsbSerial::PurgeReceive | UsbSerial::PurgeTransmit);
    holderOf = holder;
    return OpenResult::Open;
}

void Owner::close(const void *holder)
{
    // Only the current holder closes; a window that lost the device to a newer opening returns
    // without touching it.
    if (holder != holderOf)
        return;
    serial->close();
    holderOf = nullptr;
}

UsbSerial *Owner::deviceFor(const void *holder)
{
    // A null holder never matches, even while holderOf is null, and a device that is no longer
    // open is refused as well.
    return holder && holder == holderOf && serial->isOpen() ? serial.get() : nullptr;
}

bool Owner::beginTransfer()
{
    // A caller that gets true must call endTransfer, as TransferSlot does in its destructor;
    // otherwise every later transfer is refused.
    if (transferRunning)
        return false;
    transferRunning = true;
    return true;
}

namespace {

// What a window that lost the device talks to: every call fails, as on a pulled cable.
class NoDevice : public UsbSerial {
public:
    UsbListing listImpl(ListBy) override { return {false, UsbFailed, {}}; }
    UsbStatus openBySerialImpl(const QByteArray &) override { return UsbFailed; }
    bool isOpen() const override { return false; }
    UsbStatus resetImpl() override { return UsbFailed; }
    UsbStatus setBaudRateImpl(int) override { return UsbFailed; }
    UsbStatus setDataCharacteristicsImpl(int, int, int) override { return UsbFailed; }
    UsbStatus setFlowControlImpl(int, char, char) override { return UsbFailed; }
    UsbStatus setTimeoutsImpl(int, int) override { return UsbFailed; }
    UsbStatus purgeImpl(int) override { return UsbFailed; }
    UsbStatus readImpl(int, QByteArray &bytes) override
    {
        bytes.clear();
        return UsbFailed;
    }
    UsbStatus writeImpl(const QByteArray &) override { return UsbFailed; }
    void close() override {}
};

} // namespace

UsbSerial &Owner::linkDevice(const void *holder)
{
    // One static NoDevice serves every lost holder, so the reference returned stays valid for the
    // whole run.
    static NoDevice none;
    UsbSerial *device = deviceFor(holder);
    return device ? *device : none;
}

Owner &owner()
{
    // After install(nullptr) the slot is empty, so the next call builds the program's owner again
    // from the environment.
    if (!installed())
        installed() = programOwner();
    return *installed();
}

void install(std::unique_ptr<Owner> replacement)
{
    // The previous owner and its device are destroyed here, so references taken from it earlier
    // must not be used afterwards.
    installed() = std::move(replacement);
}

} // namespace InstrumentDevice
