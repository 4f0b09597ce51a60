/*
 * Turns the data of a record reply into a MeasuredRecord and back, and derives what the store and
 * the log need from it. Those are the range codes as frequencies in Hz, the peaks converted by
 * unit code and sorted, their 80-byte image, and the log lines. Decode and Encode share one byte
 * layout: head fields at fixed offsets, then ten amplitudes and ten frequencies.
 */
#include "instrument/measured_record.h"

#include "instrument/instrument_units.h"
#include "instrument/link/instrument_values.h"
#include "platform/vb/vbformat.h"

#include <cstring>

using namespace modDRAVONTransfer;

namespace MeasuredRecords {

std::optional<MeasuredRecord> Decode(QByteArrayView payload)
{
    if (payload.isEmpty())
        return std::nullopt;
    MeasuredRecord r;
    r.MeasuredFlag = ReadByte(payload, 0);
    // An unmeasured record comes back with only its flag set, whatever length the reply had.
    if (r.MeasuredFlag == 0)
        return r;
    if (payload.size() < MeasuredRecord::HeadSize)
        return std::nullopt;
    r.KindFlags = ReadByte(payload, 1);
    r.RecordNo = ReadInteger(payload, 2);
    r.ItemID = ReadLong(payload, 4);
    r.AccRMS = ReadSingle(payload, 8);
    r.VelRMS = ReadSingle(payload, 12);
    r.DispRMS = ReadSingle(payload, 16);
    r.BCValue = ReadSingle(payload, 20);
    r.EnvRMS = ReadSingle(payload, 24);
    r.MeasTime = ReadLong(payload, 28);
    r.PeakUnitCode = ReadByte(payload, 32);
    r.RangeCodes = ReadByte(payload, 33);
    // Only a payload of 101 bytes or more carries peaks; anything beyond 114 bytes is cut off
    // before reading.
    if (payload.size() > MeasuredRecord::PeaksAbove) {
        r.hasPeaks = true;
        // Bytes a shorter record lacks read as 0, as a cleared reply holds them.
        QByteArray full = payload.first(std::min<qsizetype>(payload.size(), MeasuredRecord::FullSize)).toByteArray();
        full.resize(MeasuredRecord::FullSize, '\0');
        for (int i = 0; i < 10; ++i) {
            // Amplitudes sit at bytes 34 to 73 and frequencies at bytes 74 to 113.
            r.PeakAmplitude[std::size_t(i)] = ReadSingle(full, 34 + 4 * i);
            r.PeakFrequency[std::size_t(i)] = ReadSingle(full, 74 + 4 * i);
        }
    }
    return r;
}

QByteArray Encode(const MeasuredRecord &record)
{
    InstrumentFrame scratch;
    SendCursor c(scratch);
    c.PutByte(record.MeasuredFlag);
    c.PutByte(record.KindFlags);
    c.PutInteger(record.RecordNo);
    c.PutLong(record.ItemID);
    for (float v : {record.AccRMS, record.VelRMS, record.DispRMS, record.BCValue, record.EnvRMS})
        c.PutSingle(v);
    c.PutLong(record.MeasTime);
    c.PutByte(record.PeakUnitCode);
    c.PutByte(record.RangeCodes);
    if (record.hasPeaks) {
        for (float a : record.PeakAmplitude)
            c.PutSingle(a);
        for (float f : record.PeakFrequency)
            c.PutSingle(f);
    }
    // The scratch frame's data holds far more than the 114 bytes a record needs, so the cursor
    // cannot overflow; its position gives the length, 34 or 114.
    return QByteArray(reinterpret_cast<const char *>(scratch.Data.data()), c.position());
}

float FrequencyRange(std::uint8_t rangeCodes)
{
    // For example, codes 0x1A have low bits 010, giving 1600 Hz, and bits 3 to 5 of 011, giving a
    // 2000 Hz filter in BearingConditionFilter; codes not listed give 1000 and 500.
    switch (rangeCodes & 0x07) {
    case 1: return 800;
    case 2: return 1600;
    case 3: return 3200;
    case 4: return 6400;
    default: return 1000;
    }
}

float BearingConditionFilter(std::uint8_t rangeCodes)
{
    switch ((rangeCodes >> 3) & 0x07) {
    case 2: return 1000;
    case 3: return 2000;
    case 4: return 3000;
    default: return 500;
    }
}

std::array<Peak, 10> ConvertedPeaks(const MeasuredRecord &record)
{
    std::array<Peak, 10> peaks;
    for (std::size_t i = 0; i < 10; ++i) {
        peaks[i].frequency = record.PeakFrequency[i];
        // Each amplitude is converted with its own peak's frequency; the frequencies themselves
        // are kept unchanged.
        peaks[i].amplitude = ConvertByUnitCode(record.PeakUnitCode, record.PeakAmplitude[i],
                                               record.PeakFrequency[i]);
    }
    return peaks;
}

std::array<Peak, 10> OrderedPeaks(std::array<Peak, 10> peaks)
{
    // Each position i receives, by swaps, the largest amplitude among itself and the later
    // positions, so the array ends largest first.
    for (std::size_t i = 0; i < 10; ++i)
        for (std::size_t j = i; j < 10; ++j)
            if (peaks[j].amplitude > peaks[i].amplitude)
                std::swap(peaks[i], peaks[j]);
    return peaks;
}

QByteArray PeakImage(const std::array<Peak, 10> &orderedPeaks)
{
    QByteArray image;
    // Ten peaks, two singles each and four bytes per single give 80 bytes, each single low byte
    // first.
    for (const Peak &p : orderedPeaks)
        for (float v : {p.amplitude, p.frequency}) {
            std::uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            for (int shift = 0; shift < 32; shift += 8)
                image.append(char((bits >> shift) & 0xFF));
        }
    return image;
}

QStringList LogLines(const MeasuredRecord &record)
{
    const QString six = QStringLiteral("0.000000");
    QStringList lines;
    lines << QStringLiteral("REC=%1 %2 %3 g %4 mm/s %5 um")
                 .arg(record.RecordNo)
                 .arg(record.ItemID)
                 .arg(VB::format(record.AccRMS, six), VB::format(record.VelRMS, six),
                      VB::format(record.DispRMS, six));
    // The FILT lines use the converted but unsorted peaks, with frequencies shown to one decimal.
    if (record.hasPeaks) {
        const auto peaks = ConvertedPeaks(record);
        for (int i = 0; i < 10; ++i)
            lines << QStringLiteral("FILT%1 %2 %3")
                         .arg(i + 1)
                         .arg(VB::format(peaks[std::size_t(i)].amplitude, six),
                              VB::format(peaks[std::size_t(i)].frequency, QStringLiteral("0.0")));
    }
    return lines;
}

} // namespace MeasuredRecords
