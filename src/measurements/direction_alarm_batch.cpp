#include "measurements/direction_alarm_batch.h"

#include "database/queries/id_batches.h"
#include "database/queries/row_limit.h"
#include "platform/sql/connection.h"
#include "measurements/single_column.h"

namespace modDatabase {

namespace {

// The condition that a measurement is complete and below mV; `prefix` names its table.
QString complete(const QString &prefix)
{
    return QStringLiteral(" ") + prefix + QStringLiteral("FlagByte=0 AND ") + prefix
           + QStringLiteral("UnitCode <= 8");
}

// The directions of a batch: a range of ids, bound as two values.
const QString InRange = QStringLiteral(" BETWEEN ? AND ?");

// The DataID of the newest complete row below mV of a measurement table for each direction of
// the range, in the spelling of the engine; of rows of the same date the one stored last. SQLite
// and SQL Server walk each direction's rows backwards by date through the index and stop at the
// first complete one; Oracle keeps the first of each direction's rows by date.
QString newestIds(const QString &table, const Connection &connection)
{
    if (connection.isOracle())
        return QStringLiteral("SELECT MAX(DataID) KEEP (DENSE_RANK FIRST ORDER BY MeasDate DESC) "
                              "FROM ")
               + table + QStringLiteral(" WHERE DirectionID") + InRange + QStringLiteral(" AND")
               + complete(QString()) + QStringLiteral(" GROUP BY DirectionID");
    const QString newest =
        LimitRows(QStringLiteral("SELECT Newest.DataID FROM ") + table
                      + QStringLiteral(" Newest WHERE Newest.DirectionID = Direction.DirectionID AND")
                      + complete(QStringLiteral("Newest."))
                      + QStringLiteral(" ORDER BY Newest.MeasDate DESC, Newest.DataID DESC"),
                  1, connection);
    return QStringLiteral("SELECT (") + newest
           + QStringLiteral(") FROM Direction WHERE Direction.DirectionID") + InRange;
}

// The newest rows of the directions of the range: the direction first, then `columns`.
QString newestRows(const QString &table, const QString &columns, const Connection &connection)
{
    return QStringLiteral("SELECT ") + table + QStringLiteral(".DirectionID, ") + columns
           + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + table
           + QStringLiteral(".DataID IN (") + newestIds(table, connection) + QLatin1Char(')');
}

} // namespace

bool DirectionAlarmBatch::read(Connection &connection, qint32 firstId, qint32 lastId)
{
    m_settings.clear();
    m_data.clear();
    m_envelope.clear();
    const QVariantList range{firstId, lastId};

    const std::optional<ResultSet> settings =
        connection
            .prepared(QStringLiteral("SELECT DirectionID, ") + DirectionAlarmSettingsColumns()
                      + QStringLiteral(" FROM Direction WHERE DirectionID") + InRange)
            .query(range);
    if (!settings)
        return false;
    const DirectionSettingsReader reader(*settings);
    for (int r = 0; r < settings->size(); ++r) {
        DirectionSettings read;
        if (reader.read(r, read))
            m_settings.insert(settings->value(r, 0).toInt(), read);
    }

    const std::optional<ResultSet> data =
        connection
            .prepared(newestRows(QStringLiteral("Data"),
                                 QStringLiteral("Data.BC, Data.TotalRMSD, Data.TotalRMSV, "
                                                "Data.TotalRMSA, Data.TotalPeakD, "
                                                "Data.TotalPeakV, Data.TotalPeakA"),
                                 connection))
            .query(range);
    if (!data)
        return false;
    for (int r = 0; r < data->size(); ++r) {
        const auto at = [&](int column) { return singleValue(data->value(r, column)); };
        m_data.insert(data->value(r, 0).toInt(),
                      NewestMeasurement{at(2), at(3), at(4), at(5), at(6), at(7), at(1)});
    }

    const std::optional<ResultSet> envelope =
        connection
            .prepared(newestRows(QStringLiteral("EnvelopeData"),
                                 QStringLiteral("EnvelopeData.TotalRMSA"), connection))
            .query(range);
    if (!envelope)
        return false;
    for (int r = 0; r < envelope->size(); ++r)
        m_envelope.insert(envelope->value(r, 0).toInt(), singleValue(envelope->value(r, 1)));
    return true;
}

int DirectionAlarmBatch::judge(qint32 directionId, bool metricUnits) const
{
    const auto settings = m_settings.constFind(directionId);
    if (settings == m_settings.constEnd())
        return AlarmNoLimit;
    const auto data = m_data.constFind(directionId);
    const auto envelope = m_envelope.constFind(directionId);
    return JudgeDirectionAlarm(
        *settings, metricUnits,
        data == m_data.constEnd() ? std::nullopt : std::optional<NewestMeasurement>(*data),
        envelope == m_envelope.constEnd() ? std::nullopt : std::optional<float>(*envelope));
}

bool WriteDirectionLevels(Connection &connection, const QList<QPair<qint32, int>> &levels)
{
    if (levels.isEmpty())
        return true;
    QList<qint32> danger, warning, ok, judged;
    for (const auto &[id, level] : levels) {
        if (level == AlarmDanger)
            danger << id;
        else if (level == AlarmWarning)
            warning << id;
        else if (level == AlarmOk)
            ok << id;
        judged << id;
    }
    // Every judged direction takes its level, the ones without a limit 0. Every batch runs this
    // one text, with its lists filled up.
    const QString list = BatchList();
    return connection
        .prepared(QStringLiteral("UPDATE Direction SET FlagAlarm = CASE WHEN DirectionID IN (")
                  + list + QStringLiteral(") THEN 3 WHEN DirectionID IN (") + list
                  + QStringLiteral(") THEN 2 WHEN DirectionID IN (") + list
                  + QStringLiteral(") THEN 1 ELSE 0 END WHERE DirectionID IN (") + list
                  + QLatin1Char(')'))
        .exec(BoundBatch(danger) + BoundBatch(warning) + BoundBatch(ok) + BoundBatch(judged));
}

bool WriteValuePointLevel(Connection &connection, qint32 pointId, int level)
{
    const QString directions = QStringLiteral(
        "(SELECT MAX(Direction.FlagAlarm) FROM Direction WHERE Direction.PointID = Point.PointID)");
    return connection
        .prepared(QStringLiteral("UPDATE Point SET FlagAlarm = CASE WHEN ") + directions
                  + QStringLiteral(" > ? THEN ") + directions
                  + QStringLiteral(" ELSE ? END WHERE PointID = ?"))
        .exec({level, level, pointId});
}

bool RollUpAlarmLevels(Connection &connection, bool valuePointsJudged)
{
    struct Step {
        const char *table, *key, *child, *rows;
    };
    // The points that are not vibration points are those of the update's list of points
    // (FlagKey<>'0'); the others are the rest, a Null FlagKey among them.
    const char *fromDirections = valuePointsJudged ? "(FlagKey = '0' OR FlagKey IS NULL) AND " : "";
    const Step steps[] = {{"Point", "PointID", "Direction", fromDirections},
                          {"Machine", "MachineID", "Point", ""},
                          {"Plant", "PlantID", "Machine", ""}};
    for (const Step &step : steps) {
        const QString table = QString::fromLatin1(step.table);
        const QString child = QString::fromLatin1(step.child);
        const QString highest = QStringLiteral("COALESCE((SELECT MAX(") + child
                                + QStringLiteral(".FlagAlarm) FROM ") + child
                                + QStringLiteral(" WHERE ") + child + QLatin1Char('.')
                                + QString::fromLatin1(step.key) + QStringLiteral(" = ") + table
                                + QLatin1Char('.') + QString::fromLatin1(step.key)
                                + QStringLiteral("), 0)");
        // Only the rows whose level changes are written; a Null level counts as changed.
        if (!connection.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET FlagAlarm = ")
                             + highest + QStringLiteral(" WHERE ")
                             + QString::fromLatin1(step.rows)
                             + QStringLiteral("COALESCE(FlagAlarm, -1) <> ") + highest))
            return false;
    }
    return true;
}

} // namespace modDatabase
