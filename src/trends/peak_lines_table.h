// Draws the spectrum-lines table into the right margin of an overall plot: title, date of the
// measurement, heads, units, the TOTAL row and five rows of the strongest lines.
#pragma once

#include "trends/peak_lines.h"
#include "trends/peak_lines_layout.h"
#include "trends/trend_plot_geometry.h"

#include <QString>
#include <optional>

class PictureBox;

namespace TrendSpectrum {

// The table shows Hz unless the frequency unit setting chooses RPM (ModShare::FrequencyInRpm).
// Every drawing reads it again into the global FrequencyInHz; the hidden-mode save reads the
// last value to turn typed RPM back into Hz.
bool ReadFrequencyInHz();
bool FrequencyInHz();

struct TableInput {
    double measDate = 0;         // the measurement under the cursor
    float total = 0;             // its overall value
    float rangeRMS = 0;
    QString unitName;
    QString detectorName;
    QString unitTextHz;
    QString unitTextRPM;
    int alarmUnit = 0;
    int alarmAverage = 0;
    bool metric = true;
    // The stored spectrum; empty when it could not be read.
    std::optional<StoredSpectrum> spectrum;
    // Another program's lock kept the stored spectrum from the table, which says so in place of
    // the lines rather than show a measurement without any.
    bool spectrumLocked = false;
    quint32 trendBack = 0xFFFFFF;
    quint32 axisBack = 0xFFFFFF;
    quint32 axisFont = 0;
    quint32 cursor = 0xFF0000;
};

// What the table says in place of the lines that another program's lock kept from it.
QString LinesNotReadText();

// Draws the table at a scroll position (ComputeLayout); the box's font turns bold for its texts.
TableLayout DrawTable(PictureBox &box, const TableInput &input, float marginTop, float marginBottom,
                      const TextMetrics &metrics, int scrollValue = 0);

} // namespace TrendSpectrum
