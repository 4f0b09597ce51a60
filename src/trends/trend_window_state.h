// The data a trend window holds between drawings: the loaded measurements of its three
// measures with their limits, units and ranges, and the cursor of each measure.
#pragma once

#include "measurements/trend_data.h"
#include "trends/trend_plot.h"

#include <QString>

namespace Trends {

// The records, count and cursor of the measure a window shows.
struct MeasureView {
    const QVector<TrendRecord> *records = nullptr;   // positions 1 to count; 0 unused
    qint32 count = 0;
    qint32 *cursorIndex = nullptr;
    float *range = nullptr;
};

struct TrendWindowState {
    TrendData data;

    // The record at a position of a measure, or null outside 1 to its count.
    const TrendRecord *record(quint8 typeGrafic, qint32 position);
    float RangeRMS = 0, RangeBC = 0, RangeEN = 0;
    // Cursor positions in each measure's records (1 to count); 32-bit, so that any number of
    // loaded measurements can be reached.
    qint32 CursorIndexRMS = 0, CursorIndexBC = 0, CursorIndexEN = 0;

    // The measure of TypeGrafic 1, 2 or 3; records null for any other value.
    MeasureView measure(quint8 typeGrafic);
    // The plot input of a measure from the loaded data (limits, unit and detector texts).
    TrendPlot::PlotInput plotInput(quint8 typeGrafic, bool metricUnits) const;
    // Makes every range automatic again from the maxima and puts each cursor on the newest
    // measurement; `rangeCaption` receives the last automatic range's text.
    void applyAutomaticRanges(QString *rangeCaption);
};

} // namespace Trends
