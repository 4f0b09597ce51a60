// The strongest lines of the measurement under a trend's cursor: the peak search over a stored
// spectrum, the ten stored (amplitude, frequency) pairs, and the row texts of the table.
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

namespace TrendSpectrum {

// One line of the table: amplitude in the display unit and frequency in Hz.
struct LineEntry {
    float amplitude = 0;
    float frequency = 0;
};

// A spectrum of 20 stored values holds ten (amplitude, frequency) pairs, strongest first, as
// the route unload writes them; longer than 100 it is a spectrum; anything else gives no lines.
constexpr int PairSpectrumLines = 20;
constexpr int ShortestScannedSpectrum = 101;
constexpr int TableRows = 5;

// Puts the `noRows` strongest lines of `inLista` (elements 0 to n, element i the line at
// i × inLbanda Hz) first in lineValue / lineFrequency, both re-created with elements 0 to n.
// Every line is converted to `inTipUnit` (exact zeros of inLista come back as 1e-18). A peak is
// any line at least as high as both of its neighbours, both above 0; its true frequency and
// amplitude are estimated by two-line interpolation for a Hanning window, and its neighbours
// are then used up. Index 1 is taken as it is.
void SpectrumGetOrderValori(int noRows, std::vector<float> &inLista, float inLbanda,
                            quint8 inTipUnit, quint8 inTipAverage,
                            std::vector<float> &lineFrequency, std::vector<float> &lineValue);

// The stored spectrum of a measurement as the reader gives it: elements 0 to NoLines + 5,
// stored value k at element k + 1.
struct StoredSpectrum {
    float bandWidth = 0;
    int noLines = 0;
    std::vector<float> amplitudes;
};

// The ten entries of the table for a stored spectrum, strongest first (only the first five
// are shown). Entries that nothing fills stay (0, 0). A long spectrum is shown in the unit
// system `metric`; the ten stored pairs in that of the setting, read at the call.
std::array<LineEntry, 10> TableEntries(StoredSpectrum spectrum, int alarmUnit, int alarmAverage,
                                       bool metric);

// The three texts of a row. Over-long amplitude (12) and share (10) texts are shown empty; the
// share of a measurement whose total is 0 is undefined and shown empty.
struct RowTexts {
    QString amplitude;
    QString frequency;
    QString share;
};
RowTexts FormatRow(const LineEntry &entry, float total, float rangeRMS, bool frequencyInHz);

} // namespace TrendSpectrum
