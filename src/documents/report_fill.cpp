/*
 * Fills a report design with one machine's data. FillReportTemplate first reads the machine's
 * names and short note, and also the dated note when the design names [Note] or [NDat]. It then
 * inserts the design at the caret and strips paragraph indents. Next it scans the whole target for
 * six-character bracketed placeholders, replacing each one in turn. It tracks the stretch each
 * replacement occupies, so that a placeholder found inside its own value is skipped and the scan
 * ends. The returned flag turns false on the first failed read and stays false.
 */
#include "documents/report_fill.h"

#include "documents/machine_note.h"
#include "documents/machine_notes.h"
#include "documents/machine_picture.h"
#include "platform/rtf/rich_text_document.h"
#include "platform/vb/vbformat.h"
#include "shared/globals.h"

#include <QImage>
#include <QTextCursor>

namespace modDatabase {

namespace {

// The values are read once per fill; note stays nullopt unless the design names a note placeholder
// and the note was read.
struct MachineData {
    QString shortNote;
    QString machineName;
    QString plantName;
    std::optional<QString> note;
};

// A stretch of the target that holds the value inserted for one placeholder.
struct Inserted {
    // Character positions with the end exclusive; the end is kept current as later replacements
    // shift the text.
    int start;
    int end;
    int placeholder;
};

} // namespace

bool FillReportTemplate(Connection *connection, const QString &designRtf, RichTextDocument &target,
                        qint32 machineId, double &noteDate)
{
    MachineData data;
    bool read = true;
    // Without a connection every field stays empty and read stays true.
    if (connection) {
        if (const std::optional<MachineNote> machine = ReadMachineNote(*connection, machineId)) {
            data.shortNote = machine->note;
            data.machineName = machine->machineName;
            data.plantName = machine->plantName;
        } else {
            read = false;
        }
        RichTextDocument design;
        // The design is loaded into a separate document only to test whether it names a note
        // placeholder, so that the note is read only when needed.
        design.setTextRTF(designRtf);
        // Machine 0 has no note to read: the connection's last error is no failure of this fill.
        if (read && machineId != 0
            && (design.Find(QStringLiteral("[Note]")) >= 0
                || design.Find(QStringLiteral("[NDat]")) >= 0)) {
            // noteDate is passed by reference, so a date changed by the read reaches the [NDat]
            // replacement below.
            data.note = GetNotes(*connection, machineId, noteDate);
            // A Null note reads as none; a read that failed is told.
            read = data.note || connection->lastError().isEmpty();
        }
    }

    target.setSelRTF(designRtf);
    target.setSelStart(0);
    // Selecting the whole target, not just the inserted design, takes the indents off every
    // paragraph.
    target.setSelLength(target.document().characterCount());
    target.setSelIndent(0);
    target.setSelRightIndent(0);
    target.setSelStart(0);

    const Globals &g = globals();
    QList<Inserted> inserted;
    int start = 0;
    for (;;) {
        // Each search starts one past the last hit, so the same bracket is not found twice.
        const int p = target.Find(QStringLiteral("["), start);
        if (p < 0)
            break;
        start = p + 1;
        target.setSelStart(p);
        // Every placeholder is six characters long, so a fixed six-character selection is compared
        // with the list; a bracket that matches none is passed over.
        target.setSelLength(6);
        const QString found = target.SelText();
        int placeholder = -1;
        for (int i = 0; i < ReportPlaceholders.size() && placeholder < 0; ++i)
            if (found.compare(ReportPlaceholders[i], Qt::CaseInsensitive) == 0)
                placeholder = i;
        if (placeholder < 0)
            continue;
        bool own = false;
        // A hit inside a stretch written for the same placeholder is skipped. A hit inside another
        // placeholder's value is still filled, so a note containing [Date] gets today's date.
        for (const Inserted &range : std::as_const(inserted))
            own = own || (range.placeholder == placeholder && p >= range.start && p < range.end);
        if (own)
            continue;   // the value of this placeholder names it again: left as it stands

        // Comparing the size before and after gives delta, the change in length. A 6-character
        // placeholder replaced by a 10-character name gives a delta of 4.
        const int before = target.document().characterCount();
        switch (placeholder) {
        case 0: target.setSelText(VB::formatDate(VB::now(), QStringLiteral("Medium Date"))); break;
        case 1: target.setSelText(VB::formatDate(VB::now(), QStringLiteral("Short Time"))); break;
        case 2: target.setSelText(data.machineName); break;
        case 3: {
            std::optional<MachinePicture> stored;
            // The picture is read only if no earlier read failed. A failed read here turns the
            // result false and leaves the placeholder empty.
            if (connection && read) {
                stored = ReadMachinePicture(*connection, machineId);
                read = stored.has_value();
            }
            const QImage picture = stored ? stored->image : QImage();
            if (picture.isNull())
                target.setSelText(QString());
            else
                target.insertPicture(picture);
            break;
        }
        case 4: target.setSelText(data.shortNote); break;
        // Plant and note go in as RTF; the other values go in as plain text.
        case 5: target.setSelRTF(data.plantName); break;
        case 6: target.setSelRTF(data.note.value_or(QString())); break;
        case 7: target.setSelText(VB::formatDate(noteDate, QStringLiteral("Long Date"))); break;
        case 8:
            target.setSelText(g.ActiveFilterID != 0
                                  ? g.ActiveDatabaseName + QLatin1Char(' ') + g.ActiveFilterName
                                  : g.ActiveDatabaseName);
            break;
        default: break;
        }
        const int delta = target.document().characterCount() - before;
        if (delta == -6)
            start = p;   // nothing went in: what followed the placeholder now stands at p
        // Only the ends of stretches lying past p move by delta; their starts stay where they are.
        for (Inserted &range : inserted)
            if (range.end > p)
                range.end += delta;
        // The new stretch covers the value just written: at position 10 with a delta of 4, it
        // spans 10 to 20.
        inserted.append(Inserted{p, p + 6 + delta, placeholder});
        // Stretches ending at or before start can no longer contain a later hit, so they are
        // dropped.
        inserted.removeIf([start](const Inserted &range) { return range.end <= start; });
    }
    QTextCursor end(&target.document());
    end.movePosition(QTextCursor::End);
    target.setSelStart(end.position());
    return read;
}

} // namespace modDatabase
