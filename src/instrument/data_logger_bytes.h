// Logging records as the instrument sends them: what the simulated instrument holds in its log.
#pragma once

#include "instrument/data_logger_record.h"
#include "instrument/instrument_bytes.h"
#include "instrument/link/instrument_values.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

namespace LoggerBytes {

using InstrumentBytes::putLong;
using InstrumentBytes::putSingle;

// The instrument time of 2008-03-05 at `secondsOfDay`.
inline std::int32_t march5(double secondsOfDay)
{
    return modDRAVONTransfer::InstrumentTime(39512, secondsOfDay);
}

// A measurement: every amplitude `amplitude` + n / 10 and every frequency `frequency` + n.
inline QByteArray measurement(std::uint8_t kinds, std::uint8_t units, std::int32_t time,
                              float total, float amplitude = 1.0f, float frequency = 49.7f)
{
    QByteArray bytes(DataLogger::MeasurementSize, '\0');
    bytes[0] = char(kinds);
    bytes[1] = char(units);
    putLong(bytes, 2, std::uint32_t(time));
    putSingle(bytes, 6, total);
    for (int n = 0; n < DataLogger::PairCount; ++n) {
        putSingle(bytes, 10 + 8 * n, amplitude + float(n) / 10);
        putSingle(bytes, 14 + 8 * n, frequency + float(n));
    }
    return bytes;
}

// A record without values.
inline QByteArray entry(std::uint8_t kinds, std::int32_t time)
{
    QByteArray bytes(DataLogger::RecordHeaderSize, '\0');
    bytes[0] = char(kinds);
    putLong(bytes, 2, std::uint32_t(time));
    return bytes;
}

// A day's log as the simulated instrument holds it: `count` records a minute apart from
// `start`, a measurement of a changing overall value with every fourth record a stop.
inline QList<QByteArray> sampleLog(const QDateTime &start, int count)
{
    QList<QByteArray> log;
    for (int n = 1; n <= count; ++n) {
        const std::int32_t time = modDRAVONTransfer::InstrumentTimeOf(start.addSecs(60 * (n - 1)));
        log << (n % 4 == 0 ? entry(0x30, time)
                           : measurement(0xC0, 0x42, time, 2.0f + float(n % 7) / 4, 0.5f + float(n % 5) / 10));
    }
    return log;
}

} // namespace LoggerBytes
