#include "measurements/direction_alarm_batch.h"

#include "database/connection/id_batches.h"
#include "measurements/row_limit.h"
#include "platform/connection.h"
#include "platform/vb_numbers.h"

#include <QMap>

namespace modDatabase {

namespace {

float single(const QVariant &value)
{
    return value.isNull() ? 0.0f : static_cast<float>(value.toDouble());
}

// The condition that a measurement is complete and below mV; `prefix` names its table.
QString complete(const QString &prefix)
{
    return QStringLiteral(" ") + prefix + QStringLiteral("FlagByte=0 AND ") + prefix
           + QStringLiteral("UnitCode <= 8");
}

// The DataID of each listed direction's newest complete row below mV of a measurement table,
// in the spelling of the engine; of rows of the same date the one stored last. SQLite and SQL
// Server walk each direction's rows backwards by date through the index and stop at the first
// complete one; Oracle keeps the first of each direction's rows by date.
QString newestIds(const QString &table, const QString &list, const Connection &connection)
{
    if (connection.isOracle())
        return QStringLiteral("SELECT MAX(DataID) KEEP (DENSE_RANK FIRST ORDER BY MeasDate DESC) "
                              "FROM ")
               + table + QStringLiteral(" WHERE DirectionID IN (") + list
               + QStringLiteral(") AND") + complete(QString())
               + QStringLiteral(" GROUP BY DirectionID");
    const QString newest =
        LimitRows(QStringLiteral("SELECT Newest.DataID FROM ") + table
                      + QStringLiteral(" Newest WHERE Newest.DirectionID = Direction.DirectionID AND")
                      + complete(QStringLiteral("Newest."))
                      + QStringLiteral(" ORDER BY Newest.MeasDate DESC, Newest.DataID DESC"),
                  1, connection);
    return QStringLiteral("SELECT (") + newest
           + QStringLiteral(") FROM Direction WHERE Direction.DirectionID IN (") + list
           + QLatin1Char(')');
}

// The newest rows of the listed directions: the direction first, then `columns`.
QString newestRows(const QString &table, const QString &columns, const QString &list,
                   const Connection &connection)
{
    return QStringLiteral("SELECT ") + table + QStringLiteral(".DirectionID, ") + columns
           + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + table
           + QStringLiteral(".DataID IN (") + newestIds(table, list, connection) + QLatin1Char(')');
}

// A level by the direction's membership of the id lists of the higher levels; the lowest level
// present needs no list. Its bound values follow it.
struct LevelExpression {
    QString sql;
    QVariantList params;
};

LevelExpression levelExpression(const QMap<int, QList<qint32>> &byLevel)
{
    LevelExpression e;
    const QList<int> levels = byLevel.keys();   // ascending
    if (levels.size() == 1) {
        e.sql = VB::sqlNumber(levels.front());
        return e;
    }
    e.sql = QStringLiteral("CASE");
    for (qsizetype i = levels.size() - 1; i > 0; --i) {
        const QList<qint32> &ids = byLevel[levels[i]];
        e.sql += QStringLiteral(" WHEN DirectionID IN (") + Placeholders(ids.size())
                 + QStringLiteral(") THEN ") + VB::sqlNumber(levels[i]);
        e.params << BoundIds(ids);
    }
    e.sql += QStringLiteral(" ELSE ") + VB::sqlNumber(levels.front()) + QStringLiteral(" END");
    return e;
}

} // namespace

bool DirectionAlarmBatch::read(Connection &connection, const QList<qint32> &directionIds)
{
    m_settings.clear();
    m_data.clear();
    m_envelope.clear();
    if (directionIds.isEmpty())
        return true;
    // Every batch binds a full list, so each statement is compiled once for the whole update.
    const QString list = BatchList();
    const QVariantList ids = BoundBatch(directionIds);

    const std::optional<ResultSet> settings =
        connection
            .prepared(QStringLiteral("SELECT DirectionID, ") + DirectionSettingsColumns()
                      + QStringLiteral(" FROM Direction WHERE DirectionID IN (") + list
                      + QLatin1Char(')'))
            .query(ids);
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
                                 list, connection))
            .query(ids);
    if (!data)
        return false;
    for (int r = 0; r < data->size(); ++r) {
        const auto at = [&](int column) { return single(data->value(r, column)); };
        m_data.insert(data->value(r, 0).toInt(),
                      NewestMeasurement{at(2), at(3), at(4), at(5), at(6), at(7), at(1)});
    }

    const std::optional<ResultSet> envelope =
        connection
            .prepared(newestRows(QStringLiteral("EnvelopeData"),
                                 QStringLiteral("EnvelopeData.TotalRMSA"), list, connection))
            .query(ids);
    if (!envelope)
        return false;
    for (int r = 0; r < envelope->size(); ++r)
        m_envelope.insert(envelope->value(r, 0).toInt(), single(envelope->value(r, 1)));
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

bool RaiseDirectionLevels(Connection &connection, const QList<QPair<qint32, int>> &levels)
{
    QMap<int, QList<qint32>> byLevel;
    QList<qint32> raised;
    for (const auto &[id, level] : levels)
        if (level > AlarmNoLimit) {
            byLevel[level] << id;
            raised << id;
        }
    if (raised.isEmpty())
        return true;
    const LevelExpression level = levelExpression(byLevel);
    return connection.exec(QStringLiteral("UPDATE Direction SET FlagAlarm = ") + level.sql
                               + QStringLiteral(" WHERE DirectionID IN (")
                               + Placeholders(raised.size())
                               + QStringLiteral(") AND FlagAlarm < ") + level.sql,
                           level.params + BoundIds(raised) + level.params);
}

bool RollUpAlarmLevels(Connection &connection)
{
    struct Step {
        const char *table, *key, *child;
    };
    static const Step steps[] = {{"Point", "PointID", "Direction"},
                                 {"Machine", "MachineID", "Point"},
                                 {"Plant", "PlantID", "Machine"}};
    for (const Step &step : steps) {
        const QString table = QString::fromLatin1(step.table);
        const QString child = QString::fromLatin1(step.child);
        const QString highest = QStringLiteral("(SELECT MAX(") + child
                                + QStringLiteral(".FlagAlarm) FROM ") + child
                                + QStringLiteral(" WHERE ") + child + QLatin1Char('.')
                                + QString::fromLatin1(step.key) + QStringLiteral(" = ") + table
                                + QLatin1Char('.') + QString::fromLatin1(step.key)
                                + QLatin1Char(')');
        if (!connection.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET FlagAlarm = ")
                             + highest + QStringLiteral(" WHERE FlagAlarm < ") + highest))
            return false;
    }
    return true;
}

} // namespace modDatabase
