// What a trend window reads of the active database: the names and ids around a direction,
// the newest measurements of its three measures with their limits, and stored spectra.
#pragma once

#include "trends/direction_path.h"
#include "trends/peak_lines.h"
#include "trends/trend_window_state.h"

#include <QString>
#include <optional>

namespace Trends {

class TrendSource {
public:
    virtual ~TrendSource() = default;
    // The three reads are plain calls over protected virtual ones, so that every compiler tells
    // a caller that drops their result (GCC says nothing about a dropped result of a virtual
    // call); a source implements the ...Impl ones.

    // The names and ids of a direction's point, machine and plant; empty when there is no
    // such direction.
    [[nodiscard]] std::optional<DirectionPath> GetDirectionInfo(qint32 directionId)
    {
        return GetDirectionInfoImpl(directionId);
    }
    // Fills the measures of `data`, reading at most its counts of rows per measure (0: all).
    // False when neither table holds a row of the direction, or when the read failed
    // (lastTrendReadFailure says why).
    [[nodiscard]] bool ReadTrendData(qint32 directionId, bool metricUnits, TrendData &data)
    {
        return ReadTrendDataImpl(directionId, metricUnits, data);
    }
    // The stored spectrum of a measurement; empty when it cannot be read.
    [[nodiscard]] std::optional<TrendSpectrum::StoredSpectrum> ReadSpectrum(qint32 dataId)
    {
        return ReadSpectrumImpl(dataId);
    }
    // The sentence that says another program holds the database locked, when that made the last
    // read fail, so that nothing can be said about the direction until it lets go; else empty.
    virtual QString lastReadRefusal() const { return {}; }
    bool lastReadLocked() const { return !lastReadRefusal().isEmpty(); }
    // Why the last ReadTrendData failed (its limits or its rows could not be read), whatever kept
    // them from it; empty when it did not fail (a direction without measurements is no failure).
    virtual QString lastTrendReadFailure() const { return lastReadRefusal(); }

protected:
    virtual std::optional<DirectionPath> GetDirectionInfoImpl(qint32 directionId) = 0;
    virtual bool ReadTrendDataImpl(qint32 directionId, bool metricUnits, TrendData &data) = 0;
    virtual std::optional<TrendSpectrum::StoredSpectrum> ReadSpectrumImpl(qint32 dataId) = 0;
};

// Reads through MainConnection of the globals, whatever it is at the time of the call.
class MainConnectionTrendSource : public TrendSource {
public:
    QString lastReadRefusal() const override;
    QString lastTrendReadFailure() const override { return trendReadFailure; }

protected:
    std::optional<DirectionPath> GetDirectionInfoImpl(qint32 directionId) override;
    bool ReadTrendDataImpl(qint32 directionId, bool metricUnits, TrendData &data) override;
    std::optional<TrendSpectrum::StoredSpectrum> ReadSpectrumImpl(qint32 dataId) override;

private:
    QString trendReadFailure;
};

} // namespace Trends
