/*
 * Supplies the transfer report with one point's values of one transfer. readImpl finds the point's
 * path, loads its trend limited to that transfer date, and copies each value with its alarm code
 * into the report's record. The static_assert below holds the numbering of alarm codes and report
 * alarm levels together, so codes pass on without mapping.
 */
#include "manualentry/me_transfer_values.h"

#include "manualentry/me_alarm.h"
#include "manualentry/me_values.h"
#include "platform/sql/connection.h"

#include <cmath>

namespace modManualEntry {

// A value's alarm code is its alarm level.
static_assert(int(CodeOk) == int(modPrint::LevelOk) && int(CodeWarning) == int(modPrint::LevelWarning)
              && int(CodeDanger) == int(modPrint::LevelDanger)
              && int(NoCode) == int(modPrint::NoAlarmLevel));

std::optional<modPrint::PointTransferValues> TransferValuesReader::readImpl(Connection &connection,
                                                                        qint32 pointId,
                                                                        double transDate)
{
    PointPath path;
    if (!GetPointPath(connection, pointId, path)) {
        // A point that is not found (deleted meanwhile) has no values; a failed read is told.
        if (!connection.lastError().isEmpty())
            return std::nullopt;
        return modPrint::PointTransferValues{};
    }
    // Passing transDate limits the load to that transfer. A failed load fails the whole point
    // rather than reporting it empty.
    const std::optional<METrend> trend = LoadMETrend(connection, pointId, transDate);
    if (!trend)
        return std::nullopt;
    modPrint::PointTransferValues read;
    read.path = path.plantName + QLatin1Char('\\') + path.machineName + QLatin1Char('\\')
                + path.pointName;
    read.unit = trend->UnitStr;
    // Reported as an absolute span, so a range stored with RangeLO above RangeHI still gives a
    // positive width.
    read.range = std::abs(trend->RangeHI - trend->RangeLO);
    for (qsizetype i = 0; i < trend->values.size(); ++i)
        read.values.append({trend->values[i].MeasDate, trend->values[i].Value,
                            i < trend->codes.size() ? trend->codes[i] : quint8(NoCode)});
    return read;
}

} // namespace modManualEntry
