/*
 * Saves the alarm part of direction settings in one transaction together with the alarm-status
 * mark. SaveAlarmPart first collects the target directions: the one given, or every direction of
 * its machine, found through MachineOfDirection and directionsOfMachine. It then writes each one
 * inside SaveWithAlarmMark. Only after the transaction reports success does it emit a change
 * signal for each direction written. Any read or write error aborts the whole transaction and is
 * reported in the outcome.
 */
#include "hierarchy/alarm_limits_save.h"

#include "database/queries/sql_dialect.h"
#include "measurements/alarm_status.h"
#include "platform/sql/connection.h"
#include "shared/data_changes.h"

#include <QList>

namespace AlarmLimits {

namespace {

// Joins Machine, Point and Direction so that one select answers both which machine a direction
// belongs to and which directions a machine has; callers append the WHERE clause.
const QString DirectionsOfMachine = QStringLiteral(
    " SELECT Machine.MachineID, Direction.DirectionID "
    " FROM Machine INNER JOIN (Point INNER JOIN Direction ON Point.PointID = Direction.PointID)"
    " ON Machine.MachineID = Point.MachineID ");

// The directions of a machine; nothing when the read fails.
std::optional<QList<qint32>> directionsOfMachine(Connection &connection, qint32 machineId)
{
    // The id is formatted as a number, so it goes into the text without quoting before the SQL is
    // adapted to the connection's dialect.
    const QString sql = DirectionsOfMachine + QStringLiteral(" WHERE Machine.MachineID=")
                      + QString::number(machineId);
    QList<qint32> ids;
    const auto rows = connection.query(modDatabase::AdaptSqlToDialect(sql, connection));
    if (!rows)
        return std::nullopt;
    for (int row = 0; row < rows->size(); ++row)
        ids << rows->value(row, QStringLiteral("DirectionID")).toInt();
    return ids;
}

} // namespace

std::optional<qint32> MachineOfDirection(Connection &connection, qint32 directionId)
{
    const QString sql = DirectionsOfMachine + QStringLiteral(" WHERE Direction.DirectionID=")
                      + QString::number(directionId);
    const auto rows = connection.query(modDatabase::AdaptSqlToDialect(sql, connection));
    if (!rows)
        return std::nullopt;
    // A direction without a row gives machine 0, which SaveAlarmPart treats as having no
    // directions to write.
    if (rows->isEmpty())
        return 0;
    return rows->value(0, QStringLiteral("MachineID")).toInt();
}

SaveOutcome SaveAlarmPart(Connection &connection, qint32 directionId,
                          const DirectionSettings &settings, bool wholeMachine)
{
    QList<qint32> written;
    // The lambda's failure string is outcome.error of SaveWithAlarmMark, so a reason set here is
    // the one the user sees.
    SaveOutcome outcome = SaveWithAlarmMark(connection, [&](QString &failure) {
        QList<qint32> directions{directionId};
        if (wholeMachine) {
            // Directions that could not be read are not "none": the save fails and says why,
            // so that the panel keeps what was typed.
            const std::optional<qint32> machineId = MachineOfDirection(connection, directionId);
            if (!machineId) {
                failure = connection.lastError();
                return false;
            }
            directions.clear();
            // Machine 0 leaves the list empty: nothing is written, yet the alarm mark is still set
            // and committed.
            if (*machineId > 0) {
                const std::optional<QList<qint32>> ofMachine =
                    directionsOfMachine(connection, *machineId);
                if (!ofMachine) {
                    failure = connection.lastError();
                    return false;
                }
                directions = *ofMachine;
            }
        }
        // All directions of the machine get the limits, or none does; one that is gone (no
        // row, no error) is passed over.
        for (const qint32 id : directions) {
            QString error;
            if (modDatabase::WriteDirectionSettings(connection, id, settings, true, false, &error))
                written << id;
            else if (!error.isEmpty()) {
                failure = error;
                return false;
            }
        }
        return true;
    });
    if (!outcome.saved)
        return outcome;
    // The count and the signals below come only after a successful save, so listeners never hear
    // of limits that were rolled back.
    outcome.written = int(written.size());
    for (const qint32 id : written)
        emit dataChanges().directionLimitsChanged(id);
    return outcome;
}

SaveOutcome SaveWithAlarmMark(Connection &connection,
                              const std::function<bool(QString &error)> &writes)
{
    SaveOutcome outcome;
    outcome.saved = inTransaction(connection, [&] {
        if (!writes(outcome.error))
            return false;
        if (!modONLINE::SetAlarmStatusMustUpdate(connection)) {
            outcome.error = modONLINE::AlarmStatusRefusal(connection);
            return false;
        }
        return true;
    });
    // Takes the engine's error when the transaction failed without a reason from the writes or the
    // mark.
    if (!outcome.saved && outcome.error.isEmpty())
        outcome.error = connection.lastError();
    return outcome;
}

} // namespace AlarmLimits
