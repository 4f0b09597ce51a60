// The frame both links of the instrument speak (the measuring link and the firmware loader's):
// start byte, command, status, length and address before the data, the check value after. The
// links differ only in their start byte and the size of the payload.
#pragma once

#include <array>
#include <cstdint>

template <int PayloadSize, std::uint8_t FirstByte>
struct LinkFrame {
    static constexpr int DataSize = PayloadSize;
    // Start byte, command, status, length and address before the data; the check value after.
    static constexpr int HeadSize = 9;
    static constexpr int CheckSize = 2;
    static constexpr std::uint8_t StartByte = FirstByte;

    std::uint8_t Start = 0;
    std::uint8_t Command = 0;
    std::uint8_t Status = 0;
    std::int16_t Length = 0;
    std::int32_t Address = 0;
    std::array<std::uint8_t, DataSize> Data{};

    // Every field 0, the data included.
    void clear() { *this = LinkFrame{}; }
};
