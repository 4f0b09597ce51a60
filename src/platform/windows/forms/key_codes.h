// The key codes that the windows' key handlers take: a window turns a Qt key event into one of
// these before its handler runs, so the handlers compare plain numbers.
#pragma once

namespace KeyCode {
constexpr int Ctrl = 17;
constexpr int Escape = 27;
constexpr int Up = 38;
constexpr int Down = 40;
constexpr int Delete = 46;
} // namespace KeyCode
