// The peak search of a stored spectrum and the rows of the spectrum-lines table.
#include "trends/peak_lines.h"

#include "platform/vb/vbformat.h"
#include "shared/units.h"

#include <cmath>

namespace TrendSpectrum {

namespace {

constexpr double Pi = 3.14159265358;
// Two-line interpolation for a Hanning window around the peak at j: the offset of the true
// frequency towards the larger neighbour, in line spacings, and the amplitude gain.
void interpolatePeak(float left, float peak, float right, float &offset, float &gain)
{
    const float ratioRight = peak / right;
    const float ratioLeft = peak / left;
    if (ratioRight > ratioLeft)
        offset = (ratioLeft - 2) / (ratioLeft + 1);
    else
        offset = (2 - ratioRight) / (ratioRight + 1);
    gain = 1;
    if (offset != 0)
        gain = float(Pi * offset * (1 - offset * offset) / std::sin(Pi * double(offset)));
}

} // namespace

void SpectrumGetOrderValori(int noRows, std::vector<float> &inLista, float inLbanda,
                            quint8 inTipUnit, quint8 inTipAverage,
                            std::vector<float> &lineFrequency, std::vector<float> &lineValue)
{
    if (inLista.empty())
        return;
    const int n = int(inLista.size()) - 1;
    std::vector<float> v(size_t(n) + 1, 0.0f);
    lineFrequency.assign(size_t(n) + 1, 0.0f);
    lineValue.assign(size_t(n) + 1, 0.0f);

    for (int i = 1; i <= n; ++i)
        v[i] = ModShare::ConvertAmplitude(inLista[i], float(inLbanda * float(i)), inTipUnit,
                                          inTipAverage, 1.0f);

    if (n >= 1) {
        lineFrequency[1] = inLbanda;
        lineValue[1] = v[1];
    }
    // Every line is a candidate, so a tone is found whichever line it falls on. A used-up peak
    // clears its neighbours, so a flat top is taken once, at its left end.
    for (int j = 2; j + 1 <= n; ++j) {
        const float left = v[j - 1], peak = v[j], right = v[j + 1];
        if (!(left > 0 && right > 0) || peak < left || peak < right)
            continue;
        float offset = 0, gain = 1;
        interpolatePeak(left, peak, right, offset, gain);
        lineFrequency[j] = inLbanda * (float(j) + offset);
        lineValue[j] = lineFrequency[j] >= inLbanda ? gain * peak : 0.0f;
        v[j - 1] = v[j] = v[j + 1] = 0;
    }

    // Only the rows shown are put in order: noRows passes over the array.
    for (int k = 1; k <= noRows && k <= n; ++k) {
        for (int i = k + 1; i <= n; ++i) {
            if (lineValue[i] > lineValue[k]) {
                std::swap(lineValue[i], lineValue[k]);
                std::swap(lineFrequency[i], lineFrequency[k]);
            }
        }
    }
}

std::array<LineEntry, 10> TableEntries(StoredSpectrum spectrum, int alarmUnit, int alarmAverage,
                                       bool metric)
{
    std::array<LineEntry, 10> entries{};
    auto element = [&](int index) {
        return index < int(spectrum.amplitudes.size()) ? spectrum.amplitudes[size_t(index)] : 0.0f;
    };
    if (spectrum.noLines == PairSpectrumLines) {
        for (int i = 1; i <= 10; ++i) {
            const float a = element(2 * i - 1), f = element(2 * i);
            if (a > 0 && f > 0)
                entries[size_t(i - 1)] = {ModShare::ConvertForDisplay(a, f, alarmUnit, alarmAverage), f};
        }
        for (size_t i = 0; i < entries.size(); ++i)
            for (size_t j = i; j < entries.size(); ++j)
                if (entries[j].amplitude > entries[i].amplitude)
                    std::swap(entries[i], entries[j]);
    } else if (spectrum.noLines >= ShortestScannedSpectrum) {
        std::vector<float> frequencies, values;
        SpectrumGetOrderValori(TableRows, spectrum.amplitudes, spectrum.bandWidth,
                               quint8(ModShare::DisplayUnitCode(alarmUnit, metric)), quint8(alarmAverage),
                               frequencies, values);
        for (int i = 1; i <= TableRows && i < int(values.size()); ++i)
            entries[size_t(i - 1)] = {values[size_t(i)], frequencies[size_t(i)]};
    }
    return entries;
}

RowTexts FormatRow(const LineEntry &entry, float total, float rangeRMS, bool frequencyInHz)
{
    RowTexts row;
    row.amplitude = ModShare::FormatValue(entry.amplitude, rangeRMS);
    if (row.amplitude.size() > 12)
        row.amplitude.clear();
    row.frequency = frequencyInHz ? VB::format(entry.frequency, QStringLiteral("0.00"))
                                  : VB::format(double(entry.frequency) * 60, QStringLiteral("#,##0.0"));
    if (total != 0) {
        const float share = entry.amplitude * entry.amplitude * 100 / (total * total);
        row.share = VB::format(share, QStringLiteral("0.0"));
        if (row.share.size() > 10)
            row.share.clear();
    }
    return row;
}

} // namespace TrendSpectrum
