/*
 * Opens the document editors the program uses: two long-lived windows kept in the globals, and
 * editors made for a single use. The long-lived ones are reached through qobject_cast, so the
 * commands do nothing before CreateEditorWindows has run or after a window is gone. A single-use
 * editor lives on the stack of editOnce: the mode is set, then the caller's prepare step fills it,
 * then ShowModal runs a nested event loop until the editor's closed signal.
 */
#include "documents/forms/notepad_windows.h"

#include "documents/forms/frmNotePad.h"
#include "documents/notepad_modes.h"
#include "shared/globals.h"
#include "shared/notepad_machine.h"

#include <QEventLoop>
#include <QPointer>

namespace Notepad {

namespace {

// This is null when the window was never created, is gone, or is not a frmNotePad.
frmNotePad *notesWindow() { return qobject_cast<frmNotePad *>(globals().NotesWindow.data()); }

frmNotePad *descriptionWindow()
{
    return qobject_cast<frmNotePad *>(globals().DescriptionWindow.data());
}

// The active child window makes the editors follow its machine, when it shows one (a trend
// window).
void followActiveChild(QObject *activeChild)
{
    // Only children that are a NotepadMachineSource are asked; null and other windows are ignored.
    if (auto *source = dynamic_cast<NotepadMachineSource *>(activeChild))
        source->Refresh_Notepad();
}

// A new editor for one use, released when it closes.
void editOnce(int mode, const std::function<void(frmNotePad &)> &prepare, QWidget *owner)
{
    frmNotePad editor(owner);
    editor.setTypeContents(mode);
    prepare(editor);
    ShowModal(editor);
}

} // namespace

void CreateEditorWindows(QWidget *mainWindow, std::function<void(bool open)> notesShown)
{
    Globals &g = globals();
    // Deleting any earlier windows lets a second call replace them; deleting null does nothing.
    delete g.NotesWindow.data();
    delete g.DescriptionWindow.data();
    auto *notes = new frmNotePad(mainWindow);
    notes->setTypeContents(DatedNotes);
    notes->hooks.notesWindowShown = std::move(notesShown);
    auto *description = new frmNotePad(mainWindow);
    description->setTypeContents(Description);
    g.NotesWindow = notes;
    g.DescriptionWindow = description;
}

void ToggleNotepad(QObject *activeChild)
{
    frmNotePad *notes = notesWindow();
    if (!notes)
        return;
    Globals &g = globals();
    // A visible window whose shown flag is false is not closed, but goes through the opening path
    // again.
    if (notes->isVisible() && g.NotesWindowShown) {
        notes->close();
        return;
    }
    g.NotesWindowShown = true;
    notes->setTypeContents(DatedNotes);
    followActiveChild(activeChild);
    // The window is refaced after the active child has set its machine, so it shows that machine.
    notes->RefaceNotepad();   // the machine it follows, also without a trend window
    notes->show();
    notes->raise();
}

void ShowNotepad(QObject *activeChild)
{
    frmNotePad *notes = notesWindow();
    if (!notes)
        return;
    globals().NotesWindowShown = true;
    notes->setTypeContents(DatedNotes);
    // Here the window is shown before it follows the machine, unlike in ToggleNotepad.
    notes->show();
    followActiveChild(activeChild);
    notes->RefaceNotepad();
    notes->raise();
    notes->activateWindow();
}

void ShowMachineDescription(QObject *activeChild)
{
    frmNotePad *description = descriptionWindow();
    if (!description)
        return;
    globals().DescriptionWindowShown = true;
    description->setTypeContents(Description);
    description->show();
    followActiveChild(activeChild);
    description->RefaceDescription();   // the machine it follows, also without a trend window
    description->raise();
    description->activateWindow();
}

void EditReportDesign(int design, QWidget *owner)
{
    editOnce(
        OptionsDesign,
        [design](frmNotePad &editor) {
            // No machine is set for an options design; RefreshStatus gives it machine 1.
            editor.setNrHeader(design);
            editor.RefaceHeader();
        },
        owner);
}

void EditMachineReportDesign(int design, std::int32_t machineId, QWidget *owner)
{
    editOnce(
        ReportDesign,
        [design, machineId](frmNotePad &editor) {
            editor.setNrHeader(design);
            editor.setNrMach(machineId);
            editor.RefaceHeader();
        },
        owner);
}

void EditTemplateDescription(const QString &templateFile, std::int32_t machineId, QWidget *owner)
{
    editOnce(
        TemplateDescription,
        [&templateFile, machineId](frmNotePad &editor) {
            editor.setTemplateDBName(templateFile);
            editor.setNrMach(machineId);
            editor.RefaceTemplateDescription();
        },
        owner);
}

void ShowModal(frmNotePad &editor)
{
    QEventLoop loop;
    // The closed signal is connected before show, so a close during show is not missed.
    QObject::connect(&editor, &frmNotePad::closed, &loop, &QEventLoop::quit);
    editor.setWindowModality(Qt::ApplicationModal);
    editor.show();
    // If the editor is already hidden after show, no loop starts; it would otherwise wait for a
    // closed signal that was already sent.
    if (editor.isVisible())
        loop.exec();
}

} // namespace Notepad
