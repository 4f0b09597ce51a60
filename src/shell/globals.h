// The process-wide state that the subsystems of the main program share, in one structure so
// that tests can reset it.
#pragma once

#include "shell/printer_page.h"

#include <QString>
#include <cstdint>

class Connection;

struct Globals {
    // Installation settings read from Tavrel.ini at start-up.
    QString HelpFilePath;
    int TrendOverallLineWidth = 2;
    int TrendBCLineWidth = 2;
    bool HiddenEditMode = false;

    // Unit words printed behind values, set by the message translation at start-up.
    QString UnitTextRPM = QStringLiteral("RPM");
    QString UnitTextHz = QStringLiteral("Hz");
    QString UnitTextEnvelope = QStringLiteral("gE");

    // The default printer's page, read at start-up and after the printer set-up.
    PrinterPageRecord PrinterPage;

    // The notes and description editor windows are open and follow the selected machine.
    bool NotesWindowShown = false;
    bool DescriptionWindowShown = false;

    // Set by the Escape key of the main command bar, polled by long loops.
    bool AbortFlag = false;
};

Globals &globals();
// Puts every global back to its start-up value (tests).
void resetGlobals();
