// The dated notes of a machine: one note per machine and calendar day in NotePad, which the
// notes window steps through and to which measurements and reports append their texts.
#pragma once

#include <QString>
#include <QtGlobal>

class Connection;

namespace modDatabase {

// Appends `text` as a new paragraph to the machine's note of the day of `date` (its whole
// part), and adds that day's note when there is none, so that even an empty text leaves a
// note for the day. A text that is blank becomes the empty text, in the caller's variable too.
// Machine 0 is no machine: nothing is read or written. Failures are passed over; the note is
// then left as it was.
void AppendNote(Connection &connection, qint32 machineId, double date, QString &text);

// The same without a text: only makes sure that the day has a note.
void AppendNote(Connection &connection, qint32 machineId, double date);

// `text` joined to a stored note as a new paragraph: a rich-text note gets it as a last
// paragraph of its own, a plain note on a new line. An empty text leaves the note as it is.
QString JoinNoteText(const QString &note, const QString &text);

} // namespace modDatabase
