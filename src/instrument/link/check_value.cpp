#include "instrument/link/check_value.h"

#include <algorithm>

namespace modDRAVONTransfer {

namespace {

std::uint16_t swapBytes(std::uint16_t r)
{
    return std::uint16_t((r >> 8) | ((r & 0x00FF) << 8));
}

} // namespace

// A register of its own, not a table-driven CRC-16: none of the common parameter sets gives
// these values.
std::int32_t ComputeCrc(QByteArrayView bytes, std::int32_t count)
{
    const qsizetype n = std::clamp<qsizetype>(count, 0, bytes.size());
    std::uint16_t r = 0xFFFF;
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = std::uint8_t(bytes[i]);
        r = swapBytes(r);
        r = std::uint16_t(r ^ (b << 8));
        r = std::uint16_t(r ^ (((r & 0xFF00) << 4) & 0xFFFF));
        r = std::uint16_t(r ^ ((r & 0xFF00) >> 5));
    }
    return 0xFFFF - swapBytes(r);
}

void AppendCrc(QByteArray &buffer, std::int32_t count)
{
    count = std::max(count, 0);
    if (buffer.size() < count + 2)
        buffer.resize(count + 2, '\0');
    const std::int32_t crc = ComputeCrc(buffer, count);
    buffer[count] = char(crc & 0xFF);
    buffer[count + 1] = char((crc >> 8) & 0xFF);
}

} // namespace modDRAVONTransfer
