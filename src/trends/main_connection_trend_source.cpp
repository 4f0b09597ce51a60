// The trend reads of a trend window on the active database.
#include "trends/trend_source.h"

#include "measurements/direction_info.h"
#include "measurements/measurement_storage.h"
#include "shared/globals.h"

namespace Trends {

// Empty when the main connection cannot be opened or the database gives no info for the direction;
// otherwise the plant, machine, point and direction names and the plant, machine and point ids are
// copied into the path.
std::optional<DirectionPath> MainConnectionTrendSource::GetDirectionInfoImpl(qint32 directionId)
{
    Connection *connection = openMainConnection();
    if (!connection)
        return std::nullopt;
    const auto info = modDatabase::GetDirectionInfo(*connection, directionId);
    if (!info)
        return std::nullopt;
    DirectionPath path;
    path.NamePlant = info->plantName;
    path.NameMachine = info->machineName;
    path.NamePoint = info->pointName;
    path.NameDirection = info->directionName;
    path.PlantID = info->plantId;
    path.MachineID = info->machineId;
    path.PointID = info->pointId;
    return path;
}

bool MainConnectionTrendSource::ReadTrendDataImpl(qint32 directionId, bool metricUnits, TrendData &data)
{
    // Cleared first, so that a read that fails before the database is asked leaves no failure text
    // from an earlier read.
    trendReadFailure.clear();
    Connection *connection = openMainConnection();
    // Without a connection this returns false and the database is not asked.
    return connection && modDatabase::ReadTrendData(*connection, directionId, metricUnits, data, &trendReadFailure);
}

std::optional<TrendSpectrum::StoredSpectrum> MainConnectionTrendSource::ReadSpectrumImpl(qint32 dataId)
{
    Connection *connection = openMainConnection();
    if (!connection)
        return std::nullopt;
    TrendSpectrum::StoredSpectrum spectrum;
    QVector<float> amplitudes;
    qint32 peakLine = 0;
    if (!modDatabase::ReadSpectrum(*connection, dataId, spectrum.bandWidth, spectrum.noLines, amplitudes, peakLine))
        return std::nullopt;
    // The amplitudes are copied from the reader's QVector into the spectrum's std::vector.
    spectrum.amplitudes.assign(amplitudes.begin(), amplitudes.end());
    return spectrum;
}

QString MainConnectionTrendSource::lastReadRefusal() const
{
    // Reads the existing main connection without opening one; the text is the connection's last
    // error only when that error is a lock, and empty otherwise.
    const Connection *connection = globals().MainConnection.get();
    return connection && connection->lastErrorIsLocked() ? connection->lastError() : QString();
}

} // namespace Trends
