/*
 * Holds the helpers the instrument windows share: placing them in the main window's MDI area,
 * their status bar, the wait cursor, the device link, key preview, opening the device with one
 * message per failure, the connect sequence and the close. A window's frame is its QMdiSubWindow
 * parent; helpers that need one either return early or fall back to the window itself when it has
 * none. Connecting goes through USBConnection, which calls OpenDevice and then one of the steps
 * the window passed in.
 */
#include "instrument/forms/instrument_window.h"

#include "instrument/forms/frmRouteTransfer_texts.h"
#include "platform/windows/forms/child_frame.h"
#include "platform/windows/prompter.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QWidget>
#include <algorithm>

namespace InstrumentWindow {

bool BringToFront(QWidget *window, MainWindowServices &mainWindow)
{
    // A window that is not inside an MDI frame gets false, with nothing shown or raised.
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    if (!sub)
        return false;
    sub->show();
    sub->raise();
    mainWindow.childArea().setActiveSubWindow(sub);
    return true;
}

QMdiSubWindow *AddChild(QWidget *window, MainWindowServices &mainWindow)
{
    QMdiSubWindow *sub = mainWindow.childArea().addSubWindow(
        window, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                    | Qt::MSWindowsFixedSizeDialogHint);
    // Closing the frame deletes both the frame and the window inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

void ShowCentred(QWidget *window, MainWindowServices &mainWindow)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    if (!sub)
        return;
    const QSize room = mainWindow.childArea().viewport()->size();
    // Centred in the viewport and clamped at 0, so a frame larger than the area keeps its top-left
    // corner visible. For example, room 800 wide and a frame 300 wide give x = 250.
    sub->move(std::max(0, (room.width() - sub->width()) / 2),
              std::max(0, (room.height() - sub->height()) / 2));
    sub->show();
    mainWindow.childArea().setActiveSubWindow(sub);
}

std::tuple<QStatusBar *, QLabel *, QLabel *, QLabel *> AddStatusBar(QWidget *window, int width)
{
    auto *bar = new QStatusBar(window);
    bar->setSizeGripEnabled(false);
    auto *picture = new QLabel(bar);
    auto *panel1 = new QLabel(bar);
    auto *panel2 = new QLabel(bar);
    bar->addWidget(picture);
    // Both text panels stretch equally into the remaining width, and the picture keeps its own
    // size hint.
    bar->addWidget(panel1, 1);
    bar->addWidget(panel2, 1);
    const int barHeight = bar->sizeHint().height();
    // The bar is placed by geometry rather than by a layout, so the window's height must already
    // be final when this is called.
    bar->setGeometry(0, window->height() - barHeight, width, barHeight);
    return {bar, picture, panel1, panel2};
}

void SetWaitCursor(QWidget *window, bool &shown, bool on)
{
    // `shown` makes a repeated call a no-op; turning the cursor off unsets it, so the window gets
    // back the cursor it inherits.
    if (on == shown)
        return;
    shown = on;
    if (on)
        window->setCursor(Qt::WaitCursor);
    else
        window->unsetCursor();
}

InstrumentLink Link(QWidget *window, std::function<void()> processEvents)
{
    InstrumentDevice::Owner &device = RouteTransferWindow::transferDevice();
    return InstrumentLink{device.linkDevice(window), device.clock(), std::move(processEvents)};
}

void InstallKeyPreview(QWidget *window, QObject *filter)
{
    // Only children that exist at this call get the filter; controls created later are not
    // previewed.
    for (QWidget *child : window->findChildren<QWidget *>())
        child->installEventFilter(filter);
    window->installEventFilter(filter);
}

InstrumentDevice::OpenResult OpenDevice(QWidget *window, const std::function<void()> &refreshNoUsb,
                                        const std::function<void()> &restoreCursor)
{
    using InstrumentDevice::OpenResult;
    using RouteTransferWindow::CrLf;
    using RouteTransferWindow::transferText;
    // Each failing result puts the window into its no-USB state first, then shows its own message.
    const OpenResult result = RouteTransferWindow::transferDevice().open(window);
    switch (result) {
    case OpenResult::Open:
        break;
    case OpenResult::Failed:
        refreshNoUsb();
        prompter().message(QStringLiteral("USB CONECTION ERROR!\r\nConnect USB cable from DRAVON to "
                                          "PC.\r\nPress 'Connect' button  to continue..."),
                           MsgButtons::OK, MsgIcon::Critical);
        break;
    case OpenResult::SeveralAttached:
        refreshNoUsb();
        prompter().message(QStringLiteral("***WARNING! More than one DRAVON Instrument connected.\r\n"
                                          "Disconnect the unneccessary Instruments\r\n"
                                          "After that press 'Connect' button to continue..."),
                           MsgButtons::OK, MsgIcon::Critical);
        break;
    case OpenResult::LibraryMissing:
        refreshNoUsb();
        // The cursor is taken away here because the program ends after this message.
        restoreCursor();
        prompter().message(transferText(10003, "Missing file DRAVON.DLL!") + CrLf
                               + transferText(10004, "Please install first DRAVON drivers.") + CrLf
                               + QStringLiteral("Route transfering aborted."),
                           MsgButtons::OK, MsgIcon::Critical);
        // The program ends through its usual shutdown, so the database is closed properly.
        if (const auto &end = globals().Hooks.EndProgram)
            end(1);
        else
            QCoreApplication::exit(1);
        break;
    }
    return result;
}

void USBConnection(QWidget *window, const ConnectSteps &steps)
{
    steps.setWaitCursor(true);
    steps.refreshNoUsb();
    using InstrumentDevice::OpenResult;
    switch (OpenDevice(window, steps.refreshNoUsb, [&] { steps.setWaitCursor(false); })) {
    case OpenResult::Failed:
    case OpenResult::SeveralAttached:
        steps.openFailed();
        break;
    case OpenResult::LibraryMissing:
        // Returns without the final cursor reset, which OpenDevice already did through
        // restoreCursor.
        return;
    case OpenResult::Open:
        steps.opened();
        break;
    }
    steps.setWaitCursor(false);
}

void ShowHandshakeFailure()
{
    using RouteTransferWindow::CrLf;
    using RouteTransferWindow::transferText;
    prompter().message(transferText(10008, "Start DRAVON Instrument.") + CrLf
                           + transferText(10009, "Select 'COMMUNICATION'menu") + CrLf
                           + transferText(10010, "Press 'Try again' button  to continue..."),
                       MsgButtons::OK, MsgIcon::Critical);
}

void CloseUnlessBusy(QWidget *window, QCloseEvent *event, bool &unloaded, bool transferBusy,
                     const std::function<void()> &unload)
{
    // The decision runs inside ChildFrame::closeOnce with the `unloaded` flag. Returning false
    // refuses the close while a transfer is busy; otherwise `unload` runs and the close goes
    // ahead.
    ChildFrame::closeOnce(window, event, unloaded, [&] {
        if (transferBusy)
            return false;
        unload();
        return true;
    });
}

void CloseFrame(QWidget *window)
{
    // Closing through the frame lets WA_DeleteOnClose delete it; a window without a frame is
    // closed directly.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

} // namespace InstrumentWindow
