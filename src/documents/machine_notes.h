// The dated notes of a machine: one rich-text note per machine and calendar day in NotePad,
// which the notes window steps through and to which measurements and reports append texts.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

class Connection;

namespace modDatabase {

// How a text enters a note: plain text as it stands (texts from transfer files and the
// instrument), or a rich-text document that the program itself made (a balancing report).
enum class NoteText { Plain, Rich };

// The note days of a machine: element 0 carries no note, elements 1 to N are the days of its
// notes, newest first, each cut to its calendar day. A machine without notes gives the one
// element 0 holding today; machine 0 (and a failed read) gives that too. The names are set
// from the newest note's row, or from the machine's own row when it has no note; they are left
// as they were for machine 0 and when the machine cannot be read.
QList<double> GetNoteDates(Connection &connection, qint32 machineId, QString &machineName,
                           QString &plantName);

// The note of the machine for the day of `noteDate` (the newest note when it is 0), as the
// stored RTF; `noteDate` becomes that note's day. Without a note: a single blank, and
// `noteDate` becomes now. nullopt for a note whose text is Null, for machine 0 (the date is
// then left) and when the database cannot be read.
[[nodiscard]] std::optional<QString> GetNotes(Connection &connection, qint32 machineId, double &noteDate);

// Stores `document` as the note of the machine for the day of `noteDate`, replacing that day's
// note or adding one; a new note for the date 0 is dated now, and `noteDate` becomes now.
// False when the database did not take it (a lock, a full disk): the connection's lastError()
// says why, and the stored note is as it was. Machine 0 stores nothing and answers true.
[[nodiscard]] bool SaveNote(Connection &connection, qint32 machineId, double &noteDate,
              const QString &document);

// Appends a text as a new paragraph to the machine's note of the day of `date` and adds that
// day's note when there is none, so that even an empty text leaves a note for the day. The
// note is joined as a rich-text document and stored as one again. A text that is blank
// becomes the empty text, in the caller's variable too. Machine 0 is no machine. A failure
// leaves the note as it was and answers false (the connection's lastError() says why); callers
// that append along with other work may pass it over. Machine 0 stores nothing and answers true.
[[nodiscard]] bool AppendNote(Connection &connection, qint32 machineId, double date, QString &text,
                NoteText kind = NoteText::Plain);

// The same without a text: only makes sure that the day has a note. False when the database did
// not take it (the connection's lastError() says why).
[[nodiscard]] bool AppendNote(Connection &connection, qint32 machineId, double date);

} // namespace modDatabase
