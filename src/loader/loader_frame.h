// One request or reply of the firmware loader's link: the same fields as the instrument link's
// frame, with its own start byte and a smaller payload.
#pragma once

#include <array>
#include <cstdint>

struct LoaderFrame {
    static constexpr int DataSize = 1501;
    // The most data bytes a request of the loader carries (one block of the image).
    static constexpr int MaxRequestLength = 1023;
    // Start byte, command, status, length and address before the data; the check value after.
    static constexpr int HeadSize = 9;
    static constexpr int CheckSize = 2;
    static constexpr std::uint8_t StartByte = 0x7E;

    std::uint8_t Start = 0;
    std::uint8_t Command = 0;
    std::uint8_t Status = 0;
    std::int16_t Length = 0;
    std::int32_t Address = 0;
    std::array<std::uint8_t, DataSize> Data{};

    // Every field 0, the data included.
    void clear() { *this = LoaderFrame{}; }
};
