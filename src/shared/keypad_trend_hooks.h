// How the manual-entry keypad reaches the manual-entry trend window beside it; the globals hold
// the installed hooks.
#pragma once

#include <cstdint>
#include <functional>

// Installed by the trend window (null: the keypad's Show button stays disabled).
struct KeypadTrendHooks {
    std::function<void()> show;                          // shows the shared window
    std::function<bool()> shown;                         // it is shown
    std::function<void(std::int32_t pointId)> follow;    // reload it for the point
    std::function<void()> close;
};
