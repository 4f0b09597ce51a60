/*
 * Reads, stores and appends the dated notes of a machine in NotePad, one row per machine and day.
 * Dates are doubles whose whole part is the day, and every lookup floors them, so any time of a
 * day reaches that day's row. GetNoteDates lists the days for the notes window to step through,
 * GetNotes returns one day's note and writes its day back into noteDate, and SaveNote stores a
 * document under that day. AppendNote joins a text onto a day's note as a rich-text document.
 * Machine 0 counts as no machine in all of them.
 */
#include "documents/machine_notes.h"

#include "database/queries/sql_dialect.h"
#include "shared/busy_pointer.h"
#include "database/queries/row_limit.h"
#include "platform/sql/connection.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/vb/vb_numbers.h"
#include "platform/vb/vbformat.h"

#include <cmath>

namespace modDatabase {

namespace {

// The whole day in SQL number form: 45000.75 becomes 45000.
QString day(double date) { return VB::sqlNumber(std::floor(date)); }

// SaveNote's look-up and its update share this clause, so both match the same machine and day.
QString noteOfDay(qint32 machineId, double date)
{
    return QStringLiteral(" WHERE NotePad.MachineID = ") + VB::sqlNumber(machineId)
           + QStringLiteral(" AND  NotePad.NoteDate = ") + day(date) + QStringLiteral(" ");
}

// The note text of a row: nullopt for Null.
std::optional<QString> noteText(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace

QList<double> GetNoteDates(Connection &connection, qint32 machineId, QString &machineName,
                           QString &plantName)
{
    const QList<double> none{VB::today()};
    if (machineId == 0)
        return none;
    BusyPointer busy;
    const std::optional<ResultSet> rows = connection.query(AdaptSqlToDialect(
        QStringLiteral(" SELECT Plant.Name as PlantName, Machine.Name as MachineName, NotePad.NoteDate ")
            + QStringLiteral(" FROM (Plant INNER JOIN Machine ON Plant.PlantID = Machine.PlantID) "
                             "INNER JOIN NotePad ON Machine.MachineID = NotePad.MachineID ")
            + QStringLiteral(" WHERE NotePad.MachineID =") + VB::sqlNumber(machineId)
            + QStringLiteral(" ORDER BY NotePad.NoteDate DESC"),
        connection));
    if (!rows)
        return none;
    if (rows->isEmpty()) {
        // A machine without notes still names itself in the editor's caption.
        const std::optional<ResultSet> names = connection.query(
            QStringLiteral("SELECT Plant.Name AS PlantName, Machine.Name AS MachineName "
                           "FROM Plant INNER JOIN Machine ON Plant.PlantID = Machine.PlantID "
                           "WHERE Machine.MachineID = ?"),
            {machineId});
        if (names && !names->isEmpty()) {
            machineName = names->value(0, QStringLiteral("MachineName")).toString();
            plantName = names->value(0, QStringLiteral("PlantName")).toString();
        }
        return none;
    }
    machineName = rows->value(0, QStringLiteral("MachineName")).toString();
    plantName = rows->value(0, QStringLiteral("PlantName")).toString();
    // Element 0 is a 0 that carries no note; the days follow in the query's newest-first order, so
    // notes on days 45002 and 45000 give {0, 45002, 45000}.
    QList<double> dates{0};
    for (int row = 0; row < rows->size(); ++row)
        dates.append(std::floor(rows->value(row, QStringLiteral("NoteDate")).toDouble()));
    return dates;
}

std::optional<QString> GetNotes(Connection &connection, qint32 machineId, double &noteDate)
{
    if (machineId == 0)
        return std::nullopt;
    BusyPointer busy;
    // A noteDate of 0 asks for the newest note, the descending list cut to one row by LimitRows;
    // any other value asks for the note of its day.
    const QString sql =
        noteDate != 0
            ? QStringLiteral(" SELECT * FROM NotePad WHERE MachineID = ") + VB::sqlNumber(machineId)
                  + QStringLiteral(" AND  NoteDate = ") + day(noteDate) + QStringLiteral(" ")
            : LimitRows(QStringLiteral(" SELECT  * FROM NotePad WHERE MachineID =")
                            + VB::sqlNumber(machineId) + QStringLiteral("  ORDER BY NoteDate DESC "),
                        1, connection);
    const std::optional<ResultSet> rows = connection.query(AdaptSqlToDialect(sql, connection));
    if (!rows)
        return std::nullopt;
    if (rows->isEmpty()) {
        // Here now keeps its time of day; a later SaveNote with this value floors it to today's
        // row.
        noteDate = VB::now();
        return QStringLiteral(" ");
    }
    // noteDate is updated before the text is checked, so a Null note still moves it to that note's
    // day.
    noteDate = std::floor(rows->value(0, QStringLiteral("NoteDate")).toDouble());
    return noteText(rows->value(0, QStringLiteral("Notes")));
}

bool SaveNote(Connection &connection, qint32 machineId, double &noteDate, const QString &document)
{
    if (machineId == 0)
        return true;
    const std::optional<ResultSet> rows = connection.query(AdaptSqlToDialect(
        QStringLiteral(" SELECT NotePad.MachineID, NotePad.NoteDate  FROM NotePad ")
            + noteOfDay(machineId, noteDate),
        connection));
    if (!rows)
        return false;
    if (!rows->isEmpty())
        return connection.exec(AdaptSqlToDialect(QStringLiteral("UPDATE NotePad SET Notes = ?")
                                                     + noteOfDay(machineId, noteDate),
                                                 connection),
                               {document});
    // The day of a new note is taken only once the note is stored.
    const double when = noteDate == 0 ? VB::now() : noteDate;
    // The caller's noteDate changes only after the insert succeeded, and then to the unfloored
    // value, e.g. now including its time when it was 0.
    if (!connection.exec(QStringLiteral("INSERT INTO NotePad (MachineID, NoteDate, Notes) VALUES (")
                             + VB::sqlNumber(machineId) + QStringLiteral(", ") + day(when)
                             + QStringLiteral(", ?)"),
                         {document}))
        return false;
    noteDate = when;
    return true;
}

bool AppendNote(Connection &connection, qint32 machineId, double date, QString &text,
                NoteText kind)
{
    // A text of only blanks is cleared before the machine check, so the caller's variable is
    // cleared for machine 0 as well.
    if (text.trimmed().isEmpty())
        text.clear();
    if (machineId == 0)
        return true;

    BusyPointer busy;
    // Bound, so that an unload appending to many machines compiles the look-up once.
    const QString ofDay = QStringLiteral(" WHERE NotePad.MachineID = ? AND  NotePad.NoteDate = ? ");
    // Id and floored day, bound after the text in the update and before it in the insert, matching
    // where each statement's placeholders stand.
    const QVariantList dayParams{machineId, std::floor(date)};
    const std::optional<ResultSet> rows =
        connection
            .prepared(AdaptSqlToDialect(
                QStringLiteral(" SELECT NotePad.MachineID, NotePad.NoteDate, NotePad.Notes  FROM NotePad ")
                    + ofDay,
                connection))
            .query(dayParams);
    if (!rows)
        return false;
    // A missing row with an empty text still goes on to insert an empty document, which is how the
    // overload without a text makes sure the day has a note.
    const bool exists = !rows->isEmpty();
    // Nothing to add to a note that is there: it is left exactly as it is stored.
    if (exists && text.isEmpty())
        return true;

    // The note is joined as a document: the stored note (rich or plain text), a paragraph
    // break, then the text. Plain text is never read as rich text, whatever it starts with.
    RichTextDocument joined;
    if (exists) {
        // The stored note is read as RTF, then the newline is added as plain text to start the new
        // paragraph.
        joined.setSelRTF(rows->value(0, QStringLiteral("Notes")).toString());
        joined.setSelText(QStringLiteral("\n"));
    }
    if (kind == NoteText::Rich)
        joined.setSelRTF(text);
    else
        joined.setSelText(text);

    if (exists)
        return connection.exec(
            AdaptSqlToDialect(QStringLiteral("UPDATE NotePad SET Notes = ?") + ofDay, connection),
            QVariantList{joined.TextRTF()} + dayParams);
    // With no row for the day, a new one is added holding only the text as a document.
    return connection
        .prepared(QStringLiteral("INSERT INTO NotePad (MachineID, NoteDate, Notes) VALUES (?, ?, ?)"))
        .exec(dayParams + QVariantList{joined.TextRTF()});
}

bool AppendNote(Connection &connection, qint32 machineId, double date)
{
    QString nothing;
    return AppendNote(connection, machineId, date, nothing);
}

} // namespace modDatabase
