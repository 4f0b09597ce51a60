// Stores a measured record in the active database: a vibration record as a Data row (with an
// EnvelopeData row when it carries an envelope value), a temperature or speed record as a
// manual-entry value of its point. A row of the same direction and measurement date is
// overwritten, never added twice.
#pragma once

#include "instrument/measured_record.h"

#include <QString>

class Connection;

namespace MeasuredRecordStore {

enum class Stored {
    Stored,          // the rows are written
    NotMeasured,     // the record holds no measurement
    NoKind,          // neither a vibration, temperature nor speed record
    UnknownItem,     // no direction of that id in this database
    Failed,          // the database refused; nothing of the record is kept
};

struct [[nodiscard]] Result {
    Stored kind = Stored::Failed;
    QString error;   // the engine's reason of a failure
    // The failure concerns the whole database (locked, read-only, full): every further record
    // would be refused the same way.
    bool databaseWide = false;
    bool addedRow = false;
    // Where the record's item is: "plant\machine\point\direction" of a vibration record;
    // empty for other records and unknown items.
    QString path;
};

// The measurement date of the record, a day number.
double MeasurementDate(const MeasuredRecord &record);

Result Store(Connection &connection, const MeasuredRecord &record, double transferDate);

} // namespace MeasuredRecordStore
