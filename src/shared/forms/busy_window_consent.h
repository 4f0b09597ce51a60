// A window that refuses its close while a run of its own is under way (a transfer with the
// instrument, a maintenance run, plots being opened) is asked in the first step of a close that
// takes several windows at once like every other window: while busy it keeps that close
// and comes to the front, where it shows what runs, so that no window closes for an end that
// cannot come and no later window is asked.
#pragma once

#include "shared/closing_consent.h"

class BusyWindowConsent : public ClosingConsent {
public:
    [[nodiscard]] HeldAnswer askToClose() override;

protected:
    // Whether a run of the window's own is under way, during which it refuses its close.
    virtual bool closeRefusedWhileBusy() const = 0;
};
