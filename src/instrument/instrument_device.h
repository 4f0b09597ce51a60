// The program's one instrument converter and who holds it. Every instrument window opens the
// device through here: an opening closes whatever handle was open before, so a handle is never
// left open behind a window, and the window that held it learns at its next exchange that it
// holds it no more. One transfer runs at a time in the whole program.
#pragma once

#include "instrument/link/monotonic_clock.h"
#include "platform/usb/usb_serial.h"

#include <QString>
#include <memory>

namespace InstrumentDevice {

// The outcome of an opening, numbered as the windows report it.
enum class OpenResult {
    Open = 0,             // open and set up
    Failed = 1,           // no converter, or it could not be opened or set up
    SeveralAttached = 2,  // more than one converter is attached; none was opened
    LibraryMissing = 3,   // the converter library could not be loaded
};

// The environment variable that puts the simulated instrument in place of the converter.
inline const char *SimulatedVariable = "TAVREL_SIMULATED_INSTRUMENT";

class Owner {
public:
    Owner(std::unique_ptr<UsbSerial> serial, std::unique_ptr<MonotonicClock> clock);
    ~Owner();

    // Lists the converters (by description, then by serial number), opens the one attached by
    // its serial number and sets its line up; `holder` holds it from then on.
    [[nodiscard]] OpenResult open(const void *holder);
    // Closes the device when `holder` holds it; a window that lost it closes nothing.
    void close(const void *holder);
    // The device while `holder` holds it open; null otherwise.
    UsbSerial *deviceFor(const void *holder);
    // The same, or a device on which every call fails, for a holder that lost it.
    UsbSerial &linkDevice(const void *holder);

    UsbSerial &device() { return *serial; }
    MonotonicClock &clock() { return *monotonic; }
    // The serial number of the last opened converter.
    const QString &InstrumentSerial() const { return serialNumber; }

    // One transfer at a time: true, and busy from then on, when no other transfer runs.
    bool beginTransfer();
    void endTransfer() { transferRunning = false; }
    bool transferBusy() const { return transferRunning; }

private:
    std::unique_ptr<UsbSerial> serial;
    std::unique_ptr<MonotonicClock> monotonic;
    const void *holderOf = nullptr;
    QString serialNumber;
    bool transferRunning = false;
};

// The program's owner: the simulated instrument when the environment variable is "1", else the
// converter through its library; made at the first call.
Owner &owner();
// Puts another device in place (tests); null goes back to the program's choice.
void install(std::unique_ptr<Owner> replacement);

// Holds the program's transfer slot for a scope.
class TransferSlot {
public:
    explicit TransferSlot(Owner &owner) : owner(owner), held(owner.beginTransfer()) {}
    ~TransferSlot()
    {
        if (held)
            owner.endTransfer();
    }
    TransferSlot(const TransferSlot &) = delete;
    TransferSlot &operator=(const TransferSlot &) = delete;
    explicit operator bool() const { return held; }

private:
    Owner &owner;
    bool held;
};

} // namespace InstrumentDevice
