// The document editor's windows as the program opens them: the long-lived notes and description
// windows that follow the selected machine, and the editors of one report design or template
// description that are opened for one use.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QObject;
class QWidget;
class frmNotePad;

namespace Notepad {

// Creates NotesWindow (dated notes) and DescriptionWindow (descriptions), owned by the main
// window and not loaded yet. `notesShown` shows on the main window's tools whether the notes
// window is open.
void CreateEditorWindows(QWidget *mainWindow, std::function<void(bool open)> notesShown);

// The main window's notes command: closes the notes window when it is open, else opens it on
// the machine of the active child window (`activeChild`, which may be none).
void ToggleNotepad(QObject *activeChild);
// The main window's show-notes command: opens the notes window and gives it the focus.
void ShowNotepad(QObject *activeChild);
// The main window's machine-description command.
void ShowMachineDescription(QObject *activeChild);

// A design editor of the options window (designs without a machine), modal over `owner`;
// it stores the design when it closes.
void EditReportDesign(int design, QWidget *owner);
// A design editor of a report window, whose print preview fills the design with the machine's
// data.
void EditMachineReportDesign(int design, std::int32_t machineId, QWidget *owner);
// The description of a template machine in a template file, modal over `owner`.
void EditTemplateDescription(const QString &templateFile, std::int32_t machineId, QWidget *owner);

// Shows an editor modally over its owner and waits until it closes.
void ShowModal(frmNotePad &editor);

} // namespace Notepad
