/*
 * Decides a direction's alarm level by comparing its newest spectrum and envelope values with the
 * warning and danger limits of its settings. It can also push that level up to the direction's
 * point, machine and plant. The pure JudgeDirectionAlarm does only the comparison. The connection
 * overload reads the settings, returns early when no limit is set, and reads the newest Data and
 * EnvelopeData rows through newestRow. It then judges and, when asked, raises through raiseLevels.
 * UpdateDirectionAlarmStatus wraps it for callers that take a plain int.
 */
#include "measurements/direction_alarm.h"

#include "database/queries/sql_dialect.h"
#include "measurements/alarm_limits.h"
#include "measurements/direction_settings.h"
#include "shared/units.h"
#include "database/queries/row_limit.h"
#include "platform/sql/connection.h"
#include "measurements/single_column.h"

namespace modDatabase {

namespace {

// The newest complete row of a measurement table below mV; an empty set when there is none,
// nullopt when the read fails. Of rows of the same date the one stored last counts.
std::optional<ResultSet> newestRow(Connection &connection, const QString &table, qint32 directionId)
{
    const QString t = table + QLatin1Char('.');
    const QString sql = QStringLiteral(" SELECT  ") + t + QStringLiteral("MeasDate, ") + t
                        + QStringLiteral("BC, ") + t + QStringLiteral("UnitCode, ") + t
                        + QStringLiteral("TotalRMSD, ") + t + QStringLiteral("TotalRMSV, ") + t
                        + QStringLiteral("TotalRMSA, ") + t + QStringLiteral("TotalPeakD, ") + t
                        + QStringLiteral("TotalPeakV, ") + t + QStringLiteral("TotalPeakA  ")
                        + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + t
                        + QStringLiteral("FlagByte=0 AND ") + t + QStringLiteral("UnitCode <= 8 AND ")
                        + t + QStringLiteral("DirectionID = ?") + QStringLiteral(" ORDER BY ") + t
                        + QStringLiteral("MeasDate DESC, ") + t + QStringLiteral("DataID DESC");
    // LimitRows adapts the statement to return one row on the connection's dialect, and the
    // direction id is bound. With the descending order, the row kept has the newest date and,
    // among equal dates, the highest DataID.
    return connection.prepared(LimitRows(sql, 1, connection)).query({directionId});
}

// Raises FlagAlarm of the direction and of every level above it to `level` where it is lower.
// The condition in each statement keeps a higher level that another copy wrote meanwhile. False
// when a statement failed; a direction that is gone has nothing to raise.
bool raiseLevels(Connection &connection, qint32 directionId, int level)
{
    const std::optional<ResultSet> row =
        connection
            .prepared(AdaptSqlToDialect(
                QStringLiteral(
                    " SELECT Plant.FlagAlarm AS Planta, Machine.FlagAlarm AS machinea, "
                    "Point.FlagAlarm AS pointa, Direction.FlagAlarm AS Directiona, "
                    "Plant.PlantID, Machine.MachineID, Point.PointID, Direction.DirectionID "
                    " FROM (Plant INNER JOIN (Machine INNER JOIN Point ON Machine.MachineID "
                    "= Point.MachineID) ON Plant.PlantID = Machine.PlantID) INNER JOIN "
                    "Direction ON Point.PointID = Direction.PointID WHERE "
                    "Direction.DirectionId=?"),
                connection))
            .query({directionId});
    if (!row)
        return false;
    // An empty result also comes when the direction's point, machine or plant is missing, since
    // every join is inner.
    if (row->isEmpty())
        return true;

    struct Level {
        const char *table;
        const char *stored;
        const char *key;
    };
    static const Level levels[] = {{"Direction", "Directiona", "DirectionID"},
                                   {"Point", "Pointa", "PointID"},
                                   {"Machine", "Machinea", "MachineID"},
                                   {"Plant", "Planta", "PlantID"}};
    // Each level is compared with the value read once at the start, and the UPDATE's own FlagAlarm
    // < ? test covers changes made since then. Levels are written from direction up to plant, and
    // no transaction is opened here, so a failure part way leaves the lower levels written unless
    // the caller's transaction rolls back.
    for (const Level &l : levels) {
        if (row->value(0, QString::fromLatin1(l.stored)).toInt() >= level)
            continue;
        const QString key = QString::fromLatin1(l.key);
        if (!connection
            .prepared(QStringLiteral("UPDATE ") + QString::fromLatin1(l.table)
                      + QStringLiteral(" SET FlagAlarm = ? WHERE ") + key
                      + QStringLiteral(" = ? AND FlagAlarm < ?"))
            .exec({level, row->value(0, key).toInt(), level}))
            return false;
    }
    return true;
}

} // namespace

int JudgeDirectionAlarm(const DirectionSettings &settings, bool metricUnits,
                        const std::optional<NewestMeasurement> &data,
                        std::optional<float> envelope)
{
    const float overallWarning = EffectiveOverallLimit(settings.OverallW, metricUnits);
    const float overallDanger = EffectiveOverallLimit(settings.OverallD, metricUnits);
    const float bcWarning = EffectiveLimit(settings.OverallWg);
    const float bcDanger = EffectiveLimit(settings.OverallDg);
    const float envelopeWarning = EffectiveLimit(settings.NarrowAL1);
    const float envelopeDanger = EffectiveLimit(settings.NarrowAL2);
    if (overallWarning == NoLimit && overallDanger == NoLimit && bcWarning == NoLimit
        && bcDanger == NoLimit && envelopeWarning == NoLimit && envelopeDanger == NoLimit)
        return AlarmNoLimit;

    // Without a newest row, the overall and bearing values stay 0 and are still compared, as a
    // missing envelope value is.
    float overall = 0;
    float bearing = 0;
    if (data) {
        quint8 detector = settings.AlarmAverage;
        int unitCode = 0;
        QString unitName;
        QString detectorName;
        // SelectOverallValue puts into `overall` the one of the six totals that fits the settings'
        // alarm unit and detector. The other outputs are not used here.
        ModShare::SelectOverallValue(metricUnits, settings.AlarmUnit, detector, data->TotalRMSD,
                                     data->TotalRMSV, data->TotalRMSA, data->TotalPeakD,
                                     data->TotalPeakV, data->TotalPeakA, overall, unitCode,
                                     unitName, detectorName, 0, QString());
        bearing = data->BC;
    }
    const float envelopeValue = envelope.value_or(0.0f);

    // A danger ends the judgement; a warning lets the next value look for a danger.
    int level = AlarmOk;
    const struct {
        float value, warning, danger;
    } tests[] = {{overall, overallWarning, overallDanger},
                 {bearing, bcWarning, bcDanger},
                 {envelopeValue, envelopeWarning, envelopeDanger}};
    // Example: an overall of 3 against warning 2 and danger 5 sets Warning. A bearing value of 6
    // against danger 5 then returns Danger without testing the envelope.
    for (const auto &t : tests) {
        if (t.value >= t.warning)
            level = AlarmWarning;
        if (t.value >= t.danger)
            return AlarmDanger;
    }
    return level;
}

std::optional<int> JudgeDirectionAlarm(Connection &connection, qint32 directionId, bool raise,
                                       bool metricUnits)
{
    DirectionSettings settings;
    QString error;
    // A false return without an error text is not a failure: the judgement goes on with the
    // settings as the read left them.
    if (!ReadDirectionSettings(connection, directionId, settings, &error) && !error.isEmpty())
        return std::nullopt;
    // Without any limit nothing is read: the level is 0 whatever was measured.
    if (JudgeDirectionAlarm(settings, metricUnits, std::nullopt, std::nullopt) == AlarmNoLimit)
        return AlarmNoLimit;

    const std::optional<ResultSet> data = newestRow(connection, QStringLiteral("Data"), directionId);
    // The envelope is read only after the spectrum read succeeded, and either failure makes the
    // whole judgement nullopt.
    const std::optional<ResultSet> envelope =
        data ? newestRow(connection, QStringLiteral("EnvelopeData"), directionId) : std::nullopt;
    if (!data || !envelope)
        return std::nullopt;

    const auto at = [](const ResultSet &rows, const char *column) {
        return singleValue(rows, 0, column);
    };
    std::optional<NewestMeasurement> newest;
    if (!data->isEmpty())
        newest = NewestMeasurement{at(*data, "TotalRMSD"),  at(*data, "TotalRMSV"),
                                   at(*data, "TotalRMSA"),  at(*data, "TotalPeakD"),
                                   at(*data, "TotalPeakV"), at(*data, "TotalPeakA"),
                                   at(*data, "BC")};
    // The envelope's value for the judgement is its TotalRMSA column.
    const std::optional<float> envelopeValue =
        envelope->isEmpty() ? std::nullopt : std::optional<float>(at(*envelope, "TotalRMSA"));

    const int level = JudgeDirectionAlarm(settings, metricUnits, newest, envelopeValue);
    // Raising uses the level just judged, and a failed raise discards that level and returns
    // nullopt.
    if (raise && !raiseLevels(connection, directionId, level))
        return std::nullopt;
    return level;
}

int UpdateDirectionAlarmStatus(Connection &connection, qint32 directionId, bool raise,
                               bool metricUnits)
{
    // A failed judgement becomes AlarmNoLimit, so these callers cannot tell a failed read from a
    // direction that has no limits.
    return JudgeDirectionAlarm(connection, directionId, raise, metricUnits).value_or(AlarmNoLimit);
}

int UpdateDirectionAlarmStatus(Connection &connection, qint32 directionId, bool raise)
{
    // Takes the unit system from the program's ModShare::MetricUnits setting.
    return UpdateDirectionAlarmStatus(connection, directionId, raise, ModShare::MetricUnits());
}

} // namespace modDatabase
