// The frame both links of the instrument speak (the measuring link and the firmware loader's):
// start byte, command, status, length and address before the data, the check value after. The
// links differ only in their start byte and the size of the payload.
#pragma once

#include "instrument/link/check_value.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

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

namespace modDRAVONTransfer {

// The frame as it goes on the line: the head with the length and the address low byte first,
// the `Length` data bytes, and the check value over both. Empty when the length is negative or
// above `maxLength`.
template <int PayloadSize, std::uint8_t FirstByte>
QByteArray EncodeLinkFrame(const LinkFrame<PayloadSize, FirstByte> &frame, int maxLength)
{
    using Frame = LinkFrame<PayloadSize, FirstByte>;
    const int n = frame.Length;
    if (n < 0 || n > maxLength || n > Frame::DataSize)
        return {};
    QByteArray bytes;
    bytes.reserve(n + Frame::HeadSize + Frame::CheckSize);
    bytes.append(char(frame.Start));
    bytes.append(char(frame.Command));
    bytes.append(char(frame.Status));
    bytes.append(char(n & 0xFF));
    bytes.append(char((n >> 8) & 0xFF));
    const auto address = std::uint32_t(frame.Address);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((address >> shift) & 0xFF));
    bytes.append(reinterpret_cast<const char *>(frame.Data.data()), n);
    AppendCrc(bytes, n + Frame::HeadSize);
    return bytes;
}

// A frame of the link's start byte with this command, status and address, carrying `data` cut to
// `maxLength` bytes.
template <typename Frame>
Frame LinkFrameOf(std::uint8_t command, std::uint8_t status, const QByteArray &data,
                  std::int32_t address, int maxLength)
{
    Frame frame;
    frame.Start = Frame::StartByte;
    frame.Command = command;
    frame.Status = status;
    const qsizetype n = std::min<qsizetype>(data.size(), std::min(maxLength, Frame::DataSize));
    frame.Length = std::int16_t(n);
    frame.Address = address;
    std::memcpy(frame.Data.data(), data.constData(), std::size_t(n));
    return frame;
}

} // namespace modDRAVONTransfer
