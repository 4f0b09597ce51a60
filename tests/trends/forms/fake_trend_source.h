// A trend source for window tests: a direction with its path, measurements per measure and
// stored spectra, held in memory; it records the row limits it was asked for.
#pragma once

#include "trends/trend_source.h"

#include <QHash>
#include <functional>

class FakeTrendSource : public Trends::TrendSource {
public:
    qint32 directionId = 7;
    Trends::DirectionPath path{"Plant 1", "Fan 2", "Motor DE", "Horizontal", 1, 2, 3};
    TrendData stored;
    QHash<qint32, TrendSpectrum::StoredSpectrum> spectra;
    QList<qint32> askedRows;

    // Another program's lock refuses the reads of the direction's names and ids, of its trend, or
    // of stored spectra.
    bool pathLocked = false, trendLocked = false, spectrumLocked = false;

    std::optional<Trends::DirectionPath> GetDirectionInfoImpl(qint32 id) override
    {
        lastRefused = pathLocked;
        if (pathLocked || id != directionId)
            return std::nullopt;
        return path;
    }

    bool ReadTrendDataImpl(qint32 id, bool, TrendData &data) override
    {
        askedRows.append(data.OverallCount);
        lastRefused = trendLocked;
        if (trendLocked || id != directionId || (stored.OverallTrend.size() <= 1 && stored.EnvelopeTrend.size() <= 1))
            return false;
        const qint32 limit = data.OverallCount;
        data = stored;
        // Position 0 is unused; the newest `limit` records stay.
        auto keepNewest = [limit](QVector<TrendRecord> &records, qint32 &count) {
            if (records.isEmpty())
                records.resize(1);
            if (limit > 0 && records.size() - 1 > limit)
                records.remove(1, records.size() - 1 - limit);
            count = qint32(records.size()) - 1;
        };
        keepNewest(data.OverallTrend, data.OverallCount);
        keepNewest(data.BCTrend, data.BCCount);
        keepNewest(data.EnvelopeTrend, data.EnvelopeCount);
        return true;
    }

    // Runs at each read of a spectrum, as a statement of the read would.
    std::function<void()> onReadSpectrum;

    // Whether the last read is to be taken as one that met another program's lock, and the
    // sentence that says so.
    bool readLocked = false;
    QString lockedText = QStringLiteral("The database \"Plant data\" is locked by another program.");
    QString lastReadRefusal() const override { return readLocked || lastRefused ? lockedText : QString(); }

    std::optional<TrendSpectrum::StoredSpectrum> ReadSpectrumImpl(qint32 dataId) override
    {
        lastRefused = spectrumLocked;
        if (onReadSpectrum)
            onReadSpectrum();
        if (spectrumLocked || !spectra.contains(dataId))
            return std::nullopt;
        return spectra.value(dataId);
    }

private:
    bool lastRefused = false;

public:
    // Overall values one day apart from day 46000, DataIDs from 100.
    void addOverall(std::initializer_list<float> values)
    {
        if (stored.OverallTrend.isEmpty())
            stored.OverallTrend.resize(1);
        for (float v : values) {
            const qint32 n = qint32(stored.OverallTrend.size()) - 1;
            TrendRecord r{};
            r.MeasDate = 46000 + n;
            r.Value = v;
            r.DataID = 100 + n;
            stored.OverallTrend.push_back(r);
            stored.OverallMax = std::max(stored.OverallMax, v);
        }
        stored.OverallCount = qint32(stored.OverallTrend.size()) - 1;
        stored.UnitName = "mm/s";
        stored.DetectorName = "RMS";
    }
};
