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

// The alarm judgement of a manual-entry, temperature or speed point, raising its parents when
// asked to; the manual-entry subsystem installs it. Without one such points are not judged. It
// runs inside the update's transaction of a batch (a transaction it opens joins that one). Its
// level, or nullopt when one of its statements failed, which fails the update.
using PointAlarmJudge =
    std::function<std::optional<int>(Connection &connection, qint32 pointId, bool raise)>;
void SetManualEntryAlarmJudge(PointAlarmJudge judge);

// Judges every direction and every point that is not a vibration point, with the progress on
// the status bar, and sets every point, machine and plant to the highest level below it; then
// stamps the shared record, clearing its mark unless another write marked it since the start.
// The directions are judged a batch at a time: their settings and newest rows read in three
// statements, their levels written in one; the points by the manual-entry judgement (without
// raising), each level written at once. The work runs in short transactions, committed before
// each yield to the event loop. No level is cleared ahead of its judgement: each one changes
// only where its new value is written, the parents' and the record's in one last transaction,
// so an update that fails or is cut off anywhere leaves every level as it was or as the
// finished update sets it, and the record marked (the record is marked when the update
// starts). True when both lists were worked through without failure and without an abort
// (Escape sets AbortFlag); a stopped update writes no parent level and leaves the record
// marked.
[[nodiscard]] bool UpdateAllAlarmStatus(Connection &connection);

} // namespace modDatabase

namespace modONLINE {

// The command. When the band's refresh button shows that no update is needed, says so;
// otherwise asks, and on Yes runs the update on `connection` (none: nothing happens). A
// completed update shows the band again, which refreshes the open trees; a failed one says so
// with the engine's reason, and one stopped by Escape says nothing. Neither of them clears the
// record's mark or stamps it.
void ConfirmAlarmStatusUpdate(CommandBar &bar, Connection *connection);

} // namespace modONLINE
