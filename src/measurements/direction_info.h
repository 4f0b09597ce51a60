// Names a measuring direction by its place in the hierarchy, with the ids above it and the
// running speed of its point.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class Connection;

namespace modDatabase {

struct DirectionInfo {
    float speed = 0;   // the point's speed, in the unit of Machine.ValueRPM
    QString plantName;
    QString machineName;
    QString pointName;
    QString directionName;
    std::int32_t plantId = 0;
    std::int32_t machineId = 0;
    std::int32_t pointId = 0;
};

// "plant\machine\point\direction" with nothing around the "\"; empty when the direction does not
// exist or the read fails.
QString GetDirectionPath(Connection &connection, std::int32_t directionId);

// The names, ids and point speed of a direction; nullopt when it does not exist or the read
// fails (then *error, when given, holds the engine's reason; it is emptied otherwise).
// The speed is PointSpeedCoef times ValueRPM when PointSpeedRef is 0, otherwise PointSpeedCoef
// times ValueRPMs times ValueRPM; an empty (Null) speed column counts as 0.
[[nodiscard]] std::optional<DirectionInfo> GetDirectionInfo(Connection &connection, std::int32_t directionId,
                                              QString *error = nullptr);

} // namespace modDatabase
