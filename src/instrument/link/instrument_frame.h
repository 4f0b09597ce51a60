// One request or reply of the instrument link, and the limits of its payload.
#pragma once

#include "instrument/link/link_frame.h"

struct InstrumentFrame : LinkFrame<4097, 0x3C> {
    // The most data bytes a request carries, and a reply may carry.
    static constexpr int MaxRequestLength = 4096;
    static constexpr int MaxReplyLength = 4095;
};
