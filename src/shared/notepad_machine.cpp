/*
 * Moves the notes, description and picture windows to a newly selected machine. A shown editor
 * saves its text before it takes the new machine, so the text is stored under the old one, and
 * then reloads. An editor that is not shown only takes the machine.
 */
#include "shared/notepad_machine.h"

#include "platform/windows/forms_registry.h"
#include "shared/globals.h"

namespace modGeneral {

namespace {

NotepadMachineWindow *editor(QObject *window)
{
    return dynamic_cast<NotepadMachineWindow *>(window);
}

} // namespace

void SetNotepadMachine(std::int32_t machineId, double noteDate)
{
    Globals &g = globals();

    if (NotepadMachineWindow *notes = editor(g.NotesWindow.data())) {
        if (g.NotesWindowShown)
            notes->SaveContinutNotepad();
        // NoNoteDate leaves the notes editor's date as it was.
        if (noteDate != NoNoteDate)
            notes->setNoteDate(noteDate);
        notes->setNrMach(machineId);
        if (g.NotesWindowShown)
            notes->RefaceNotepad();
    }

    if (NotepadMachineWindow *description = editor(g.DescriptionWindow.data())) {
        if (g.DescriptionWindowShown)
            description->SaveContinutDescription();
        description->setNrMach(machineId);
        if (g.DescriptionWindowShown)
            description->RefaceDescription();
    }

    // The picture window is followed only while it is loaded: showing it sets its machine.
    const QList<QObject *> pictures = Forms::byName(QStringLiteral("frmPictView"));
    if (pictures.isEmpty())
        return;
    // Only the first loaded picture window is moved, and only when its machine differs.
    if (auto *picture = dynamic_cast<MachinePictureWindow *>(pictures.first());
        picture && picture->Nr() != machineId)
        picture->setNr(machineId);
}

} // namespace modGeneral
