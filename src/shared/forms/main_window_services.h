// What a child window uses of the main window it is opened in: the command bar, the area of the
// child windows, the owner of its dialogs and the actions of the bar's commands. Windows are
// handed it where they are opened, so that a test can open them in a plain bar and area.
#pragma once

#include <QString>
#include <functional>

class CommandBar;
class QMdiArea;
class QWidget;

// The main window outlives every child window it holds; a window keeps the services it was
// handed for its whole life.
class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // The bar of every command: its tools, popups and status panes.
    virtual CommandBar &commandBar() = 0;
    // The area that holds the child windows.
    virtual QMdiArea &childArea() = 0;
    // The window that owns modal dialogs and takes the focus back when a child window closes.
    virtual QWidget &ownerWindow() = 0;
    // Brings the bar's states, panes and tips and the main window's caption up to date, after
    // the active database, filter or route changed.
    virtual void refreshCommandBar() = 0;

    // Installs the action that the tools dispatched to `action` run ("frmMain.ShowDatabaseEdit",
    // "frmDatabaseEdit.cmdShow_Click", ...); each call gets the clicked tool's name. An empty
    // handler removes the action. False for an action that no tool runs.
    using CommandHandler = std::function<void(const QString &toolName)>;
    virtual bool setCommandHandler(const QString &action, CommandHandler handler) = 0;
};
