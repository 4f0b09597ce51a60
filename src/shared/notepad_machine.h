// Makes the notes, description and machine-picture windows follow the machine the user selects.
#pragma once

#include <cstdint>

// The members of the document editor (frmNotePad) that SetNotepadMachine drives. The notes and
// description windows of the globals implement it; none of the members loads anything unless
// its name says so.
class NotepadMachineWindow {
public:
    virtual ~NotepadMachineWindow() = default;

    // The machine whose note or description the window shows.
    virtual void setNrMach(std::int32_t machineId) = 0;
    // The date of the note to show; the editor keeps only its day.
    virtual void setNoteDate(double dayNumber) = 0;
    // Store the note or description being edited when it was changed.
    virtual void SaveContinutNotepad() = 0;
    virtual void SaveContinutDescription() = 0;
    // Load the note of the machine for the note date (or its newest note), or its description.
    virtual void RefaceNotepad() = 0;
    virtual void RefaceDescription() = 0;
};

// The machine-picture window (frmPictView): writing another machine loads that machine's picture.
class MachinePictureWindow {
public:
    virtual ~MachinePictureWindow() = default;

    virtual std::int32_t Nr() const = 0;
    virtual void setNr(std::int32_t machineId) = 0;
};

// A window that shows one machine's data (the trend windows): when it is the active child
// window, the notes and description windows take its machine.
class NotepadMachineSource {
public:
    virtual ~NotepadMachineSource() = default;

    // Makes the notes, description and picture windows follow this window's machine.
    virtual void Refresh_Notepad() = 0;
};

namespace modGeneral {

// 1 January 1888: the note date that stands for "no date given".
constexpr double NoNoteDate = -4381;

// Saves what the shown notes and description windows are editing, hands both windows the
// machine (and the notes window the date, when one is given), reloads the shown ones, and sets
// the loaded picture window to the machine when it shows another.
void SetNotepadMachine(std::int32_t machineId, double noteDate = NoNoteDate);

} // namespace modGeneral
