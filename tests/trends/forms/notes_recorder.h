// A notes window for trend tests: it keeps the machine and date that the trend window hands it.
#pragma once

#include "shared/notepad_machine.h"

#include <QWidget>
#include <functional>

class NotesRecorder : public QWidget, public NotepadMachineWindow {
public:
    qint32 machine = 0;
    double date = 0;
    // Runs as the window would read the note (empty: nothing).
    std::function<void()> onReface;
    void setNrMach(std::int32_t id) override { machine = id; }
    void setNoteDate(double day) override { date = day; }
    void SaveContinutNotepad() override {}
    void SaveContinutDescription() override {}
    void RefaceNotepad() override
    {
        if (onReface)
            onReface();
    }
    void RefaceDescription() override {}
};
