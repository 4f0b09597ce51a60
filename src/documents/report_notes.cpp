/*
 * Appends one filled copy of the body design to a report for each note of a machine.
 * AppendNotesToReport builds a query of note dates for the chosen selection and runs it in the
 * connection's dialect. For each date it inserts a line break and fills the body design through
 * FillReportTemplate with that date. Between notes it processes events, so that the global
 * AbortFlag can be set to stop the loop.
 */
#include "documents/report_notes.h"

#include "database/queries/sql_dialect.h"
#include "documents/report_fill.h"
#include "platform/sql/connection.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/vb/vb_numbers.h"
#include "platform/vb/vbformat.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace modDatabase {

using ModShare::TranslateMessage;

bool AppendNotesToReport(Connection &connection, qint32 machineId, int mode, int count,
                         bool descending, RichTextDocument &target, const QString &bodyDesign)
{
    // Cleared first so that an abort left over from an earlier run does not stop this one.
    globals().AbortFlag = false;
    const QString order = descending ? QStringLiteral("DESC") : QStringLiteral("ASC");
    const QString id = QString::number(machineId);
    QString sql;
    int limit = 0;
    switch (mode) {
    case int(NotesChoice::All):
        sql = " SELECT  NotePad.NoteDate  From NotePad  Where NotePad.MachineID = " + id
              + "  ORDER BY NotePad.NoteDate " + order;
        break;
    case int(NotesChoice::Newest):
        sql = " SELECT NotePad.NoteDate  From NotePad  WHERE NotePad.MachineID = " + id
              + "  ORDER BY NotePad.NoteDate " + order;
        // A count of 0 or less keeps every row, because a limit of 0 disables the check in the
        // loop; a count of 3 stops after three rows.
        limit = std::max(count, 0);
        break;
    case int(NotesChoice::Months): {
        // A month counts as 30 days before the start of today, so 2 months keeps notes from the
        // last 60 days; the count is clamped to 0 through MostMonths.
        const int months = std::clamp(count, 0, MostMonths);
        const double cutoff = std::floor(VB::today()) - 30 * months;
        sql = " SELECT  NotePad.NoteDate  From NotePad  Where NotePad.MachineID = " + id
              + " And NotePad.NoteDate >= " + VB::sqlNumber(cutoff) + "  ORDER BY NotePad.NoteDate "
              + order;
        break;
    }
    default: throw std::runtime_error("No such choice of notes: " + std::to_string(mode));
    }
    const auto rows = connection.query(AdaptSqlToDialect(sql, connection));
    if (!rows)
        throw std::runtime_error(connection.lastError().toStdString());
    // With no notes, a translated message is written into the target instead and false is
    // returned.
    if (rows->isEmpty()) {
        target.setSelText(TranslateMessage(QStringLiteral("No notes !!!"), 404));
        return false;
    }
    for (int row = 0; row < rows->size(); ++row) {
        if (limit > 0 && row >= limit)
            break;
        target.setSelText(QStringLiteral("\r\n"));
        // Each row gets its own copy of the date, because FillReportTemplate may change it.
        double noteDate = rows->value(row, 0).toDouble();
        // A failed fill stops the whole report with the connection's error.
        if (!FillReportTemplate(&connection, bodyDesign, target, machineId, noteDate))
            throw std::runtime_error(connection.lastError().toStdString());
        QCoreApplication::processEvents();
        if (globals().AbortFlag)
            break;
    }
    return true;
}

} // namespace modDatabase
