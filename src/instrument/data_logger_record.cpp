/*
 * Decodes the data of one logging-record reply into a DataLoggerRecord. The first two bytes pack
 * the kind, stop reason and units into bit fields, and bytes 2 to 5 hold the log time. Only a
 * measurement goes on to read its total and ten pairs.
 */
#include "instrument/data_logger_record.h"

#include "instrument/link/instrument_values.h"

namespace DataLogger {

std::optional<DataLoggerRecord> ReadLoggerRecord(QByteArrayView data)
{
    using namespace modDRAVONTransfer;
    if (data.size() < RecordHeaderSize)
        return std::nullopt;
    DataLoggerRecord r;
    const auto kinds = std::uint8_t(data[0]);
    const auto units = std::uint8_t(data[1]);
    // Kind is the top two bits of byte 0 (0 to 3) and the stop reason the three bits below them (0
    // to 7); the low three bits are not read.
    r.RecordKind = std::uint8_t((kinds & 0xC0) >> 6);
    r.StopReason = std::uint8_t((kinds & 0x38) >> 3);
    r.FrequencyUnit = std::uint8_t((units & 0xC0) >> 6);
    r.InstrumentUnit = std::uint8_t(units & 0x3F);
    r.LogTime = ReadLong(data, 2);
    if (!r.isMeasurement())
        return r;
    // A measurement cut short would show zeros for values the instrument never sent.
    if (data.size() < MeasurementSize)
        return std::nullopt;
    r.TotalValue = ReadSingle(data, 6);
    // The pairs start at byte 10, eight bytes each: pair 9 has its amplitude at 82 and its
    // frequency at 86, ending at 90, which is MeasurementSize.
    for (int n = 0; n < PairCount; ++n) {
        r.Amplitude[std::size_t(n)] = ReadSingle(data, 10 + 8 * n);
        r.Frequency[std::size_t(n)] = ReadSingle(data, 14 + 8 * n);
    }
    return r;
}

} // namespace DataLogger
