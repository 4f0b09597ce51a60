// The alarm level of one measuring direction: its newest complete measurement and newest
// envelope against its six limits, raised into the direction and the point, machine and plant
// above it.
#pragma once

#include <QtGlobal>
#include <optional>

class Connection;

namespace modDatabase {

// Alarm levels: 0 no limit set, 1 OK, 2 warning, 3 danger.
enum AlarmLevel { AlarmNoLimit = 0, AlarmOk = 1, AlarmWarning = 2, AlarmDanger = 3 };

// The direction's level from the newest Data row with FlagByte 0 and a unit below mV (overall
// value in the display units of `metricUnits`, and its BC) and the newest such EnvelopeData row,
// each against its limits; the highest zone reached wins. Without any limit the level is 0;
// with limits but no measurement 1. With `raise` the level is written into FlagAlarm of the
// direction, point, machine and plant wherever it is higher than the stored one. A failing read
// or raise gives 0.
int UpdateDirectionAlarmStatus(Connection &connection, qint32 directionId, bool raise,
                               bool metricUnits);

// The same judgement for a caller that must know that it went through: nullopt when a read or a
// raise failed (a direction that no longer exists is no failure: its level is 0). A raise that
// fails part-way may have raised some levels; the caller rolls them back.
std::optional<int> JudgeDirectionAlarm(Connection &connection, qint32 directionId, bool raise,
                                       bool metricUnits);

// The same in the display units the user chose ("Settings" "Unit").
int UpdateDirectionAlarmStatus(Connection &connection, qint32 directionId, bool raise);

} // namespace modDatabase
