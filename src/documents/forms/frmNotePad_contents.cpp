// What the document editor edits in each mode: loading it into the editing box, storing it
// back, the all-notes document and the caption.
#include "documents/forms/frmNotePad.h"

#include "documents/machine_description.h"
#include "documents/machine_notes.h"
#include "documents/notepad_modes.h"
#include "documents/notepad_state.h"
#include "documents/report_designs.h"
#include "documents/template_descriptions.h"
#include "platform/sql/connection.h"
#include "platform/rtf/forms/rich_text_box.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "platform/vb/vbformat.h"
#include "shared/forms/next_action_watch.h"
#include "shared/globals.h"
#include "shared/refused_change.h"
#include "shared/translation.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextCursor>
#include <cmath>
#include <exception>
#include <utility>

namespace {

using ModShare::TranslateMessage;

// The page margins of printed reports, in twips, by which a design is indented while edited.
constexpr double PageMarginLeft = 1440;
constexpr double PageMarginRight = 1440;

QString shortDate(double day) { return VB::formatDate(day, QStringLiteral("Short Date")); }

QString noDatabase() { return QStringLiteral("No database is open."); }

// The caption of a window whose machine could not be read: it names no machine it did not read,
// and says that it was not read.
QString unreadCaption(const QString &title, bool locked)
{
    return title + QLatin1Char(' ')
           + (locked ? TranslateMessage(QStringLiteral("(not read: the database is locked)"), 10160)
                     : QStringLiteral("(not read)"));
}

QString unreadCaption(const QString &title, const Connection &db)
{
    return unreadCaption(title, db.lastErrorIsLocked());
}

} // namespace

void frmNotePad::setCaptionText(const QString &text)
{
    caption = text;
    setWindowTitle(text);
}

void frmNotePad::loadIntoBox(const QString &text, bool moveToEnd)
{
    rtfBoxNotes->hide();
    ContentChanged = true;
    RefreshEnabled = false;
    rtfBoxNotes->setTextRTF(text);
    if (moveToEnd)
        rtfBoxNotes->moveCursor(QTextCursor::End);
    ContentChanged = false;
    storeRefused = false;
    RefreshEnabled = true;
    rtfBoxNotes->show();
}

bool frmNotePad::keepsPendingText()
{
    // A store refused at the start of this action (before the machine was handed over) is told
    // here, once, with the question when the window would turn away from the text.
    const bool untold = std::exchange(refusalUntold, false);
    if (!ContentChanged || (nrMach == LoadedMachine && noteDate == ShownNoteDate)) {
        if (untold)
            tellStoreRefusal();
        return false;
    }
    // The shown text is stored for its own note before another one is loaded over it; callers
    // that stored it already and were refused are not asked again. While the database refuses
    // it, the window stays on its note unless the user drops the text.
    const std::int32_t wantedMachine = std::exchange(nrMach, LoadedMachine);
    const double wantedDate = std::exchange(noteDate, ShownNoteDate);
    if ((storeRefused || !storeNote())
        && keepsRefusedText(wantedMachine != LoadedMachine
                                ? QStringLiteral("Show the other machine without it?")
                                : QStringLiteral("Show the other day without it?")))
        return true;
    nrMach = wantedMachine;
    noteDate = wantedDate;
    return false;
}

void frmNotePad::showUnread(const QString &reason, bool locked)
{
    unread = reason;
    unreadLocked = !reason.isEmpty() && locked;
    lblUnread->setText(reason.isEmpty()
                           ? QString()
                           : QStringLiteral("The text could not be read:\n%1\n\n"
                                            "Nothing is shown or saved for it until it is read "
                                            "again, at your next click or key in this window.")
                                 .arg(reason));
    readAgainWatch->setArmed(!reason.isEmpty());
}

void frmNotePad::readAgain()
{
    if (!loaded || unread.isEmpty())
        return;
    if (typeContents == Notepad::Description)
        RefaceDescription();
    else if (typeContents == Notepad::TemplateDescription)
        RefaceTemplateDescription();
    else if (Notepad::IsDesignMode(typeContents))
        RefaceHeader();
    else if (ShowAllNotes) {
        RefaceAllNotes(nrMach);
        ShowFormObjects();
        RefreshStatus();
    } else
        RefaceNotepad();
}

void frmNotePad::RefaceNotepad()
{
    ensureLoaded();
    if (!globals().NotesWindowShown)
        return;
    if (keepsPendingText()) {
        ShowFormObjects();
        RefreshStatus();
        return;
    }
    Connection *db = openMainConnection();
    if (nrMach == 0) {
        setCaptionText(TranslateMessage(QStringLiteral("Notepad"), 79));
        LoadedMachine = 0;
        ShownNoteDate = 0;
        rtfBoxAll->setText(QStringLiteral(" "));
        ShowAllNotes = false;
        showUnread({}, false);
        ShowFormObjects();
        RefreshStatus();
        return;
    }
    ShowAllNotes = false;
    rtfBoxAll->setText(QStringLiteral(" "));
    // A read that failed leaves no text of another machine or day in the box: the window names
    // no note it could not read, and stores nothing over the one kept.
    const auto failed = [this, db] {
        LoadedMachine = -1;   // no machine's note is in the box
        ShownNoteDate = modGeneral::NoNoteDate;
        loadIntoBox(QString(), false);
        showUnread(db->lastError(), db->lastErrorIsLocked());
        ShowFormObjects();
        RefreshStatus();
    };
    if (nrMach != LoadedMachine) {
        QString machineName, plantName;
        QList<double> dates = db ? modDatabase::GetNoteDates(*db, nrMach, machineName, plantName)
                                 : QList<double>{VB::today()};
        if (db && !db->lastError().isEmpty()) {
            // Neither the days nor the names were read: the caption names no other machine.
            setCaptionText(unreadCaption(TranslateMessage(QStringLiteral("Notepad editor"), 17), *db));
            NoteDates = {VB::today()};
            NoteIndex = 1;
            failed();
            return;
        }
        NoteDates = std::move(dates);
        NoteIndex = 1;
        if (NoteDates.size() > 1)
            noteDate = NoteDates[1];
        ShownNoteDate = modGeneral::NoNoteDate;
        UpdateCaption(plantName, machineName);
        LoadedMachine = nrMach;
    }
    if (ShownNoteDate != noteDate) {
        double day = noteDate;
        std::optional<QString> note = db ? modDatabase::GetNotes(*db, nrMach, day) : std::nullopt;
        if (note && noteDate != 0 && std::floor(day) != std::floor(noteDate)) {
            // A day without a note turns the window to today, and so to today's note as it is
            // stored: a blank page under today's date would put what is typed on it in place of
            // a note the user was never shown.
            day = VB::today();
            note = modDatabase::GetNotes(*db, nrMach, day);
        }
        if (!note && db && !db->lastError().isEmpty()) {
            const std::int32_t machine = nrMach;
            failed();
            LoadedMachine = machine;   // its days and names were read: only the note is not
            return;
        }
        // A note whose text is Null holds nothing: an empty box for that day.
        loadIntoBox(note.value_or(QString()), true);
        noteDate = day;
        ShownNoteDate = noteDate;
    }
    showUnread({}, false);
    ShowFormObjects();
    RefreshStatus();
}

bool frmNotePad::storeFailed(const QString &reason)
{
    storeRefused = true;
    refusal = reason;
    return false;
}

QString frmNotePad::refusedText() const
{
    return QStringLiteral("The text could not be saved:\n%1").arg(refusal);
}

void frmNotePad::tellStoreRefusal()
{
    prompter().message(refusedText()
                           + QStringLiteral("\n\nIt stays in the window, so that you can try "
                                            "again or copy it."),
                       MsgButtons::OK, MsgIcon::Exclamation);
}

bool frmNotePad::keepsRefusedText(const QString &question)
{
    // No (the default) keeps the window on the text; the question waits for no lock of its own.
    if (ModShare::KeepRefusedChange(refusedText(), question, QString()))
        return true;
    // Dropped by the user's word: nothing stands to be stored any more.
    ContentChanged = false;
    storeRefused = false;
    return false;
}

bool frmNotePad::storeNote()
{
    // A note that was not read is not written: the box took nothing for it.
    if (!ContentChanged || !unread.isEmpty())
        return true;
    Connection *db = openMainConnection();
    if (!db)
        return storeFailed(noDatabase());
    if (!modDatabase::SaveNote(*db, nrMach, noteDate, rtfBoxNotes->TextRTF()))
        return storeFailed(db->lastError());
    ContentChanged = false;
    storeRefused = false;
    return true;
}

void frmNotePad::SaveContinutNotepad()
{
    // A refusal is told by the load that follows, which asks whether to go on without the text.
    refusalUntold = !storeNote();
}

void frmNotePad::RefaceAllNotes(std::int32_t machineId)
{
    rtfBoxAll->setText(QStringLiteral(" "));
    Connection *db = openMainConnection();
    if (machineId == 0 || !db)
        return;
    QString machineName, plantName;
    QList<double> dates = modDatabase::GetNoteDates(*db, machineId, machineName, plantName);
    QList<QString> notes;
    // Every note is read before any is shown: a note that could not be read is not shown as an
    // empty one, and the days the window steps through stay those it read before.
    for (qsizetype i = dates.size() - 1; i >= 1 && db->lastError().isEmpty(); --i) {
        double day = dates[i];
        const std::optional<QString> note = modDatabase::GetNotes(*db, machineId, day);
        notes.append(note.value_or(QString()));
    }
    if (!db->lastError().isEmpty()) {
        showUnread(db->lastError(), db->lastErrorIsLocked());
        ShowFormObjects();
        RefreshStatus();
        return;
    }
    showUnread({}, false);
    NoteDates = std::move(dates);
    UpdateCaption(plantName, machineName);
    QTextCursor cursor(rtfBoxAll->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat heading;
    heading.setForeground(Qt::black);
    heading.setFontFamilies(QStringList{QStringLiteral("Arial")});
    heading.setFontPointSize(10);
    heading.setFontWeight(QFont::Bold);
    heading.setFontItalic(false);
    heading.setFontUnderline(false);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    for (qsizetype i = NoteDates.size() - 1, n = 0; i >= 1; --i, ++n) {
        cursor.insertBlock(left, heading);
        cursor.insertText(QLatin1Char('[') + shortDate(NoteDates[i]) + QLatin1Char(']'), heading);
        cursor.insertBlock(left, heading);
        RichText::insertRtf(cursor, notes[n]);
        cursor.insertBlock(left, heading);
    }
    FindNoteInAllNotes();
}

void frmNotePad::FindNoteInAllNotes()
{
    rtfBoxAll->Find(QLatin1Char('[') + shortDate(noteDate) + QLatin1Char(']'), 0);
    rtfBoxAll->ensureCursorVisible();
}

void frmNotePad::UpdateCaption(const QString &plantName, const QString &machineName)
{
    const QFontMetrics metrics(captionFont);
    const int room = centralWidget() ? width() - 180 : 400;
    setCaptionText(Notepad::NotesCaption(
        TranslateMessage(QStringLiteral("Notepad editor"), 17), plantName, machineName, room,
        [&metrics](const QString &text) { return metrics.horizontalAdvance(text); }));
}

void frmNotePad::RefaceDescription()
{
    ensureLoaded();
    if (!globals().DescriptionWindowShown)
        return;
    const bool untold = std::exchange(refusalUntold, false);
    if (ContentChanged && nrMach != LoadedMachine) {
        // The shown description is stored for its own machine first (unless that was just
        // refused); while the database refuses it, the window stays on it unless the user drops
        // the text.
        const std::int32_t wanted = std::exchange(nrMach, LoadedMachine);
        if ((storeRefused || !storeDescription())
            && keepsRefusedText(QStringLiteral("Show the other machine without it?"))) {
            ShowFormObjects();
            RefreshStatus();
            return;
        }
        nrMach = wanted;
    } else if (untold) {
        tellStoreRefusal();
    }
    const QString title = TranslateMessage(QStringLiteral("Description"), 102);
    if (nrMach == 0) {
        setCaptionText(title);
        LoadedMachine = 0;
    } else if (nrMach != LoadedMachine) {
        QString machineName;
        Connection *db = openMainConnection();
        const std::optional<QString> description =
            db ? modDatabase::GetMachineDescription(*db, nrMach, machineName) : std::nullopt;
        if (!description && db && !db->lastError().isEmpty()) {
            // No other machine's description stays in the box, under no other name; the next
            // action reads again.
            LoadedMachine = -1;
            setCaptionText(unreadCaption(title, *db));
            loadIntoBox(QString(), false);
            showUnread(db->lastError(), db->lastErrorIsLocked());
            ShowFormObjects();
            RefreshStatus();
            return;
        }
        LoadedMachine = nrMach;
        setCaptionText(title + QStringLiteral(" - ") + machineName);
        loadIntoBox(description.value_or(QString()), false);
    }
    showUnread({}, false);
    ShowFormObjects();
    RefreshStatus();
}

bool frmNotePad::storeDescription()
{
    if (!ContentChanged || !unread.isEmpty())
        return true;
    Connection *db = openMainConnection();
    if (!db)
        return storeFailed(noDatabase());
    if (!modDatabase::SaveMachineDescription(*db, nrMach, rtfBoxNotes->TextRTF()))
        return storeFailed(db->lastError());
    ContentChanged = false;
    storeRefused = false;
    return true;
}

void frmNotePad::SaveContinutDescription()
{
    // As for the note: the load that follows tells it.
    refusalUntold = !storeDescription();
}

void frmNotePad::RefaceHeader()
{
    ensureLoaded();
    RefreshEnabled = false;
    rtfBoxNotes->hide();
    Connection *registry = globals().SettingsDatabase.get();
    const std::optional<QString> design =
        registry ? modDatabaseDAO::ReadReportDesign(*registry, nrHeader) : std::nullopt;
    const RtfReadResult read = rtfBoxNotes->setTextRTF(design.value_or(QString()));
    // A design that could not be read, or only in part, is never stored over the one kept; one
    // the registry did not give is not shown as an empty design.
    designLoaded = design.has_value() && read.complete;
    const bool unreadDesign = !design && registry;
    if (const std::optional<int> message = Notepad::DesignCaptionMessage(nrHeader)) {
        const QString title = *message == 183
                                  ? TranslateMessage(QStringLiteral("Header editor"), 183)
                                  : TranslateMessage(QStringLiteral("Design body"), 184);
        setCaptionText(unreadDesign ? unreadCaption(title, *registry) : title);
    }
    if (unreadDesign)
        showUnread(registry->lastError(), registry->lastErrorIsLocked());
    else
        showUnread({}, false);
    rtfBoxNotes->setSelStart(1);
    rtfBoxNotes->setSelLength(rtfBoxNotes->document()->characterCount());
    rtfBoxNotes->setSelIndent(PageMarginLeft);
    rtfBoxNotes->setSelRightIndent(PageMarginRight);
    rtfBoxNotes->setSelStart(0);
    rtfBoxNotes->document()->clearUndoRedoStacks();
    RefreshEnabled = true;
    rtfBoxNotes->show();
    ShowFormObjects();
    RefreshStatus();
}

bool frmNotePad::SaveContinutHeader()
{
    Connection *registry = globals().SettingsDatabase.get();
    if (!designLoaded || !registry)
        return true;
    try {
        modDatabaseDAO::SaveReportDesign(*registry, nrHeader, rtfBoxNotes->TextRTF());
    } catch (const std::exception &error) {
        return storeFailed(QString::fromStdString(error.what()));
    }
    ContentChanged = false;
    storeRefused = false;
    return true;
}

void frmNotePad::RefaceTemplateDescription()
{
    ensureLoaded();
    QString description, machineName;
    bool found = false;
    try {
        found = modDatabaseDAO::GetTemplateDescription(templateDBName, nrMach, description,
                                                       machineName);
    } catch (const std::exception &error) {
        // A template file that could not be read loads nothing, and says so: no empty
        // description stands for the one kept there, and nothing is stored over it.
        loadIntoBox(QString(), false);
        setCaptionText(
            unreadCaption(TranslateMessage(QStringLiteral("Template description"), 130), false));
        showUnread(QString::fromStdString(error.what()), false);
        ShowFormObjects();
        RefreshStatus();
        return;
    }
    showUnread({}, false);
    if (found) {
        RefreshEnabled = false;
        loadIntoBox(description, false);
        setCaptionText(TranslateMessage(QStringLiteral("Template description"), 130)
                       + QStringLiteral(" -") + machineName);
        RefreshEnabled = true;
    }
    ShowFormObjects();
    RefreshStatus();
}

bool frmNotePad::storeTemplateDescription()
{
    if (!ContentChanged || !unread.isEmpty())
        return true;
    QString error;
    if (!modDatabaseDAO::SaveTemplateDescription(templateDBName, nrMach, rtfBoxNotes->TextRTF(),
                                                 &error))
        return storeFailed(error);
    ContentChanged = false;
    storeRefused = false;
    return true;
}
