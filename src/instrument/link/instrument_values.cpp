/*
 * Reads little-endian values out of a reply's bytes, giving 0 for any value that runs past the
 * end. SendCursor packs values into a request and records an overflow instead of writing past the
 * data. Instrument time is converted to and from day numbers counted from 1899-12-30.
 */
#include "instrument/link/instrument_values.h"

#include <QDateTime>
#include <cmath>
#include <cstring>

namespace modDRAVONTransfer {

namespace {

bool fits(QByteArrayView bytes, qsizetype offset, qsizetype size)
{
    // Compares the offset against the size minus the value's size, so no sum can overflow; with 10
    // bytes, offset 6 fits a 4-byte value, while offset 7 and any negative offset do not.
    return offset >= 0 && offset <= bytes.size() - size;
}

std::uint32_t word32(QByteArrayView bytes, qsizetype offset)
{
    std::uint32_t v = 0;
    // Builds the value from the highest byte down, so the bytes 01 02 03 04 give 0x04030201.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | std::uint8_t(bytes[offset + i]);
    return v;
}

} // namespace

std::int32_t ReadLong(QByteArrayView bytes, qsizetype offset)
{
    return fits(bytes, offset, 4) ? std::int32_t(word32(bytes, offset)) : 0;
}

std::int16_t ReadInteger(QByteArrayView bytes, qsizetype offset)
{
    if (!fits(bytes, offset, 2))
        return 0;
    return std::int16_t(std::uint8_t(bytes[offset]) | (std::uint8_t(bytes[offset + 1]) << 8));
}

float ReadSingle(QByteArrayView bytes, qsizetype offset)
{
    if (!fits(bytes, offset, 4))
        return 0;
    const std::uint32_t bits = word32(bytes, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint8_t ReadByte(QByteArrayView bytes, qsizetype offset)
{
    return fits(bytes, offset, 1) ? std::uint8_t(bytes[offset]) : 0;
}

void SendCursor::put(std::uint8_t byte)
{
    if (pos >= 0 && pos < int(data.size()))
        data[std::size_t(pos)] = byte;
    else
        overflow = true;
    // Moves on even when the byte was dropped, so position() still counts every byte the values
    // needed.
    ++pos;
}

void SendCursor::PutText(const QString &text)
{
    for (const QChar c : text) {
        // A character above U+00FF keeps only its low byte.
        const auto low = std::uint8_t(c.unicode() & 0xFF);
        put(low < 32 ? std::uint8_t('?') : low);
    }
}

void SendCursor::PutLong(std::int32_t value)
{
    const auto v = std::uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        put(std::uint8_t((v >> shift) & 0xFF));
}

void SendCursor::PutSingle(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutLong(std::int32_t(bits));
}

void SendCursor::PutByte(std::uint8_t value)
{
    put(value);
}

void SendCursor::PutInteger(std::int16_t value)
{
    const auto v = std::uint16_t(value);
    put(std::uint8_t(v & 0xFF));
    put(std::uint8_t(v >> 8));
}

double SecondsToDate(std::int32_t seconds)
{
    // Division truncates toward zero: -1 gives days 0 and rest -1, just before the epoch day, and
    // 90000 gives day 29222 plus 3600 seconds as a fraction of a day.
    const std::int32_t days = seconds / 86400;
    const std::int32_t rest = seconds - days * 86400;
    return (InstrumentEpochDay + days) + rest * 1.1574074074038876E-05;
}

std::int32_t InstrumentTime(double day, double secondsOfDay)
{
    // nearbyint rounds halves to even in the default rounding mode.
    return std::int32_t((day - InstrumentEpochDay) * 86400.0 + std::nearbyint(secondsOfDay));
}

std::int32_t InstrumentTimeOf(const QDateTime &local)
{
    // Milliseconds are kept so that InstrumentTime's rounding decides the second; 12:00:00.500
    // gives 43200.5, which rounds to 43200.
    const double day = local.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay();
    return InstrumentTime(day, local.time().msecsSinceStartOfDay() / 1000.0);
}

} // namespace modDRAVONTransfer
