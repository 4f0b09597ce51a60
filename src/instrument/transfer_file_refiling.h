// A record filed again after a run that stopped between its commit to the database and its
// removal from the transfer file: its note text, which that run appended already, is recognised
// in the machine's note of its day and is not appended a second time.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class Connection;

namespace TransferImport {

// Whether the note document `noteRtf` (RTF, or plain text) holds `text` as appending it as plain
// text leaves it there: the text's paragraphs, whole and in order, among the note's. False for a
// text without a character to show, which appending leaves out.
bool NoteHoldsText(const QString &noteRtf, const QString &text);

// Whether the machine's note of the day of `date` holds `text` so; false when the day has no
// note, nullopt when the note cannot be read (the connection's lastError() says why).
[[nodiscard]] std::optional<bool> DayNoteHoldsText(Connection &database, qint32 machineId, double date,
                                     const QString &text);

// The machine of a direction; 0 when the direction has no row, nullopt when it cannot be read.
[[nodiscard]] std::optional<qint32> MachineOfDirection(Connection &database, qint32 directionId);

} // namespace TransferImport
