// Report designs filled with the data of a machine: the bracketed placeholders of a design
// replaced by the machine's name, plant, short note, picture, a note and its date, today's date
// and time and the database's name.
#pragma once

#include <QString>
#include <QtGlobal>

class Connection;
class RichTextDocument;

namespace modDatabase {

// The placeholders, as the design editor inserts them; matched without regard to case.
inline const QStringList ReportPlaceholders = {
    QStringLiteral("[Date]"), QStringLiteral("[Time]"), QStringLiteral("[MNam]"),
    QStringLiteral("[MPic]"), QStringLiteral("[MDes]"), QStringLiteral("[MPar]"),
    QStringLiteral("[Note]"), QStringLiteral("[NDat]"), QStringLiteral("[DBas]")};

// Inserts the design (RTF) at the target's caret, takes the indents off every paragraph of the
// target, and replaces each placeholder in the whole target with the data of the machine and
// the note of `noteDate` (the newest note when it is 0; `noteDate` becomes its day when the
// design asks for the note). Placeholders in inserted values are filled too, except one inside
// a value inserted for that same placeholder, so that the fill always ends, and one right after
// a placeholder that was replaced by nothing. The picture goes
// straight into the target; the clipboard is not touched. Without a connection (no database
// open) the machine's data are empty. The target's caret ends at its end. False when the
// machine's data could not be read (the connection's lastError() says why): what was not read
// is left out, and the caller tells it rather than show the design as filled.
[[nodiscard]] bool FillReportTemplate(Connection *connection, const QString &designRtf, RichTextDocument &target,
                        qint32 machineId, double &noteDate);

} // namespace modDatabase
