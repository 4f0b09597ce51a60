#include "hierarchy/alarm_limits_save.h"

#include "database/connection/sql_dialect.h"
#include "measurements/alarm_status.h"
#include "platform/connection.h"
#include "shared/data_changes.h"

#include <QList>

namespace AlarmLimits {

namespace {

const QString DirectionsOfMachine = QStringLiteral(
    " SELECT Machine.MachineID, Direction.DirectionID "
    " FROM Machine INNER JOIN (Point INNER JOIN Direction ON Point.PointID = Direction.PointID)"
    " ON Machine.MachineID = Point.MachineID ");

QList<qint32> directionsOfMachine(Connection &connection, qint32 machineId)
{
    const QString sql = DirectionsOfMachine + QStringLiteral(" WHERE Machine.MachineID=")
                      + QString::number(machineId);
    QList<qint32> ids;
    const auto rows = connection.query(modDatabase::AdaptSqlToDialect(sql, connection));
    if (!rows)
        return ids;
    for (int row = 0; row < rows->size(); ++row)
        ids << rows->value(row, QStringLiteral("DirectionID")).toInt();
    return ids;
}

} // namespace

qint32 MachineOfDirection(Connection &connection, qint32 directionId)
{
    const QString sql = DirectionsOfMachine + QStringLiteral(" WHERE Direction.DirectionID=")
                      + QString::number(directionId);
    const auto rows = connection.query(modDatabase::AdaptSqlToDialect(sql, connection));
    if (!rows || rows->isEmpty())
        return 0;
    return rows->value(0, QStringLiteral("MachineID")).toInt();
}

int SaveAlarmPart(Connection &connection, qint32 directionId, const DirectionSettings &settings,
                  bool wholeMachine)
{
    int written = 0;
    if (!wholeMachine) {
        if (modDatabase::WriteDirectionSettings(connection, directionId, settings, true, false)) {
            written = 1;
            emit dataChanges().directionLimitsChanged(directionId);
        }
    } else {
        const qint32 machineId = MachineOfDirection(connection, directionId);
        const QList<qint32> directions =
            machineId > 0 ? directionsOfMachine(connection, machineId) : QList<qint32>{};
        // All directions of the machine get the limits, or none does.
        const bool stored = !directions.isEmpty() && inTransaction(connection, [&] {
            for (const qint32 id : directions) {
                if (!modDatabase::WriteDirectionSettings(connection, id, settings, true, false))
                    return false;
            }
            return true;
        });
        if (stored) {
            written = int(directions.size());
            for (const qint32 id : directions)
                emit dataChanges().directionLimitsChanged(id);
        }
    }
    modONLINE::SetAlarmStatusMustUpdate(connection);
    return written;
}

} // namespace AlarmLimits
