// One measured record of a route as the instrument returns it (the data of its reply to the
// record request): decoding from the reply's bytes, the values stored from it, and the bytes
// the simulator answers with.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

struct MeasuredRecord {
    // Bits of KindFlags.
    static constexpr std::uint8_t Vibration = 0x01;
    static constexpr std::uint8_t BearingConditionValid = 0x02;
    static constexpr std::uint8_t EnvelopePresent = 0x04;
    static constexpr std::uint8_t Temperature = 0x08;
    static constexpr std::uint8_t Speed = 0x10;

    // The fields up to RangeCodes; the peaks follow in a full record.
    static constexpr int HeadSize = 34;
    static constexpr int FullSize = 114;
    // A record longer than this carries the peak block.
    static constexpr int PeaksAbove = 100;

    std::uint8_t MeasuredFlag = 0;   // 0: no measurement
    std::uint8_t KindFlags = 0;
    std::int16_t RecordNo = 0;
    std::int32_t ItemID = 0;         // DirectionID of a vibration record, else PointID
    float AccRMS = 0;                // g
    float VelRMS = 0;                // mm/s; the value of a temperature or speed record
    float DispRMS = 0;               // micrometres
    float BCValue = 0;
    float EnvRMS = 0;
    std::int32_t MeasTime = 0;       // instrument time
    std::uint8_t PeakUnitCode = 0;
    std::uint8_t RangeCodes = 0;     // bits 0-2 frequency range, bits 3-5 bearing-condition filter
    bool hasPeaks = false;
    std::array<float, 10> PeakAmplitude{};
    std::array<float, 10> PeakFrequency{};

    bool isVibration() const { return KindFlags & Vibration; }
    bool isSingleValue() const { return !isVibration() && (KindFlags & (Temperature | Speed)); }
};

namespace MeasuredRecords {

// The record in `payload` (the reply's data, its length as the reply gave it). A record that
// says it holds a measurement but is shorter than its 34-byte head is refused (nullopt), so
// that nothing is read from bytes the reply did not carry; a record of 101 to 113 bytes takes
// the peak bytes it lacks as 0.
std::optional<MeasuredRecord> Decode(QByteArrayView payload);

// The bytes of a record: the head alone, or the full 114 bytes when it has peaks.
QByteArray Encode(const MeasuredRecord &record);

// The stored frequency range and bearing-condition filter of the range codes, in Hz.
float FrequencyRange(std::uint8_t rangeCodes);
float BearingConditionFilter(std::uint8_t rangeCodes);

// The ten peaks with amplitudes as velocity in mm/s RMS, largest first (equal amplitudes keep
// their order).
struct Peak {
    float amplitude = 0;
    float frequency = 0;
};
std::array<Peak, 10> ConvertedPeaks(const MeasuredRecord &record);
std::array<Peak, 10> OrderedPeaks(std::array<Peak, 10> peaks);
// Twenty little-endian singles: amplitude and frequency of each peak in turn.
QByteArray PeakImage(const std::array<Peak, 10> &orderedPeaks);

// The log lines of a record: "REC=..." and, with peaks, ten "FILT..." lines of the converted
// peaks in the record's order.
QStringList LogLines(const MeasuredRecord &record);

} // namespace MeasuredRecords
