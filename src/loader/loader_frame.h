// One request or reply of the firmware loader's link: the instrument link's frame with its own
// start byte and a smaller payload.
#pragma once

#include "instrument/link/link_frame.h"

struct LoaderFrame : LinkFrame<1501, 0x7E> {
    // The most data bytes a request of the loader carries (one block of the image).
    static constexpr int MaxRequestLength = 1023;
};
