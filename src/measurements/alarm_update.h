// The "Update alarm status" command: every alarm level of the active database recomputed
// from scratch, and the shared alarm-status record stamped so that every copy of the program
// shows the new levels.
#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

class CommandBar;
class Connection;

namespace modDatabase {

// The alarm judgement of a manual-entry, temperature or speed point, raising its parents; the
// manual-entry subsystem installs it. Without one such points are not judged. It runs inside the
// update's transaction of a batch (a transaction it opens joins that one). Its level, or nullopt
// when one of its statements failed, which fails the update.
using PointAlarmJudge =
    std::function<std::optional<int>(Connection &connection, qint32 pointId, bool raise)>;
void SetManualEntryAlarmJudge(PointAlarmJudge judge);

// Clears FlagAlarm of every plant, machine, point and direction, then judges every direction
// and every point that is not a vibration point, with the progress on the status bar, and
// raises every point, machine and plant to the highest level below it. The directions are
// judged a batch at a time: their settings and newest rows read in three statements, their
// levels written in one; the points by the manual-entry judgement, each raising its parents.
// True when both lists were worked through without failure and without an abort (Escape sets
// AbortFlag). The database work runs in short transactions, committed before each yield to the
// event loop; a failed read or write rolls its batch back and ends the update with false.
bool UpdateAllAlarmStatus(Connection &connection);

} // namespace modDatabase

namespace modONLINE {

// The command. When the band's refresh button shows that no update is needed, says so;
// otherwise asks, and on Yes runs the update on `connection` (none: nothing happens). The
// record's must-update flag is cleared when the update starts; a completed update stamps the
// date and shows the band again, which refreshes the open trees; an aborted or failed one marks
// the record again and stamps nothing.
void ConfirmAlarmStatusUpdate(CommandBar &bar, Connection *connection);

} // namespace modONLINE
