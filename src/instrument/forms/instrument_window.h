// What the data-logger and route-to-file windows share: opening the one window of a kind as an
// MDI child, centring it, key preview, opening the device with its failure messages, the
// message of a failed handshake, and the close that is refused while a transfer runs.
#pragma once

#include "instrument/instrument_device.h"

#include <QString>
#include <functional>

class MainWindowServices;
class QCloseEvent;
class QMdiSubWindow;
class QObject;
class QWidget;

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

// Key preview: `filter` sees every event of the window and of each of its controls first.
void InstallKeyPreview(QWidget *window, QObject *filter);

// Opens the device for `window`. When the opening fails, `refreshNoUsb` puts the window back
// into its no-USB state before the message box tells why; when the converter's library is
// missing, `restoreCursor` takes the wait cursor away first and the program ends after the
// message.
InstrumentDevice::OpenResult OpenDevice(QWidget *window, const std::function<void()> &refreshNoUsb,
                                        const std::function<void()> &restoreCursor);

// The message box of a handshake that got no answer.
void ShowHandshakeFailure();

// The close of a transfer window: refused while `transferBusy`; otherwise `unload` runs once
// and the window's frame closes with it.
void CloseUnlessBusy(QWidget *window, QCloseEvent *event, bool &unloaded, bool transferBusy,
                     const std::function<void()> &unload);

// Closes the window through its frame, as its close box does.
void CloseFrame(QWidget *window);

} // namespace InstrumentWindow
