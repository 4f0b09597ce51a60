// One request or reply of the instrument link, and the limits of its payload.
#pragma once

#include <array>
#include <cstdint>

struct InstrumentFrame {
    static constexpr int DataSize = 4097;
    // The most data bytes a request carries, and a reply may carry.
    static constexpr int MaxRequestLength = 4096;
    static constexpr int MaxReplyLength = 4095;
    // Start byte, command, status, length and address before the data; the check value after.
    static constexpr int HeadSize = 9;
    static constexpr int CheckSize = 2;
    static constexpr std::uint8_t StartByte = 0x3C;

    std::uint8_t Start = 0;
    std::uint8_t Command = 0;
    std::uint8_t Status = 0;
    std::int16_t Length = 0;
    std::int32_t Address = 0;
    std::array<std::uint8_t, DataSize> Data{};

    // Every field 0, the data included.
    void clear() { *this = InstrumentFrame{}; }
};
