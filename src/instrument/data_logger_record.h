// One record of the instrument's data log as the logging-record reply carries it: a measurement
// (total value, unit, ten amplitude and frequency pairs) or an entry without values that may say
// why logging stopped.
#pragma once

#include <QByteArrayView>
#include <array>
#include <cstdint>
#include <optional>

namespace DataLogger {

// The bytes every record carries (kinds, units and the time) and those of a measurement.
constexpr int RecordHeaderSize = 6;
constexpr int MeasurementSize = 90;
constexpr int PairCount = 10;

// Record kinds and stop reasons the file names.
constexpr std::uint8_t MeasurementKind = 3;
constexpr std::uint8_t StoppedByLowBattery = 5;
constexpr std::uint8_t StoppedByUser = 6;

struct DataLoggerRecord {
    std::uint8_t RecordKind = 0;       // 3: a measurement; 0 to 2: no values
    std::uint8_t StopReason = 0;       // 5: low battery, 6: the user
    std::uint8_t FrequencyUnit = 0;    // 1: frequencies as received; else they are times 60
    std::uint8_t InstrumentUnit = 0;   // unit code of the total value and the amplitudes
    std::int32_t LogTime = 0;          // seconds since 1980-01-01 00:00, instrument clock
    float TotalValue = 0;
    std::array<float, PairCount> Amplitude{};
    std::array<float, PairCount> Frequency{};

    bool isMeasurement() const { return RecordKind == MeasurementKind; }
};

// Decodes the data of a logging-record reply. A reply shorter than the record header, and a
// measurement shorter than its ten pairs, is no record: nullopt, and the caller skips it.
std::optional<DataLoggerRecord> ReadLoggerRecord(QByteArrayView data);

} // namespace DataLogger
