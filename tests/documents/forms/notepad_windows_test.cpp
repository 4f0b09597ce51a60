// The editor windows as the program opens them: the long-lived notes and description windows
// of the main window's commands, and a design editor opened modally for one use.
#include "documents/forms/notepad_windows.h"
#include "documents/notepad_modes.h"
#include "documents/report_designs.h"
#include "notepad_fixture.h"
#include "platform/windows/forms_registry.h"
#include "shared/notepad_machine.h"

#include <QTimer>

// Creates the notes and description windows through the same call the program uses and records
// each report passed to its callback in marks.
class EditorWindows : public NotepadWindow {
protected:
    // One entry per callback call, in call order: true when the notes window opened, false when it
    // closed.
    QList<bool> marks;

    void SetUp() override
    {
        NotepadWindow::SetUp();
        Notepad::CreateEditorWindows(nullptr, [this](bool open) { marks << open; });
    }
    void TearDown() override
    {
        // Closes a window left open before deleting it; qobject_cast gives null for a null or
        // other pointer, so an empty slot is skipped.
        for (QObject *w : {globals().NotesWindow.data(), globals().DescriptionWindow.data()})
            if (auto *editor = qobject_cast<frmNotePad *>(w)) {
                if (editor->isLoaded())
                    editor->close();
                delete editor;
            }
        NotepadWindow::TearDown();
    }
    frmNotePad &notes() { return *qobject_cast<frmNotePad *>(globals().NotesWindow.data()); }
    frmNotePad &description()
    {
        return *qobject_cast<frmNotePad *>(globals().DescriptionWindow.data());
    }
};

// The notes window exists closed from the start and only takes the machine while closed;
// ToggleNotepad then shows it loaded with the stored note, and a second call hides and unloads it.
TEST_F(EditorWindows, TheNotesCommandOpensAndClosesTheNotesOfTheSelectedMachine)
{
    ASSERT_TRUE(db().exec("INSERT INTO NotePad (MachineID, NoteDate, Notes) VALUES (?, 38124, ?)",
                          {machineId, "{\\rtf1 belt}"}));
    EXPECT_EQ(notes().TypeContents(), Notepad::DatedNotes);
    EXPECT_FALSE(notes().isLoaded());
    modGeneral::SetNotepadMachine(machineId);   // a closed window only takes the machine
    EXPECT_FALSE(notes().isLoaded());

    Notepad::ToggleNotepad(nullptr);
    EXPECT_TRUE(notes().isVisible());
    EXPECT_TRUE(globals().NotesWindowShown);
    // The stored RTF is shown as its plain text.
    EXPECT_EQ(notes().rtfBoxNotes->Text(), "belt");
    EXPECT_EQ(marks, QList<bool>{true});
    // byName lists loaded forms: one while the window is shown, none after the toggle closes it.
    EXPECT_EQ(Forms::byName("frmNotePad").size(), 1);

    Notepad::ToggleNotepad(nullptr);
    EXPECT_FALSE(notes().isVisible());
    EXPECT_FALSE(globals().NotesWindowShown);
    EXPECT_EQ(marks, (QList<bool>{true, false}));
    EXPECT_TRUE(Forms::byName("frmNotePad").isEmpty());
}

// The description window puts the machine name in its title and shows the MachDesc text as plain
// text.
TEST_F(EditorWindows, TheDescriptionCommandShowsTheDescriptionOfTheSelectedMachine)
{
    ASSERT_TRUE(db().exec("INSERT INTO MachDesc (MachineID, Description) VALUES (?, ?)",
                          {machineId, "{\\rtf1 A fan}"}));
    modGeneral::SetNotepadMachine(machineId);
    Notepad::ShowMachineDescription(nullptr);
    EXPECT_TRUE(description().isVisible());
    EXPECT_EQ(description().windowTitle(), "Description - Fan 1");
    EXPECT_EQ(description().rtfBoxNotes->Text(), "A fan");
}

TEST_F(EditorWindows, ADesignEditorOfTheOptionsIsModalAndStoresItsDesignWhenClosed)
{
    bool seen = false;
    // EditReportDesign blocks in a modal loop, so the editing is queued on a zero timer that runs
    // inside that loop: it types at the start of the design and leaves through the exit command.
    QTimer::singleShot(0, [&seen] {
        for (QObject *w : Forms::byName("frmNotePad"))
            if (auto *editor = qobject_cast<frmNotePad *>(w); editor && editor->isVisible()) {
                seen = editor->isModal() && editor->windowTitle() == "Header editor";
                QTest::keyClick(editor->rtfBoxNotes, Qt::Key_Home, Qt::ControlModifier);
                QTest::keyClicks(editor->rtfBoxNotes, "ACME ");
                WindowClicks::clickCommand(editor, editor->abDDWordPadView().action("miFExit"));
            }
    });
    // Returns only after the editor closes; design 1 in the registry then starts with the typed
    // text followed by its existing text.
    Notepad::EditReportDesign(1, nullptr);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(plainOf(storedDesign(1)).startsWith("ACME Company name"));
    // The modal editor is unloaded on return, so no frmNotePad remains loaded.
    EXPECT_TRUE(Forms::byName("frmNotePad").isEmpty());
}
