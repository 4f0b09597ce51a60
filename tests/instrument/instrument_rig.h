// A simulated instrument behind a fault-injecting converter on a hand-driven clock, with the
// converter open and short time-outs, and the link over it. A fixture makes one anew for every
// run, so that a test may start over inside itself.
#pragma once

#include "instrument/faulty_usb_serial.h"
#include "instrument/link/frame_link.h"
#include "instrument/link/monotonic_clock.h"
#include "instrument/simulated_instrument.h"

#include <functional>
#include <gtest/gtest.h>

struct InstrumentRig {
    // `processEvents` runs whenever the link waits (a test presses Abort there).
    explicit InstrumentRig(std::function<void()> processEvents = {})
    {
        link.processEvents = std::move(processEvents);
        EXPECT_EQ(faulty.openBySerial(instrument.serialNumber), UsbOk);
        EXPECT_EQ(faulty.setTimeouts(200, 200), UsbOk);
    }

    ManualClock clock;
    SimulatedInstrument instrument{clock};
    FaultyUsbSerial faulty{instrument, clock};
    InstrumentLink link{faulty, clock, {}};
};
