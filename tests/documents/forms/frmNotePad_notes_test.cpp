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

TEST_F(NotesWindow, StepsThroughTheNotesOfAMachineFromTheNewest)
{
    addNote(May3, "third");
    addNote(May10, "tenth");
    addNote(May17, "seventeenth");
    showNotes();
    EXPECT_EQ(shownText(), "seventeenth");
    EXPECT_EQ(window->NoteDate(), May17);
    EXPECT_EQ(window->windowTitle(), "Notepad editor - Mill\\Fan 1");
    EXPECT_FALSE(tool("butEOF").enabled());
    EXPECT_FALSE(tool("butNext").enabled());
    EXPECT_TRUE(tool("butBOF").enabled());

    click("butBOF");   // "Go to first": the oldest note
    EXPECT_EQ(shownText(), "third");
    EXPECT_FALSE(tool("butPrev").enabled());
    click("butPrev");
    EXPECT_EQ(shownText(), "third");
    click("butNext");
    EXPECT_EQ(shownText(), "tenth");
    EXPECT_EQ(tool("lblNotesDate").caption(), VB::formatDate(May10, "Short Date"));
    click("butEOF");
    EXPECT_EQ(shownText(), "seventeenth");
    // Only looking stores nothing.
    window->close();
    EXPECT_EQ(storedNote(May3), "{\\rtf1 third}");
    EXPECT_EQ(storedNote(May17), "{\\rtf1 seventeenth}");
}

TEST_F(NotesWindow, TheAllNotesViewListsTheNotesOldestFirstUnderBoldHeadings)
{
    addNote(May17, "seventeenth");
    addNote(May3, "third");
    addNote(May10, "tenth");
    showNotes();
    window->rtfBoxNotes->setSelStart(0);
    window->rtfBoxNotes->setSelText("edited ");   // stored before the view is built
    click("butShowAll");
    EXPECT_TRUE(tool("butShowAll").checked());
    EXPECT_EQ(plainOf(storedNote(May17)), "edited seventeenth");
    EXPECT_FALSE(window->rtfBoxAll->isHidden());
    const QString all = window->rtfBoxAll->Text();
    const QString d3 = "[" + VB::formatDate(May3, "Short Date") + "]";
    const QString d10 = "[" + VB::formatDate(May10, "Short Date") + "]";
    const QString d17 = "[" + VB::formatDate(May17, "Short Date") + "]";
    EXPECT_LT(all.indexOf(d3 + "\nthird"), all.indexOf(d10 + "\ntenth"));
    EXPECT_LT(all.indexOf(d10), all.indexOf(d17 + "\nedited seventeenth"));
    const QTextCursor heading = window->rtfBoxAll->document()->find(d3);
    EXPECT_EQ(heading.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(tool("miFOpen").enabled());
    EXPECT_TRUE(tool("miFSaveAs").enabled());

    // Steps in the view scroll to the day's heading and store nothing.
    click("butBOF");
    EXPECT_EQ(window->rtfBoxAll->SelText(), d3);
    click("butShowAll");
    EXPECT_TRUE(window->rtfBoxAll->isHidden());
    EXPECT_EQ(shownText(), "third");
}

TEST_F(NotesWindow, AMachineWithoutNotesGetsANoteOfTodayOnlyWhenTheUserTypes)
{
    showNotes();
    EXPECT_EQ(shownText(), " ");
    EXPECT_EQ(std::floor(window->NoteDate()), VB::today());
    // The caption names the machine before its first note.
    EXPECT_EQ(window->windowTitle(), "Notepad editor - Mill\\Fan 1");
    window->close();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM NotePad").toInt(), 0);

    showNotes();
    window->rtfBoxNotes->moveCursor(QTextCursor::End);
    window->rtfBoxNotes->insertPlainText("checked");
    window->close();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM NotePad").toInt(), 1);
    EXPECT_EQ(plainOf(storedNote(VB::today())), " checked");
}

TEST_F(NotesWindow, AFormattingChangeAloneIsStored)
{
    addNote(May17, "plain words");
    showNotes();
    window->rtfBoxNotes->setSelStart(0);
    window->rtfBoxNotes->setSelLength(5);
    click("miFoBold");
    window->close();
    RichTextDocument stored;
    stored.setTextRTF(storedNote(May17));
    EXPECT_EQ(stored.document().find("plain").charFormat().fontWeight(), QFont::Bold);
}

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
    globals().NotesWindow = window.get();
    window->rtfBoxNotes->moveCursor(QTextCursor::End);
    window->rtfBoxNotes->insertPlainText(" changed");
    modGeneral::SetNotepadMachine(second, May10 + 0.4);
    EXPECT_EQ(plainOf(storedNote(May17)), "first machine changed");
    EXPECT_EQ(window->NrMach(), second);
    EXPECT_EQ(shownText(), " ");   // no note for that machine
    // While the window is closed, it only takes the machine.
    window->close();
    modGeneral::SetNotepadMachine(machineId);
    EXPECT_EQ(window->NrMach(), machineId);
    EXPECT_FALSE(globals().NotesWindowShown);
}

TEST_F(NotesWindow, ClosingStoresItsPlaceAndClearsItsFlag)
{
    showNotes();
    EXPECT_TRUE(globals().NotesWindowShown);
    bool marked = false;
    window->hooks.notesWindowShown = [&marked](bool open) { marked = open; };
    window->close();
    EXPECT_FALSE(globals().NotesWindowShown);
    EXPECT_FALSE(window->isLoaded());
    EXPECT_FALSE(marked);
    for (const char *key : {"NotePadLeft", "NotePadTop", "NotePadWidth", "NotePadHeight"})
        EXPECT_FALSE(Settings::GetSetting("Tavrel", "Position", key).isEmpty()) << key;
}
