// Reads the settings of many directions from the rows of one statement, for the judgement of a
// whole batch of directions at once.
#pragma once

#include "measurements/direction_settings.h"

#include <QVector>

class ResultSet;

namespace modDatabase {

// The columns of a Direction row that the alarm judgement needs, as a select list: the limits,
// the alarm unit and detector, and the settings whose range decides whether the row can be
// read at all.
QString DirectionAlarmSettingsColumns();

// Reads settings from the rows of a result, finding each column once; a column the result does
// not hold reads as 0.
class DirectionSettingsReader {
public:
    explicit DirectionSettingsReader(const ResultSet &rows);
    // Fills `settings` from a row as ReadDirectionSettings does. False when a stored setting is
    // out of its range; `settings` is then left as it was.
    [[nodiscard]] bool read(int row, DirectionSettings &settings) const;

private:
    const ResultSet &m_rows;
    QVector<int> m_columns;
};

} // namespace modDatabase
