// The process-wide state that the subsystems of the main program share, in one structure so
// that tests can reset it.
#pragma once

#include <QObject>
#include <QPointer>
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

    // The notes and description editor windows are open and follow the selected machine.
    bool NotesWindowShown = false;
    bool DescriptionWindowShown = false;
    // The two long-lived document editors (windows implementing NotepadMachineWindow). They
    // take the selected machine even while closed, so that they show it when next opened.
    QPointer<QObject> NotesWindow;
    QPointer<QObject> DescriptionWindow;

    // The LastUpdate of the shared alarm-status record that this copy last acted on. It
    // outlives a change of the active database, so a new database's stamp refreshes the trees.
    double LastAlarmUpdateSeen = 0;

    // Set by the Escape key of the main command bar, polled by long loops.
    bool AbortFlag = false;
};

Globals &globals();
// Puts every global back to its start-up value (tests).
void resetGlobals();
