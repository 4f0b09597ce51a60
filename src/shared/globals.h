// The process-wide state that the subsystems of the main program share, in one structure so
// that tests can reset it.
#pragma once

#include "platform/sql/connection.h"
#include "shared/data_changes.h"
#include "shared/direction_settings_record.h"
#include "shared/me_settings_clipboard.h"
#include "shared/printer_page.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class DatabaseProgressDisplay;
class QWidget;

// What higher parts of the program, or tests, put in for lower parts to call. They live in the
// globals so that resetting the globals between tests takes every test's hooks away with it.
// Each is empty until it is installed; its setter says what an empty one means.
struct InstalledHooks {
    // How a connection is opened from a connection text (ModShareConnection::SetConnectionOpener).
    std::function<std::unique_ptr<Connection>(ServerKind, const QString &text, QString *error)>
        ConnectionOpener;
    // The alarm judgement of manual-entry, temperature and speed points
    // (modDatabase::SetManualEntryAlarmJudge).
    std::function<std::optional<int>(Connection &, qint32 pointId, bool raise)>
        ManualEntryAlarmJudge;
    // The progress bar of long database operations (modDatabase::SetDatabaseProgressDisplay).
    DatabaseProgressDisplay *DatabaseProgress = nullptr;
    // How the default printer's page is read (SetPrinterReader).
    PrinterReader DefaultPrinterReader;
    // The time of day the alarm check reads (modGeneral::SetTimeOfDayClock).
    std::function<float()> TimeOfDayClock;
    // How a window ends the program with an exit code: the program installs its shutdown
    // (modGeneral::EndProgram); QCoreApplication::exit when empty. Tests record the request
    // instead: an exit request makes every later event loop of the process return at once.
    std::function<void(int code)> EndProgram;
    // How the options dialog opens a report design for editing (frmOption::SetReportDesignEditor);
    // its design buttons stay disabled while none is installed.
    std::function<void(int designNumber, QWidget *owner)> ReportDesignEditor;
};

struct Globals {
    // Installation settings read from Tavrel.ini at start-up.
    QString HelpFilePath;
    int TrendOverallLineWidth = 2;
    int TrendBCLineWidth = 2;
    bool HiddenEditMode = false;

    // Which trend windows follow one another: 0 all shown, 1 the same machine, 2 the same
    // point. Read from "Trend" "LevelSincro" when the main window loads.
    std::uint8_t LinkLevel = 0;

    // The spectrum-lines table of the trend window shows frequencies in Hz (else RPM); set from
    // the frequency unit setting at every drawing of the table.
    bool FrequencyInHz = true;

    // Unit words printed behind values, set by the message translation at start-up.
    QString UnitTextRPM = QStringLiteral("RPM");
    QString UnitTextHz = QStringLiteral("Hz");
    QString UnitTextEnvelope = QStringLiteral("gE");

    // The default printer's page, read at start-up and after the printer set-up.
    PrinterPageRecord PrinterPage;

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

    // The alarm part or the route settings last copied from a direction, to be pasted into
    // another. Overall warning and danger both 9999 mean that no limits were copied.
    DirectionSettings AlarmClipboard = [] {
        DirectionSettings nothingCopied;
        nothingCopied.OverallW = 9999;
        nothingCopied.OverallD = 9999;
        return nothingCopied;
    }();

    // The settings a manual-entry point's settings window copied, for pasting into another point.
    MESettingsClipboardRecord MESettingsClipboard;

    // The manual-entry keypad, one window while it is open.
    QPointer<QObject> KeypadWindow;

    // The route editor's TypeRoute (RouteEditor::EditRoutes 2 routes, EditFilters 4 filters) and
    // RouteID, kept from one opening of the editor to the next.
    std::uint8_t RouteEditTypeRoute = 2;
    std::int32_t RouteEditRouteID = 0;

    // Set by the Escape key of the main command bar, polled by long loops.
    bool AbortFlag = false;
    // A long operation works on MainConnection and yields to the event loop meanwhile: the
    // alarm-status timer leaves the connection alone until it ends (MainConnectionBusyScope).
    bool MainConnectionBusy = false;

    // The connection registry Tavrel.dat, open from start-up to exit.
    std::unique_ptr<Connection> SettingsDatabase;
    // The one connection to the active database; null or not open while none is connected.
    std::unique_ptr<Connection> MainConnection;
    // The active database: open (ServerConnected), its registration in Tavrel.dat and what that
    // registration names. They keep their last values when the same registration cannot be read
    // again; the names of another registration go when this one's cannot be read.
    bool ServerConnected = false;
    std::int32_t ActiveRegisterID = 0;
    QString ActiveDatabaseName;
    QString ActiveDatabaseFile;   // database on the server, Oracle user or file path
    int ActiveServerKind = 0;     // a ServerKind code; 0 before the first open
    QString ActiveServerName;
    bool ActiveReadOnly = false;  // the active database failed its write test

    // The route or filter that restricts every database tree; 0 for none.
    std::int32_t ActiveFilterID = 0;
    QString ActiveFilterName;

    InstalledHooks Hooks;

    // Announces changed values and limits to the windows that show them.
    std::unique_ptr<DataChanges> Changes = std::make_unique<DataChanges>();
};

Globals &globals();

// MainConnection while it is open; null while no database is connected.
Connection *openMainConnection();

// Holds MainConnectionBusy for the life of a long operation. Nested operations keep it held
// until the outermost one ends.
class MainConnectionBusyScope {
public:
    MainConnectionBusyScope() : wasBusy(globals().MainConnectionBusy)
    {
        globals().MainConnectionBusy = true;
    }
    ~MainConnectionBusyScope() { globals().MainConnectionBusy = wasBusy; }
    MainConnectionBusyScope(const MainConnectionBusyScope &) = delete;
    MainConnectionBusyScope &operator=(const MainConnectionBusyScope &) = delete;

private:
    bool wasBusy;
};
// Puts every global back to its start-up value (tests).
void resetGlobals();
