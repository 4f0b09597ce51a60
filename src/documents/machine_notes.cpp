#include "documents/machine_notes.h"

#include "database/connection/sql_dialect.h"
#include "database/schema/busy_pointer.h"
#include "platform/connection.h"
#include "platform/vb_numbers.h"

#include <cmath>
#include <optional>

namespace modDatabase {

namespace {

const QString RichTextStart = QStringLiteral("{\\rtf");

// Plain text as rich-text paragraphs: the control characters of rich text escaped, line
// breaks as paragraph ends and characters beyond ASCII as Unicode escapes.
QString richTextParagraphs(const QString &text)
{
    QString out;
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QChar c : normalised) {
        const ushort code = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\par\n");
        else if (code < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(qint16(code));
    }
    return out;
}

} // namespace

QString JoinNoteText(const QString &note, const QString &text)
{
    if (text.isEmpty())
        return note;
    if (note.isEmpty())
        return text;
    const qsizetype lastBrace = note.lastIndexOf(QLatin1Char('}'));
    if (note.trimmed().startsWith(RichTextStart) && lastBrace > 0) {
        // The paragraph goes inside the document's outer group, so that it stays one document.
        return note.left(lastBrace) + QStringLiteral("\\par\n") + richTextParagraphs(text)
               + note.mid(lastBrace);
    }
    return note + QStringLiteral("\r\n") + text;
}

void AppendNote(Connection &connection, qint32 machineId, double date, QString &text)
{
    if (text.trimmed().isEmpty())
        text.clear();
    if (machineId == 0)
        return;

    BusyPointer busy;
    const QString machine = VB::sqlNumber(machineId);
    const QString day = VB::sqlNumber(std::floor(date));
    const QString ofDay = QStringLiteral(" WHERE NotePad.MachineID = ") + machine
                          + QStringLiteral(" AND  NotePad.NoteDate = ") + day + QStringLiteral(" ");

    const std::optional<ResultSet> rows = connection.query(AdaptSqlToDialect(
        QStringLiteral(" SELECT NotePad.MachineID, NotePad.NoteDate, NotePad.Notes  FROM NotePad ")
            + ofDay,
        connection));
    if (!rows)
        return;
    if (rows->isEmpty()) {
        connection.exec(QStringLiteral("INSERT INTO NotePad (MachineID, NoteDate, Notes) VALUES (")
                            + machine + QStringLiteral(", ") + day + QStringLiteral(", ?)"),
                        {text});
        return;
    }
    const QString note = rows->value(0, QStringLiteral("Notes")).toString();
    connection.exec(AdaptSqlToDialect(QStringLiteral("UPDATE NotePad SET Notes = ?, NoteDate = ")
                                          + day + ofDay,
                                      connection),
                    {JoinNoteText(note, text)});
}

void AppendNote(Connection &connection, qint32 machineId, double date)
{
    QString nothing;
    AppendNote(connection, machineId, date, nothing);
}

} // namespace modDatabase
