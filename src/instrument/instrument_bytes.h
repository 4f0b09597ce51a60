// Writers of the little-endian values the instrument keeps in its files and records, for the
// simulated instrument's contents (tests and the program's simulated mode); the bytes they
// write are the ones modDRAVONTransfer::ReadLong, ReadInteger and ReadSingle read back.
#pragma once

#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace InstrumentBytes {

inline void putLong(QByteArray &bytes, int at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

inline void putSingle(QByteArray &bytes, int at, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    putLong(bytes, at, bits);
}

inline void putInteger(QByteArray &bytes, int at, std::int16_t value)
{
    bytes[at] = char(std::uint16_t(value) & 0xFF);
    bytes[at + 1] = char(std::uint16_t(value) >> 8);
}

template <std::size_t N>
void putSingles(QByteArray &bytes, int at, const std::array<float, N> &values)
{
    for (std::size_t i = 0; i < N; ++i)
        putSingle(bytes, at + 4 * int(i), values[i]);
}

template <std::size_t N>
void putBytes(QByteArray &bytes, int at, const std::array<std::uint8_t, N> &values)
{
    for (std::size_t i = 0; i < N; ++i)
        bytes[at + int(i)] = char(values[i]);
}

} // namespace InstrumentBytes
