// What the instrument windows (route transfer, data logger, route to file) share: opening the
// one window of a kind as an MDI child, centring it, key preview, the status bar, the wait
// cursor, the link to the device, connecting with the device's failure messages, the message
// of a failed handshake and the close that is refused while a transfer runs. The base class of
// the windows, with the session they run, is in instrument_session_window.h.
#pragma once

#include "instrument/forms/frmRouteTransfer_texts.h"
#include "instrument/instrument_device.h"
#include "instrument/instrument_session.h"
#include "instrument/link/frame_link.h"
#include "platform/windows/forms_registry.h"

#include <QCoreApplication>
#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <tuple>

class MainWindowServices;
class QCloseEvent;
class QMdiSubWindow;
class QObject;
class QStatusBar;

namespace InstrumentWindow {

// The status text after an opening of the device failed.
inline const QString UsbConnectionFailed = QStringLiteral("USB connetion fail");

// Brings a loaded window's frame to the front; false when it has none.
bool BringToFront(QWidget *window, MainWindowServices &mainWindow);
// Puts a new window into the main window's area as a fixed-size child that is deleted when it
// closes.
QMdiSubWindow *AddChild(QWidget *window, MainWindowServices &mainWindow);
// Centres the window's frame in the area, shows it and makes it the active child.
void ShowCentred(QWidget *window, MainWindowServices &mainWindow);

// The loaded window registered under `name`, or null.
template <class Window>
Window *Loaded(const QString &name)
{
    const QList<QObject *> windows = Forms::byName(name);
    return windows.isEmpty() ? nullptr : dynamic_cast<Window *>(windows.front());
}

// The one window of a kind: the `loaded` one is brought to the front; without one, `create`
// makes it, it goes into the main window's area and `load` loads (and so connects) it.
template <class Window, class Create, class Load>
Window *ShowOne(Window *loaded, MainWindowServices &mainWindow, Create &&create, Load &&load)
{
    if (loaded) {
        BringToFront(loaded, mainWindow);
        return loaded;
    }
    Window *window = create();
    AddChild(window, mainWindow);
    load(window);
    return window;
}

// The status bar at the foot of the window, `width` pixels wide: a picture and two text panels.
std::tuple<QStatusBar *, QLabel *, QLabel *, QLabel *> AddStatusBar(QWidget *window, int width);

// Shows or takes away the wait cursor over the window; `shown` remembers which, so that a
// second call of the same kind changes nothing.
void SetWaitCursor(QWidget *window, bool &shown, bool on);

// The link to the device the window holds, processing its events while it waits.
InstrumentLink Link(QWidget *window, std::function<void()> processEvents);

// Key preview: `filter` sees every event of the window and of each of its controls first.
void InstallKeyPreview(QWidget *window, QObject *filter);

// Opens the device for `window`. When the opening fails, `refreshNoUsb` puts the window back
// into its no-USB state before the message box tells why; when the converter's library is
// missing, `restoreCursor` takes the wait cursor away first and the program ends after the
// message.
[[nodiscard]] InstrumentDevice::OpenResult OpenDevice(QWidget *window,
                                                      const std::function<void()> &refreshNoUsb,
                                                      const std::function<void()> &restoreCursor);

// What connecting does in each window.
struct ConnectSteps {
    std::function<void(bool)> setWaitCursor;
    // Puts the window into its no-USB state.
    std::function<void()> refreshNoUsb;
    // Shows that the device could not be opened (after its message box).
    std::function<void()> openFailed;
    // Goes on with the opened device: the display, the buttons and the handshake.
    std::function<void()> opened;
};

// Connecting under the wait cursor: the window goes into its no-USB state, the device is opened
// and, when that worked, the window goes on with it. A missing converter library ends the
// program (see OpenDevice).
void USBConnection(QWidget *window, const ConnectSteps &steps);

// The message box of a handshake that got no answer.
void ShowHandshakeFailure();

// The close of a transfer window: refused while `transferBusy`; otherwise `unload` runs once
// and the window's frame closes with it.
void CloseUnlessBusy(QWidget *window, QCloseEvent *event, bool &unloaded, bool transferBusy,
                     const std::function<void()> &unload);

// Closes the window through its frame, as its close box does.
void CloseFrame(QWidget *window);

} // namespace InstrumentWindow
