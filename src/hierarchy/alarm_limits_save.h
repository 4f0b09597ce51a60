// Stores the alarm limits of the alarm-limit panel: for one direction, or for every direction
// of its machine, and marks the shared alarm status as needing an update.
#pragma once

#include "measurements/direction_settings.h"

#include <QString>
#include <functional>
#include <optional>
#include <QtGlobal>

class Connection;

namespace AlarmLimits {

// The machine of a direction; 0 when the direction has no row, nothing when the read fails (the
// connection's lastError() says why).
[[nodiscard]] std::optional<qint32> MachineOfDirection(Connection &connection, qint32 directionId);

// What a save of the alarm part did.
struct [[nodiscard]] SaveOutcome {
    bool saved = false;   // the limits (if any direction was there) and the mark were committed
    int written = 0;      // the directions written; 0 when the save failed
    QString error;        // why the save failed, as the user is told it
};

// Writes the alarm part of `settings` (never the collection part) into the direction, or with
// `wholeMachine` into every direction of its machine, the direction among them, and marks the
// alarm status as needing an update, since other copies of the program must evaluate the new
// limits: all in one transaction (the caller's when one is open), so that the limits and the
// mark land together or neither does. A direction that is gone writes nothing but is still
// marked for. A failed write, a refused mark or (with `wholeMachine`) directions of the machine
// that could not be read write nothing and say why.
SaveOutcome SaveAlarmPart(Connection &connection, qint32 directionId,
                          const DirectionSettings &settings, bool wholeMachine);

// Runs `writes` and the alarm mark in one transaction, so that both land or neither does.
// `writes` returns false when a write failed, and may set its own reason for the user; without
// one the outcome carries the engine's. `written` is left to the caller.
SaveOutcome SaveWithAlarmMark(Connection &connection,
                              const std::function<bool(QString &error)> &writes);

} // namespace AlarmLimits
