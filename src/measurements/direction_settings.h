// Reading and writing the alarm limits and the route collection settings of a measuring
// direction (the DirectionSettings record) from and to its row.
#pragma once

#include "shared/direction_settings_record.h"

#include <QString>
#include <QtGlobal>

class Connection;

namespace modDatabase {

// Fills `settings` from the direction's row. False when there is no such row or the read
// fails; `settings` is then left as it was and *error (when given) says why a read failed
// (empty for a missing row). A column that is Null or missing reads as 0. A stored sample
// count of 0 reads as 8 and one below 1 as 1; NarrowAL3 is rounded to a whole number.
[[nodiscard]] bool ReadDirectionSettings(Connection &connection, qint32 directionId,
                                         DirectionSettings &settings, QString *error = nullptr);

// Writes the chosen parts of `settings` into the direction's row. True when the row exists and
// the write succeeded (also when neither part was chosen); false, writing nothing, otherwise.
// A sample count of 256 is written as 255, the most the column holds.
[[nodiscard]] bool WriteDirectionSettings(Connection &connection, qint32 directionId,
                            const DirectionSettings &settings, bool writeAlarmPart,
                            bool writeCollectionPart, QString *error = nullptr);

} // namespace modDatabase
