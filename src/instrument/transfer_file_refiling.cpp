#include "instrument/transfer_file_refiling.h"

#include "database/queries/sql_dialect.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/sql/connection.h"

#include <QStringList>
#include <cmath>

namespace TransferImport {

namespace {

// The paragraphs of a document's plain text; the break that ends the last one makes no
// paragraph of its own.
QStringList paragraphs(const RichTextDocument &document)
{
    QStringList lines = document.Text().split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

bool NoteHoldsText(const QString &noteRtf, const QString &text)
{
    if (text.trimmed().isEmpty())
        return false;
    // Both as the note store keeps them: the text inserted as plain text into a document, the
    // note read as a document, so that line breaks and characters compare as stored.
    RichTextDocument appended;
    appended.setSelText(text);
    RichTextDocument note;
    note.setTextRTF(noteRtf);
    const QStringList wanted = paragraphs(appended);
    const QStringList held = paragraphs(note);
    if (wanted.isEmpty())
        return false;
    for (qsizetype start = 0; start + wanted.size() <= held.size(); ++start)
        if (held.mid(start, wanted.size()) == wanted)
            return true;
    return false;
}

std::optional<bool> DayNoteHoldsText(Connection &database, qint32 machineId, double date,
                                     const QString &text)
{
    const auto rows =
        database
            .prepared(modDatabase::AdaptSqlToDialect(QStringLiteral("SELECT NotePad.Notes FROM NotePad WHERE "
                                                       "NotePad.MachineID = ? AND NotePad.NoteDate = ?"),
                                        database))
            .query({machineId, std::floor(date)});
    if (!rows)
        return std::nullopt;
    for (int row = 0; row < rows->size(); ++row)
        if (NoteHoldsText(rows->value(row, QStringLiteral("Notes")).toString(), text))
            return true;
    return false;
}

std::optional<qint32> MachineOfDirection(Connection &database, qint32 directionId)
{
    const auto rows =
        database
            .prepared(modDatabase::AdaptSqlToDialect(QStringLiteral("SELECT Point.MachineID FROM Point INNER JOIN "
                                                       "Direction ON Point.PointID = Direction.PointID "
                                                       "WHERE Direction.DirectionID = ?"),
                                        database))
            .query({directionId});
    if (!rows)
        return std::nullopt;
    return rows->isEmpty() ? 0 : rows->value(0, 0).toInt();
}

} // namespace TransferImport
