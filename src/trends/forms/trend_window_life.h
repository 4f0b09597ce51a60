// The life the two trend-like windows (the trend window of a direction and the manual-entry
// trend window of a point) share: how an opener places one in the main window's child area and
// shows it, how Show brings forward the window that already shows what was asked for, and what
// the last of them takes with it when it closes.
#pragma once

#include "platform/windows/forms_registry.h"

#include <QSize>
#include <QString>
#include <functional>

class MainWindowServices;
class QWidget;

namespace TrendWindowLife {

// The names under which the trend-like windows and their colour dialogs join the loaded
// windows. Like the collection itself, everything here matches these names without regard to
// case.
inline const QString TrendWindowName = QStringLiteral("frmTrend");
inline const QString METrendWindowName = QStringLiteral("frmMETrend");
inline const QString TrendColoursName = QStringLiteral("frmSelColorTrend");
inline const QString METrendColoursName = QStringLiteral("frmSelColorMETrend");

// The size a new window takes inside its frame in the main window's child area, so that the
// frame takes 0.48 of the area's width and a third of its height: `designed` below `minimum`
// (both in pixels) grows to it as far as the area allows.
QSize LoadSize(MainWindowServices &mainWindow, QSize designed, QSize minimum);

// Puts a new window into the main window's child area, where its child window closes with it
// and `activated` runs each time that child window becomes the active one. Without a main
// window the window stands on its own. Either way it is deleted when it closes.
void Place(MainWindowServices *mainWindow, QWidget *window, std::function<void()> activated);

// Enables or disables the notes tool of the main window's alarm band; nothing without one.
void SetNotesToolEnabled(MainWindowServices *mainWindow, bool enabled);

// Opens a new window: places it (its Form_Activate follows activation), lets `load` fill it
// and shows it.
template <class Window, class Load>
Window *Open(MainWindowServices *mainWindow, Window *window, Load load)
{
    Place(mainWindow, window, [window] { window->Form_Activate(); });
    load(*window);
    window->show();
    return window;
}

// What a trend-like window does each time its child window becomes the active one (its
// Form_Activate): the notes and description windows follow the machine it shows, and the main
// window's notes tool is enabled while the window is a quick view's or `hasData`.
template <class Window>
void Activate(Window &window, bool hasData)
{
    window.Refresh_Notepad();
    SetNotesToolEnabled(window.openedIn(), window.IsQuickView() || hasData);
}

// Shows a window (its child window restored from a minimised state), makes it the active child
// window and raises it.
void BringForward(QWidget *window);

// The Show command of the database editor: brings forward the first loaded window of `name`
// that was opened in `mainWindow`, is not a quick view's and of which `shows` says it shows
// what was asked for, and which reads again what another program's lock kept from it; otherwise
// opens a new one with `open`.
template <class Window, class Shows, class OpenNew>
Window *ShowOrOpen(MainWindowServices *mainWindow, const QString &name, Shows shows, OpenNew open)
{
    for (QObject *loaded : Forms::byName(name)) {
        auto *window = qobject_cast<Window *>(loaded);
        if (window && window->openedIn() == mainWindow && !window->IsQuickView() && shows(*window)) {
            BringForward(window);
            window->readAgainIfRefused();
            return window;
        }
    }
    return open();
}

// True while a single trend-like window is loaded: the one that is closing is the last.
bool LastTrendWindow();

// What the last trend-like window takes with it: the notes tool is disabled, the description
// and notes windows close, and so do both colour dialogs, which have no window left to colour.
// A window that plots beside a machine's other plots also hides the machine-plots command.
void CloseSharedWindows(MainWindowServices *mainWindow, bool machinePlot);

} // namespace TrendWindowLife
