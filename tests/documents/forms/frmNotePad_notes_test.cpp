// The notes window: the note days of a machine, the steps through them, the all-notes view,
// and what reaches the database when the window closes.
#include "documents/notepad_modes.h"
#include "notepad_fixture.h"
#include "platform/system/settings.h"
#include "platform/vb/vbformat.h"
#include "shared/notepad_machine.h"

#include <QTextBlock>
#include <QTextCursor>

namespace {

// 3, 10 and 17 May 2004.
constexpr double May3 = 38110, May10 = 38117, May17 = 38124;

} // namespace

// showNotes sets the shown flag, opens the dated notes mode on the fixture's machine, loads it and
// shows it, in the order the main window uses.
class NotesWindow : public NotepadWindow {
protected:
    void showNotes()
    {
        globals().NotesWindowShown = true;
        open(Notepad::DatedNotes).setNrMach(machineId);
        window->RefaceNotepad();
        window->show();
    }
    QString shownText() { return window->rtfBoxNotes->Text(); }
};

// The notes are inserted oldest first; the window still opens on the newest, May 17.
TEST_F(NotesWindow, StepsThroughTheNotesOfAMachineFromTheNewest)
{
    addNote(May3, "third");
    addNote(May10, "tenth");
    addNote(May17, "seventeenth");
    showNotes();
    EXPECT_EQ(shownText(), "seventeenth");
    EXPECT_EQ(window->NoteDate(), May17);
    EXPECT_EQ(window->windowTitle(), "Notepad editor - Mill\\Fan 1");
    // At the newest note the forward steps are off and the backward ones on.
    EXPECT_FALSE(tool("butEOF").enabled());
    EXPECT_FALSE(tool("butNext").enabled());
    EXPECT_TRUE(tool("butBOF").enabled());

    click("butBOF");   // "Go to first": the oldest note
    EXPECT_EQ(shownText(), "third");
    // At the oldest note Prev is off, and a click on it anyway leaves "third" shown.
    EXPECT_FALSE(tool("butPrev").enabled());
    click("butPrev");
    EXPECT_EQ(shownText(), "third");
    click("butNext");
    EXPECT_EQ(shownText(), "tenth");
    // The date label shows the shown note's day as a short date.
    EXPECT_EQ(tool("lblNotesDate").caption(), VB::formatDate(May10, "Short Date"));
    click("butEOF");
    EXPECT_EQ(shownText(), "seventeenth");
    // Only looking stores nothing.
    window->close();
    // The stored strings equal the inserted RTF exactly, so stepping rewrote nothing.
    EXPECT_EQ(storedNote(May3), "{\\rtf1 third}");
    EXPECT_EQ(storedNote(May17), "{\\rtf1 seventeenth}");
}

// Inserted out of order, so the view's order comes from the dates, not from the insertion.
TEST_F(NotesWindow, TheAllNotesViewListsTheNotesOldestFirstUnderBoldHeadings)
{
    addNote(May17, "seventeenth");
    addNote(May3, "third");
    addNote(May10, "tenth");
    showNotes();
    window->rtfBoxNotes->setSelStart(0);
    // An edit pending when the view is asked for is stored first, as the May 17 check below shows.
    window->rtfBoxNotes->setSelText("edited ");   // stored before the view is built
    click("butShowAll");
    EXPECT_TRUE(tool("butShowAll").checked());
    EXPECT_EQ(plainOf(storedNote(May17)), "edited seventeenth");
    EXPECT_FALSE(window->rtfBoxAll->isHidden());
    const QString all = window->rtfBoxAll->Text();
    const QString d3 = "[" + VB::formatDate(May3, "Short Date") + "]";
    const QString d10 = "[" + VB::formatDate(May10, "Short Date") + "]";
    const QString d17 = "[" + VB::formatDate(May17, "Short Date") + "]";
    // Each heading is followed by a line break and its note, and the indexOf comparisons prove the
    // oldest-first order.
    EXPECT_LT(all.indexOf(d3 + "\nthird"), all.indexOf(d10 + "\ntenth"));
    EXPECT_LT(all.indexOf(d10), all.indexOf(d17 + "\nedited seventeenth"));
    const QTextCursor heading = window->rtfBoxAll->document()->find(d3);
    EXPECT_EQ(heading.charFormat().fontWeight(), QFont::Bold);
    // In the view the file open command is off while Save As stays on.
    EXPECT_FALSE(tool("miFOpen").enabled());
    EXPECT_TRUE(tool("miFSaveAs").enabled());

    // Steps in the view scroll to the day's heading and store nothing.
    click("butBOF");
    // A step in the view selects the day's heading text.
    EXPECT_EQ(window->rtfBoxAll->SelText(), d3);
    click("butShowAll");
    EXPECT_TRUE(window->rtfBoxAll->isHidden());
    // Leaving the view shows the note the last step reached.
    EXPECT_EQ(shownText(), "third");
}

TEST_F(NotesWindow, AMachineWithoutNotesGetsANoteOfTodayOnlyWhenTheUserTypes)
{
    showNotes();
    // A machine with no note shows a single space.
    EXPECT_EQ(shownText(), " ");
    // floor drops any time fraction; the day part must be today.
    EXPECT_EQ(std::floor(window->NoteDate()), VB::today());
    // The caption names the machine before its first note.
    EXPECT_EQ(window->windowTitle(), "Notepad editor - Mill\\Fan 1");
    window->close();
    // Closing without typing adds no row.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM NotePad").toInt(), 0);

    showNotes();
    window->rtfBoxNotes->moveCursor(QTextCursor::End);
    window->rtfBoxNotes->insertPlainText("checked");
    window->close();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM NotePad").toInt(), 1);
    // The typed text follows the initial space, so " checked" is stored under today.
    EXPECT_EQ(plainOf(storedNote(VB::today())), " checked");
}

// Only bold is applied, with no text changed, and the close still stores the note.
TEST_F(NotesWindow, AFormattingChangeAloneIsStored)
{
    addNote(May17, "plain words");
    showNotes();
    window->rtfBoxNotes->setSelStart(0);
    window->rtfBoxNotes->setSelLength(5);
    click("miFoBold");
    window->close();
    // The stored RTF is parsed back to read the weight of "plain".
    RichTextDocument stored;
    stored.setTextRTF(storedNote(May17));
    EXPECT_EQ(stored.document().find("plain").charFormat().fontWeight(), QFont::Bold);
}

// No machine is set before loading.
TEST_F(NotesWindow, NoMachineShowsNoBoxAndNoData)
{
    globals().NotesWindowShown = true;
    open(Notepad::DatedNotes);
    window->RefaceNotepad();
    window->show();
    EXPECT_EQ(window->windowTitle(), "Notepad");
    EXPECT_TRUE(window->rtfBoxNotes->isHidden());
    EXPECT_EQ(tool("lblNotesDate").caption(), "No data");
    EXPECT_FALSE(tool("miFoBold").enabled());
    EXPECT_TRUE(tool("miFExit").enabled());
    EXPECT_FALSE(tool("butShowAll").enabled());
}

TEST_F(NotesWindow, FollowsTheSelectedMachineSavingBeforeItTurns)
{
    addNote(May17, "first machine");
    ASSERT_TRUE(db().exec("INSERT INTO Machine (PlantID, Name) VALUES (1, 'Fan 2')"));
    const int second = db().lastInsertId().toInt();
    showNotes();
    // SetNotepadMachine reaches the window through this global.
    globals().NotesWindow = window.get();
    window->rtfBoxNotes->moveCursor(QTextCursor::End);
    window->rtfBoxNotes->insertPlainText(" changed");
    // The day carries a time fraction; the second machine has no note at all, so the box shows a
    // single space.
    modGeneral::SetNotepadMachine(second, May10 + 0.4);
    // The first machine's edit was stored before the window turned.
    EXPECT_EQ(plainOf(storedNote(May17)), "first machine changed");
    EXPECT_EQ(window->NrMach(), second);
    EXPECT_EQ(shownText(), " ");   // no note for that machine
    // While the window is closed, it only takes the machine.
    window->close();
    // With the window closed the call only sets NrMach; the shown flag stays false.
    modGeneral::SetNotepadMachine(machineId);
    EXPECT_EQ(window->NrMach(), machineId);
    EXPECT_FALSE(globals().NotesWindowShown);
}

TEST_F(NotesWindow, ClosingStoresItsPlaceAndClearsItsFlag)
{
    showNotes();
    EXPECT_TRUE(globals().NotesWindowShown);
    bool marked = false;
    // Set after showing, so only the close calls it, with false.
    window->hooks.notesWindowShown = [&marked](bool open) { marked = open; };
    window->close();
    EXPECT_FALSE(globals().NotesWindowShown);
    EXPECT_FALSE(window->isLoaded());
    EXPECT_FALSE(marked);
    // Each of the four position keys holds a value after the close.
    for (const char *key : {"NotePadLeft", "NotePadTop", "NotePadWidth", "NotePadHeight"})
        EXPECT_FALSE(Settings::GetSetting("Tavrel", "Position", key).isEmpty()) << key;
}

TEST_F(NotesWindow, ACursorDayWithoutANoteShowsTodaysNoteAsStored)
{
    // The trend cursor hands the window a day; what the window then shows under a date is what is
    // stored for that date, and what is typed there is added to it, not put in its place.
    struct Case {
        const char *name;
        bool noteToday;
        double cursorDay;
        double shownDay;        // the day the window shows and stores under
        const char *shown;      // the text it shows for that day
    };
    // Taken once so every case compares against the same day.
    const double today = VB::today();
    const Case cases[] = {
        {"a day with a note", true, May10, May10, "tenth"},
        {"a day without a note, today has one", true, May3, today, "today's words"},
        {"a day without a note, nor has today", false, May3, today, " "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied per case so no case sees another's notes.
        ASSERT_TRUE(db().exec("DELETE FROM NotePad"));
        addNote(May10, "tenth");
        if (c.noteToday)
            addNote(today, "today's words");
        showNotes();
        globals().NotesWindow = window.get();
        // With a note today the window opens on it, otherwise on the newest, May 10.
        EXPECT_EQ(shownText(), c.noteToday ? "today's words" : "tenth");

        // The half day is a time fraction: May 10 plus 0.5 finds the May 10 note, May 3 plus 0.5
        // finds none, so the window goes to today.
        modGeneral::SetNotepadMachine(machineId, c.cursorDay + 0.5);
        EXPECT_EQ(shownText(), c.shown);
        EXPECT_EQ(tool("lblNotesDate").caption(), VB::formatDate(c.shownDay, "Short Date"));
        window->rtfBoxNotes->moveCursor(QTextCursor::End);
        for (const QChar letter : QStringLiteral("NEW"))
            pressKey(window->rtfBoxNotes, Qt::Key(letter.unicode()), Qt::NoModifier, letter);
        QApplication::setActiveWindow(window.get());   // the shortcuts act in the active window
        pressKey(window->rtfBoxNotes, Qt::Key_W, Qt::ControlModifier);   // "Close and save"
        EXPECT_FALSE(window->isLoaded());
        // Cleared so later SetNotepadMachine calls do not reach the closed window.
        globals().NotesWindow = nullptr;

        // E.g. in the third case " " plus "NEW" is stored under today.
        EXPECT_EQ(plainOf(storedNote(c.shownDay)), QString::fromUtf8(c.shown) + "NEW");
        if (c.shownDay != May10) {
            EXPECT_EQ(plainOf(storedNote(May10)), "tenth");
        }
        // The cursor's day without a note never gets one.
        EXPECT_TRUE(storedNote(May3).isEmpty());
        // Reset so the next case opens a fresh window.
        window.reset();
    }
}
