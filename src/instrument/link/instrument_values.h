// Numbers, texts and times as the instrument exchanges them inside a frame's data, all
// little-endian: reading them out of a reply and packing them into a request at a moving cursor.
#pragma once

#include "instrument/link/instrument_frame.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace modDRAVONTransfer {

// Values read at `offset`; 0 when the value does not lie wholly inside the bytes.
std::int32_t ReadLong(QByteArrayView bytes, qsizetype offset);
std::int16_t ReadInteger(QByteArrayView bytes, qsizetype offset);
float ReadSingle(QByteArrayView bytes, qsizetype offset);   // bit for bit, NaN included
std::uint8_t ReadByte(QByteArrayView bytes, qsizetype offset);

// The write position in a request's data while it is packed. Each Put writes at the position
// and moves it on by the bytes written; a value that would not fit in the data is not written
// (and overflowed() tells), the position moving on all the same.
class SendCursor {
public:
    explicit SendCursor(InstrumentFrame &request, int position = 0)
        : data(request.Data), pos(position)
    {
    }

    int position() const { return pos; }
    bool overflowed() const { return overflow; }

    // One byte per character: the low byte of its code, "?" for a control character (below 32).
    void PutText(const QString &text);
    void PutLong(std::int32_t value);
    void PutSingle(float value);
    void PutByte(std::uint8_t value);
    void PutInteger(std::int16_t value);
    // Leaves bytes as they are.
    void Skip(int count) { pos += count; }

private:
    void put(std::uint8_t byte);
    std::array<std::uint8_t, InstrumentFrame::DataSize> &data;
    int pos;
    bool overflow = false;
};

// Instrument time: seconds since 1980-01-01 00:00 of the instrument's (local) clock.
constexpr double InstrumentEpochDay = 29221;
double SecondsToDate(std::int32_t seconds);
// The instrument time of a local date (a whole day number) and the seconds since its midnight,
// rounded to the nearest second (halves to even).
std::int32_t InstrumentTime(double day, double secondsOfDay);
// The instrument time of a local date and time.
std::int32_t InstrumentTimeOf(const QDateTime &local);

} // namespace modDRAVONTransfer
