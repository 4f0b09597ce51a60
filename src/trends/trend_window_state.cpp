// The measures of a trend window's loaded data as its plots and cursor see them.
#include "trends/trend_window_state.h"

#include "shared/units.h"

namespace Trends {

MeasureView TrendWindowState::measure(quint8 typeGrafic)
{
    switch (typeGrafic) {
    // Each measure maps to its own records, count, cursor and range; the pointers lead into this
    // state and its data.
    case TrendPlot::Overall: return {&data.OverallTrend, data.OverallCount, &CursorIndexRMS, &RangeRMS};
    case TrendPlot::BearingCondition: return {&data.BCTrend, data.BCCount, &CursorIndexBC, &RangeBC};
    case TrendPlot::Envelope: return {&data.EnvelopeTrend, data.EnvelopeCount, &CursorIndexEN, &RangeEN};
    // Any other TypeGrafic gives all nulls, which callers detect through records.
    default: return {};
    }
}

TrendPlot::PlotInput TrendWindowState::plotInput(quint8 typeGrafic, bool metricUnits) const
{
    using namespace TrendPlot;
    PlotInput input;
    input.measure = Measure(typeGrafic);
    // measure() is not const; here only records, count and range are read through the view.
    const MeasureView view = const_cast<TrendWindowState *>(this)->measure(typeGrafic);
    // An unknown measure returns an input with only its measure set.
    if (!view.records)
        return input;
    input.range = *view.range;
    if (typeGrafic == Overall) {
        input.largest = data.OverallMax;
        input.limits = OverallLimits(data.OverallW, data.OverallD, metricUnits);
        input.unitText = data.UnitName;
        input.detectorText = data.DetectorName;
    } else {
        const bool bearing = typeGrafic == BearingCondition;
        input.largest = bearing ? data.BCMax : data.EnvelopeMax;
        input.limits = bearing ? StoredLimits(data.OverallWg, data.OverallDg)
                               : StoredLimits(data.EnvelopeWarning, data.EnvelopeDanger);
        // Bearing condition and envelope have fixed unit and detector texts, and their stored
        // limits are used without conversion.
        input.unitText = bearing ? QStringLiteral("g") : QStringLiteral("gE");
        input.detectorText = QStringLiteral("RMS");
    }
    // Record 0 is unused, so at most size - 1 records exist; a count of 5 over a vector of size 4
    // gives positions 1 to 3.
    const qint32 n = std::min<qint32>(view.count, qint32(view.records->size()) - 1);
    for (qint32 i = 1; i <= n; ++i) {
        const TrendRecord &r = (*view.records)[i];
        input.points.push_back({r.MeasDate, r.Value, r.Baseline});
    }
    return input;
}

const TrendRecord *TrendWindowState::record(quint8 typeGrafic, qint32 position)
{
    const MeasureView view = measure(typeGrafic);
    // Also checked against the vector's size, so a count above the rows loaded never indexes past
    // the end.
    if (!view.records || position < 1 || position > view.count || position >= view.records->size())
        return nullptr;
    return &(*view.records)[position];
}

void TrendWindowState::applyAutomaticRanges(QString *rangeCaption)
{
    RangeRMS = ModShare::RoundScaleMax(data.OverallMax, data.UnitName, rangeCaption);
    RangeBC = ModShare::RoundScaleMax(data.BCMax, QStringLiteral("g"), rangeCaption);
    RangeEN = ModShare::RoundScaleMax(data.EnvelopeMax, QStringLiteral("gE"), rangeCaption);
    CursorIndexRMS = data.OverallCount;
    CursorIndexBC = data.BCCount;
    CursorIndexEN = data.EnvelopeCount;
}

} // namespace Trends
