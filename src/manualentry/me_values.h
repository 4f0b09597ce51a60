// The store of manual-entry values: one MEData row per point and measurement date, written,
// deleted and read here; the machine's note of the day is made when a day gets its first value.
#pragma once

#include <QString>
#include <QtGlobal>

class Connection;

namespace modManualEntry {

// Stores the value of the point at the measurement date: the row of the same point whose
// MeasDate lies within 1e-10 day is overwritten, otherwise a row is added and the machine gets
// a note dated that day when it has none. Everything is one transaction; false (nothing
// stored) when a statement failed.
[[nodiscard]] bool SaveMEValue(Connection &connection, qint32 pointId, float value, double measDate,
                 double transDate);

// Deletes one value; true when exactly one row went.
[[nodiscard]] bool DeleteMEValue(Connection &connection, qint32 dataId);

// The newest value (greatest MeasDate) of the point as stored; 0 when it has none or the read
// failed.
float GetLastMEValue(Connection &connection, qint32 pointId);

// The names above a point. False with empty names (the ids left as they were) when the point
// is not found or the read failed.
struct PointPath {
    QString plantName, machineName, pointName;
    qint32 plantId = 0, machineId = 0;
};
[[nodiscard]] bool GetPointPath(Connection &connection, qint32 pointId, PointPath &path);

} // namespace modManualEntry
