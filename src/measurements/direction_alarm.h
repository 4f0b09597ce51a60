// The alarm level of one measuring direction: its newest complete measurement and newest
// envelope against its six limits, raised into the direction and the point, machine and plant
// above it.
#pragma once

#include <QtGlobal>
#include <optional>

class Connection;
struct DirectionSettings;

namespace modDatabase {

// Alarm levels: 0 no limit set, 1 OK, 2 warning, 3 danger.
enum AlarmLevel { AlarmNoLimit = 0, AlarmOk = 1, AlarmWarning = 2, AlarmDanger = 3 };

// What the judgement looks at of a direction's newest complete measurement (stored units).
struct NewestMeasurement {
    float TotalRMSD = 0, TotalRMSV = 0, TotalRMSA = 0;
    float TotalPeakD = 0, TotalPeakV = 0, TotalPeakA = 0;
    float BC = 0;
};

// The level of a direction with these settings, from its newest measurement and the TotalRMSA of
// its newest envelope value (nullopt: none): the overall value in the display units of
// `metricUnits` and the BC of the measurement, and the envelope value, each against its limits;
// the highest zone reached wins, a danger ends the tests. Without any limit 0; with limits but
// no measurement 1.
int JudgeDirectionAlarm(const DirectionSettings &settings, bool metricUnits,
                        const std::optional<NewestMeasurement> &data,
                        std::optional<float> envelope);

// The direction's level from the newest Data row with FlagByte 0 and a unit below mV and the
// newest such EnvelopeData row (of rows of the same date, the one stored last), judged as above.
// With `raise` the level is written into FlagAlarm of the direction, point, machine and plant
// wherever it is higher than the stored one. A failing read or raise gives 0.
[[nodiscard]] int UpdateDirectionAlarmStatus(Connection &connection, qint32 directionId, bool raise,
                               bool metricUnits);

// The same judgement for a caller that must know that it went through: nullopt when a read or a
// raise failed (a direction that no longer exists is no failure: its level is 0). A raise that
// fails part-way may have raised some levels; the caller rolls them back.
[[nodiscard]] std::optional<int> JudgeDirectionAlarm(Connection &connection, qint32 directionId, bool raise,
                                       bool metricUnits);

// The same in the display units the user chose ("Settings" "Unit").
[[nodiscard]] int UpdateDirectionAlarmStatus(Connection &connection, qint32 directionId, bool raise);

} // namespace modDatabase
