// Stores the alarm limits of the alarm-limit panel: for one direction, or for every direction
// of its machine, and marks the shared alarm status as needing an update.
#pragma once

#include "measurements/direction_settings.h"

#include <QtGlobal>

class Connection;

namespace AlarmLimits {

// The machine of a direction; 0 when the direction has no row or the read fails.
qint32 MachineOfDirection(Connection &connection, qint32 directionId);

// Writes the alarm part of `settings` (never the collection part) into the direction, or with
// `wholeMachine` into every direction of its machine, the direction among them, as one
// transaction. Then marks the alarm status as needing an update, whatever was written, since
// other copies of the program must evaluate the new limits. The number of directions written.
int SaveAlarmPart(Connection &connection, qint32 directionId, const DirectionSettings &settings,
                  bool wholeMachine);

} // namespace AlarmLimits
