// A notes window for trend tests: it keeps the machine and date that the trend window hands it.
#pragma once

#include "shared/notepad_machine.h"

#include <QWidget>

class NotesRecorder : public QWidget, public NotepadMachineWindow {
public:
    qint32 machine = 0;
    double date = 0;
    void setNrMach(std::int32_t id) override { machine = id; }
    void setNoteDate(double day) override { date = day; }
    void SaveContinutNotepad() override {}
    void SaveContinutDescription() override {}
    void RefaceNotepad() override {}
    void RefaceDescription() override {}
};
