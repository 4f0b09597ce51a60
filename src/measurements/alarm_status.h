// The shared alarm-status record: the one AlarmStatus row through which every copy of the
// program learns that alarm levels must be recomputed, and when they last were.
#pragma once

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
bool SetAlarmStatusMustUpdate(Connection &connection);

// Stamps the record with the current date and time and sets FlagMustUpdate to mustUpdate. An
// empty table gets its first row.
bool WriteAlarmStatusUpdated(Connection &connection, bool mustUpdate);

// Clears FlagMustUpdate when an alarm update starts, leaving LastUpdate alone, so that a mark
// that another copy writes while the update runs survives it. An empty table stays empty.
bool ClearAlarmStatusMustUpdate(Connection &connection);

// Stamps LastUpdate with the current date and time at the end of an alarm update and leaves
// FlagMustUpdate as it is (cleared at the start, or marked again since). An empty table gets
// its first row, not marked.
bool StampAlarmStatusDate(Connection &connection);

// The first row of the record. nullopt when the table is empty or cannot be read; both count as
// a required update. A LastUpdate that is not a number reads as 0, a FlagMustUpdate that is not
// one as false.
std::optional<AlarmStatusRecord> ReadAlarmStatus(Connection &connection);

} // namespace modONLINE
