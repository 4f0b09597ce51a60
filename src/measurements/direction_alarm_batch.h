// The alarm judgement of many directions at once, for the update of the whole database: the
// settings and newest rows of a range of directions in three statements, the judgement in
// memory, the levels written in one statement and rolled up the hierarchy at the end.
#pragma once

#include "measurements/direction_alarm.h"
#include "measurements/direction_settings_reader.h"

#include <QHash>
#include <QList>
#include <QPair>

class Connection;

namespace modDatabase {

class DirectionAlarmBatch {
public:
    // Reads what the judgement of the directions with ids from firstId to lastId needs: their
    // settings, their newest complete measurements and their newest envelope values, each
    // chosen as UpdateDirectionAlarmStatus chooses it, in three statements of two bound values.
    // False when a read failed.
    [[nodiscard]] bool read(Connection &connection, qint32 firstId, qint32 lastId);

    // The level of a direction read, as UpdateDirectionAlarmStatus judges it: 0 for one without
    // a row or with a setting out of its range.
    int judge(qint32 directionId, bool metricUnits) const;

private:
    QHash<qint32, DirectionSettings> m_settings;
    QHash<qint32, NewestMeasurement> m_data;
    QHash<qint32, float> m_envelope;
};

// Writes the levels of at most IdBatchSize judged directions (id, level) in one statement: each
// direction takes exactly its new level, 0 included; directions not in the list keep theirs.
// False when the statement failed.
[[nodiscard]] bool WriteDirectionLevels(Connection &connection, const QList<QPair<qint32, int>> &levels);

// Writes the level of a point that is not a vibration point, judged on its own: its judged
// level, or the highest level of its directions when that is higher. False when the statement
// failed.
[[nodiscard]] bool WriteValuePointLevel(Connection &connection, qint32 pointId, int level);

// Sets FlagAlarm of every point whose level comes from its directions, then of every machine
// and of every plant, to the highest level below it (0 with nothing below), one statement per
// level; rows that hold their level already are not written. With `valuePointsJudged`, the
// points that are not vibration points keep the level written for them (WriteValuePointLevel);
// without it they take their directions' level too. False when a statement failed.
[[nodiscard]] bool RollUpAlarmLevels(Connection &connection, bool valuePointsJudged);

} // namespace modDatabase
