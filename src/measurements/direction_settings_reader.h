// Reads the settings of many directions from the rows of one statement, for the judgement of a
// whole batch of directions at once.
#pragma once

#include "measurements/direction_settings.h"

#include <QVector>

class ResultSet;

namespace modDatabase {

// The columns of a Direction row that the settings are read from, as a select list, for
// statements that read the settings of many directions at once.
QString DirectionSettingsColumns();

// Reads settings from the rows of a result that holds those columns, finding each column once.
class DirectionSettingsReader {
public:
    explicit DirectionSettingsReader(const ResultSet &rows);
    // Fills `settings` from a row as ReadDirectionSettings does. False when a stored setting is
    // out of its range; `settings` is then left as it was.
    bool read(int row, DirectionSettings &settings) const;

private:
    const ResultSet &m_rows;
    QVector<int> m_columns;
};

} // namespace modDatabase
