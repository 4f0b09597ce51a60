// Balancing files as the instrument sends them: the bytes of a file's reply data, for the
// simulated instrument (tests and the program's simulated mode) to hold.
#pragma once

#include "instrument/balancing_files.h"
#include "instrument/instrument_bytes.h"
#include "instrument/link/instrument_values.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>

namespace BalancingBytes {

using InstrumentBytes::putBytes;
using InstrumentBytes::putInteger;
using InstrumentBytes::putLong;
using InstrumentBytes::putSingle;
using InstrumentBytes::putSingles;

inline QByteArray encode(const Balancing::OnePlaneFile &f)
{
    QByteArray bytes(Balancing::OnePlaneSize, '\0');
    putLong(bytes, 0, std::uint32_t(f.timeStamp));
    putInteger(bytes, 4, f.marker);
    bytes[21] = char(f.vibrationUnit);
    bytes[23] = char(f.speedUnit);
    putSingles(bytes, 30, f.Amplitude);
    putSingles(bytes, 42, f.PhaseA);
    putSingles(bytes, 54, f.Speed);
    putSingles(bytes, 66, f.Mass);
    putSingles(bytes, 78, f.PhaseM);
    putBytes(bytes, 90, f.runFlags);
    return bytes;
}

inline QByteArray encode(const Balancing::ThreePointFile &f)
{
    QByteArray bytes(Balancing::ThreePointSize, '\0');
    putLong(bytes, 0, std::uint32_t(f.timeStamp));
    putInteger(bytes, 4, f.marker);
    bytes[8] = char(f.vibrationUnit);
    bytes[10] = char(f.speedUnit);
    putSingles(bytes, 37, f.Amplitude);
    putSingles(bytes, 57, f.Speed);
    putSingles(bytes, 77, f.Mass);
    putBytes(bytes, 97, f.runFlags);
    putSingle(bytes, 102, f.Angle);
    putSingle(bytes, 106, f.CorrectionMass);
    return bytes;
}

// A one-plane balancing at instrument time `time`: a fan at 24.5 Hz, vibration in mm/s rms,
// speed shown in RPM, every run made.
inline Balancing::OnePlaneFile onePlane(std::int32_t time)
{
    Balancing::OnePlaneFile f;
    f.timeStamp = time;
    f.marker = Balancing::FormatMarker;
    f.vibrationUnit = 1;
    f.speedUnit = 27;
    f.Amplitude = {4.0f, 6.5f, 1.0f};
    f.PhaseA = {30.0f, 75.0f, 12.0f};
    f.Speed = {24.5f, 24.5f, 24.4f};
    f.Mass = {12.5f, 10.0f, 1.25f};
    f.PhaseM = {210.0f, 0.0f, 195.0f};
    f.runFlags = {1, 1, 1};
    return f;
}

// A 3-point balancing at `time`: speed in Hz, every run made, a correction mass found.
inline Balancing::ThreePointFile threePoint(std::int32_t time)
{
    Balancing::ThreePointFile f;
    f.timeStamp = time;
    f.marker = Balancing::FormatMarker;
    f.vibrationUnit = 1;
    f.speedUnit = Balancing::HertzUnit;
    f.Amplitude = {5.2f, 6.1f, 4.4f, 5.9f, 0.8f};
    f.Speed = {49.7f, 49.7f, 49.6f, 49.7f, 49.7f};
    f.Mass = {0.0f, 20.0f, 20.0f, 20.0f, 0.0f};
    f.runFlags = {1, 1, 1, 1, 1};
    f.Angle = 137.0f;
    f.CorrectionMass = 31.4f;
    return f;
}

// What the simulated mode's instrument holds: two balancings of yesterday and one of today.
struct SampleFiles {
    QMap<int, QByteArray> onePlane;
    QMap<int, QByteArray> threePoint;
};
inline SampleFiles sampleFiles(const QDateTime &now)
{
    SampleFiles files;
    const auto at = [&now](int hoursBack) {
        return modDRAVONTransfer::InstrumentTimeOf(now.addSecs(-3600 * hoursBack));
    };
    files.onePlane.insert(0, encode(onePlane(at(26))));
    files.onePlane.insert(3, encode(onePlane(at(2))));
    files.threePoint.insert(1, encode(threePoint(at(24))));
    return files;
}

} // namespace BalancingBytes
