// The converter the loader program talks to: the real one through its library, or the simulated
// instrument with its boot loader when the program runs in simulated mode.
#pragma once

#include "instrument/link/monotonic_clock.h"
#include "platform/usb/usb_serial.h"

#include <QString>
#include <memory>

class SimulatedLoader;

namespace LoaderDevice {

struct ProgramDevice {
    std::unique_ptr<MonotonicClock> clock;
    std::unique_ptr<UsbSerial> device;
};

// The simulated instrument when TAVREL_SIMULATED_INSTRUMENT is "1" (with the faults that
// TAVREL_SIMULATED_LOADER_FAULTS names), else the converter through its library.
ProgramDevice MakeProgramDevice();

// Injects the faults of a list such as "4/2/lost reply,6/1/stale reply" (command, how-manieth
// request of it, fault as describe() names it); false when an entry cannot be read, which is
// then left out.
bool InjectFaults(SimulatedLoader &loader, const QString &faults);

} // namespace LoaderDevice
