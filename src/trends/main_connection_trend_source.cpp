// The trend reads of a trend window on the active database.
#include "trends/trend_source.h"

#include "measurements/measurement_storage.h"
#include "shell/globals.h"

namespace Trends {

namespace {

Connection *mainConnection()
{
    Connection *connection = globals().MainConnection.get();
    return connection && connection->isOpen() ? connection : nullptr;
}

} // namespace

std::optional<DirectionPath> MainConnectionTrendSource::GetDirectionInfo(qint32 directionId)
{
    Connection *connection = mainConnection();
    if (!connection)
        return std::nullopt;
    return ReadDirectionPath(*connection, directionId);
}

bool MainConnectionTrendSource::ReadTrendData(qint32 directionId, bool metricUnits, TrendData &data)
{
    Connection *connection = mainConnection();
    return connection && modDatabase::ReadTrendData(*connection, directionId, metricUnits, data);
}

std::optional<TrendSpectrum::StoredSpectrum> MainConnectionTrendSource::ReadSpectrum(qint32 dataId)
{
    Connection *connection = mainConnection();
    if (!connection)
        return std::nullopt;
    TrendSpectrum::StoredSpectrum spectrum;
    QVector<float> amplitudes;
    qint32 peakLine = 0;
    if (!modDatabase::ReadSpectrum(*connection, dataId, spectrum.bandWidth, spectrum.noLines, amplitudes, peakLine))
        return std::nullopt;
    spectrum.amplitudes.assign(amplitudes.begin(), amplitudes.end());
    return spectrum;
}

} // namespace Trends
