// The shared alarm-status record: the one AlarmStatus row through which every copy of the
// program learns that alarm levels must be recomputed, and when they last were.
#pragma once

#include <QString>
#include <optional>

class Connection;

namespace modONLINE {

// Every write returns whether the record now says what it was asked to say; a write that the
// database refused returns false and leaves the record as it was.

// What a copy of the program reads of the record.
struct AlarmStatusRecord {
    double LastUpdate = 0;        // day number of the last stamp; 0 when never stamped
    bool FlagMustUpdate = false;  // a change since the last alarm update may have altered levels
};

// Marks the record as needing an alarm update; LastUpdate is not touched. An empty table gets
// its first row.
[[nodiscard]] bool SetAlarmStatusMustUpdate(Connection &connection);

// Stamps the record with the current date and time and sets FlagMustUpdate to mustUpdate. An
// empty table gets its first row.
[[nodiscard]] bool WriteAlarmStatusUpdated(Connection &connection, bool mustUpdate);

// Stamps LastUpdate with the current date and time and leaves FlagMustUpdate as it is. An empty
// table gets its first row, not marked.
[[nodiscard]] bool StampAlarmStatusDate(Connection &connection);

// The whole-database alarm update and the record. Nothing clears the mark before the update
// has written every level, so an update that is cut off, fails or is stopped leaves the record
// marked. A change that another copy marks while the update runs may be missing from the new
// levels, so its mark must outlive the update; a mark written over a mark changes no value,
// though, so the update keeps a key of its own in FlagKey instead: it writes the key when it
// starts, every other write of the record (a mark or a stamp, by any copy) puts "0" back, and
// the update clears the mark at its end only where its key is still there.

// Marks the record at the start of an update and writes a new key of this update into FlagKey;
// LastUpdate is not touched. The key, or an empty text when the table is empty (which stays so,
// and reads as marked); nullopt when the record could not be read or written.
[[nodiscard]] std::optional<QString> MarkAlarmStatusUpdating(Connection &connection);

// Stamps the record at the end of an update that wrote every level: LastUpdate becomes the
// current date and time, FlagKey "0", and FlagMustUpdate is cleared only when FlagKey still
// holds `key`, in the same statement. A table still empty gets its first row, not marked (marked
// when the update's row went away); a row added since an empty start keeps its mark. Meant to
// run in the transaction that writes the update's last levels, so that the levels and the
// cleared mark commit together.
[[nodiscard]] bool StampAlarmStatusUpdated(Connection &connection, const QString &key);

// What the user is told when the database has just refused a write of the record: that the
// alarm status could not be marked, and the engine's reason. A change that may alter alarm
// levels writes its mark in its own transaction and rolls back with this reason when the mark
// is refused, so that no changed data is left that no copy of the program re-judges.
QString AlarmStatusRefusal(Connection &connection);

// The first row of the record. nullopt when the table is empty or cannot be read; both count as
// a required update. A LastUpdate that is not a number reads as 0, a FlagMustUpdate that is not
// one as false. `failure`, when given, is told which of the two it was: the engine's reason when
// the record could not be read (the connection's lastErrorIsLocked() says whether a lock refused
// it), emptied otherwise.
[[nodiscard]] std::optional<AlarmStatusRecord> ReadAlarmStatus(Connection &connection,
                                                               QString *failure = nullptr);

} // namespace modONLINE
