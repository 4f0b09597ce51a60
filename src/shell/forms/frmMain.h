// The main window: the MDI parent that carries the command bar of every command, sends each
// click to its action, asks before the program ends and ticks the alarm-status timer.
#pragma once

#include "shared/forms/main_window_services.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class CommandBar;
class QMdiArea;
class QTimer;
class QtCommandBar;
struct ProgramContributions;

class frmMain : public QMainWindow, public MainWindowServices {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The window is about to close, however: asks "Exit this program?" and on Yes unloads it.
    // Cancel comes back true when the window stays open. UnloadMode is not looked at.
    void MDIForm_QueryUnload(bool &Cancel, int UnloadMode);
    // Unloads every child window, then ends the program. The end is one decision: a child window
    // that keeps it (a text it could not store, kept by the user) keeps the program open, no later
    // window is asked and no window closes; Cancel comes back true.
    void MDIForm_Unload(bool &Cancel);

    // The command bar. The first access loads the window, as showing it does.
    CommandBar &ABar2();
    // The bar's widgets.
    QtCommandBar &ABar2View() const { return *barView; }
    // The area of the child windows.
    QMdiArea *MDIClient() const { return mdiArea; }
    bool isLoaded() const { return loaded; }

    // What the child windows opened here use of the main window.
    CommandBar &commandBar() override { return ABar2(); }
    QMdiArea &childArea() override { return *mdiArea; }
    QWidget &ownerWindow() override { return *this; }

    // What the windows of one subsystem add to those of another, composed when the window is
    // made (shell/forms/composition.cpp); the windows opened here are handed their part.
    ProgramContributions &contributions() { return *composed; }

    // The one click handler of the bar: every click on every tool, popups that other windows
    // show included. Runs the tool's action; a name without one does nothing.
    void ABar2_ToolClick(const QString &toolName);
    // Key event of the bar: Escape (27) sets AbortFlag, for the long loop that runs.
    void ABar2_KeyDown(int KeyCode, int Shift);

    // The states, panes and tips of the bar and the window's caption.
    void refreshCommandBar() override;

    // Tick of timCKAlarm.
    void timCKAlarm_Timer();

    // The actions of the bar live with the windows they serve and are installed here under
    // the names of the dispatch table ("frmMain.ShowDatabaseEdit", "ActiveForm.Copy2Clip",
    // ...). Each gets the clicked tool's name. A tool whose action is not installed shows
    // disabled. False for a name that no tool runs.
    bool setCommandHandler(const QString &action, CommandHandler handler) override;

    // The parts of the window's work that other parts of the program carry out; each does
    // nothing while empty.
    struct Hooks {
        // Stores the last used tool of a popup under "LastKey" before the tool runs.
        std::function<void(const QString &section, const QString &toolName)> SaveLastKey;
        // Every tick of timCKAlarm: the alarm-status check.
        std::function<void()> timCKAlarm_Timer;
        // The shutdown that closing the main window runs once the user said Yes and every
        // child window closed.
        std::function<void()> EndProgram;
    };
    Hooks hooks;

    // The application's help file, set from HelpFilePath when the window loads.
    QString HelpFile;

    // Ticks every second from the load of the window until it closes.
    QTimer *const timCKAlarm;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void MDIForm_Load();
    void showClock();
    void markToolsWithoutAction();

    std::unique_ptr<ProgramContributions> composed;
    std::unique_ptr<CommandBar> bar;
    QtCommandBar *barView = nullptr;
    QMdiArea *mdiArea = nullptr;
    QTimer *clock = nullptr;
    QHash<QString, CommandHandler> handlers;
    bool loaded = false;
    bool unloading = false;   // the user said Yes: later closes ask no more
};

// The one main window of the program, created at start-up.
extern QPointer<frmMain> MainForm;

namespace modGeneral {

// The refresh and the tips of the bar of MainForm; nothing happens while there is none. The
// first access loads the window, whose load refreshes the bar once by itself.
void RefreshCommandBar();
void RestoreToolButtons();

} // namespace modGeneral
