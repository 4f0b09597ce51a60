// The base of the instrument windows (route transfer, data logger, route to file), which is also
// the `View` their transfers run in: the session every such window runs with the device
// (connecting, the handshake, the states without a connection), the buttons every one has
// (Connect, Try again, Abort and its exit), the status bar's panels, the wait cursor, the link,
// Esc as the stop request (the window previews every key of its controls), and the device given
// up when the window goes. Each window fills in its part of the session: the second request of
// its handshake, its display, progress bar and transfer controls.
#pragma once

#include "instrument/forms/instrument_window.h"
#include "shared/forms/busy_window_consent.h"

#include <QPushButton>

namespace InstrumentWindow {

// What the first status panel tells of the session.
enum class SessionStatus { AwaitingConnection, OpeningFailed, NotResponding, Ready };

// Refresh_NoUSB, Refresh_NoDRAVON and ShowDR_Serial_Version override the View's members where it
// declares them and are members of their own where it does not: `override` cannot be written for
// both, and clang would otherwise take its absence for an oversight.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winconsistent-missing-override"
#endif
template <class View>
class Base : public QWidget, public View, public BusyWindowConsent {
public:
    const InstrumentSessionState &state() const { return session; }
    QString statusText() const { return StatusPanel1->text(); }
    QString hintText() const { return StatusPanel2->text(); }
    // The last opening of the device succeeded, and it was not closed since.
    bool DeviceOpen() const { return deviceOpen; }

    // The session's members. Where the window's View declares Refresh_NoUSB and
    // Refresh_NoDRAVON (a transfer fails into these states), these are their overriders.
    void USBConnection()
    {
        InstrumentWindow::USBConnection(
            this, {[this](bool on) { showWaitCursor(on); }, [this] { Refresh_NoUSB(); },
                   [this] { setSessionStatus(SessionStatus::OpeningFailed); },
                   [this] {
                       deviceOpen = true;
                       ShowDR_Serial();
                       cmdOpen->setEnabled(false);
                       Connect2DRAVON();
                   }});
    }
    void Connect2DRAVON()
    {
        if (Proceed_GV() && secondHandshake()) {
            setSessionStatus(SessionStatus::Ready);
            cmdTryAgain->setEnabled(false);
            showConnected();
            return;
        }
        Refresh_NoDRAVON();
        ShowHandshakeFailure();
    }
    [[nodiscard]] bool Proceed_GV()
    {
        if (!InstrumentSession::Proceed_GV(link(), session,
                                           RouteTransferWindow::transferDevice().InstrumentSerial()))
            return false;
        ShowDR_Serial_Version(QString());
        return true;
    }
    void Refresh_NoUSB()
    {
        leaveConnection(true);
        ShowDR_Serial_Version(QString());
        setSessionStatus(SessionStatus::AwaitingConnection);
        RouteTransferWindow::transferDevice().close(this);
        deviceOpen = false;
    }
    void Refresh_NoDRAVON()
    {
        leaveConnection(false);
        setSessionStatus(SessionStatus::NotResponding);
    }
    // The serial number alone on the display, and the display with the version and the route.
    virtual void ShowDR_Serial() = 0;
    virtual void ShowDR_Serial_Version(const QString &routeName) = 0;

    void cmdOpen_Click() { USBConnection(); }
    void cmdTryAgain_Click() { Connect2DRAVON(); }
    void cmdAbort_Click() { session.AbortRequested = true; }
    void cmdExit_Click() { CloseFrame(this); }

    QPushButton *cmdOpen = nullptr, *cmdTryAgain = nullptr, *cmdAbort = nullptr, *cmdExit = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPicture1 = nullptr, *StatusPanel1 = nullptr, *StatusPanel2 = nullptr;

    void processEvents() override { QCoreApplication::processEvents(); }

protected:
    Base(MainWindowServices &mainWindow, const QString &name) : services(mainWindow)
    {
        setObjectName(name);
    }
    ~Base() override
    {
        // A window deleted without a close still gives the device up.
        if (!unloaded)
            Form_Unload();
    }

    // The one window registered under `name`: brought to the front when it is loaded, else made
    // with `args`, put into the main window's area and loaded, which connects it.
    template <class Window, class... Args>
    static Window *showNamed(const QString &name, MainWindowServices &mainWindow, Args &...args)
    {
        return ShowOne(
            Loaded<Window>(name), mainWindow, [&] { return new Window(mainWindow, args...); },
            [](Window *window) { static_cast<Base *>(window)->Form_Load(); });
    }
    virtual void Form_Load() = 0;
    // The end of every window's loading: shown centred in the main window's area with an empty
    // progress bar, and connected.
    void showAndConnect()
    {
        resetProgress();
        ShowCentred(this, services);
        show();
        processEvents();
        resetProgress();
        session.AbortRequested = false;
        USBConnection();
    }

    // However the close comes (the exit button, the frame, the closing of every child window),
    // it is refused while a transfer runs; otherwise the window ends its session once, does
    // what it does as it closes, gives up the device, and its frame goes with it.
    void closeEvent(QCloseEvent *event) override
    {
        CloseUnlessBusy(this, event, unloaded, session.TransferBusy, [this] {
            session.AbortRequested = true;
            closing();
            showWaitCursor(false);
            Form_Unload();
        });
    }
    virtual void closing() {}
    // A close of several windows at once asks the window first, and a transfer keeps it.
    bool closeRefusedWhileBusy() const override { return session.TransferBusy; }

    // The route header, the second request of the handshake where the window shows the route.
    [[nodiscard]] bool Proceed_GH()
    {
        if (!InstrumentSession::Proceed_GH(link(), session))
            return false;
        ShowDR_Serial_Version(session.InstrumentRouteName);
        return true;
    }

    // What each window fills in: the second request of its handshake (the route header unless
    // the window has its own), its transfer controls once connected and without a connection,
    // its progress bar emptied, and what its status shows beside the text.
    virtual bool secondHandshake() { return Proceed_GH(); }
    virtual void showConnected() = 0;
    virtual void transferControlsOff() = 0;
    virtual void resetProgress() = 0;
    virtual void sessionStatusShown(SessionStatus) {}

    // The status text of the session; `awaitingConnection` is the window's English text of
    // message 10005.
    void setSessionStatus(SessionStatus status)
    {
        using RouteTransferWindow::transferText;
        switch (status) {
        case SessionStatus::AwaitingConnection:
            StatusPanel1->setText(transferText(10005, awaitingConnection));
            break;
        case SessionStatus::OpeningFailed:
            StatusPanel1->setText(UsbConnectionFailed);
            break;
        case SessionStatus::NotResponding:
            StatusPanel1->setText(transferText(10006, "Instrument not respond"));
            break;
        case SessionStatus::Ready:
            StatusPanel1->setText(transferText(10007, "Ready to transfer"));
            break;
        }
        sessionStatusShown(status);
    }

    // Registers the built window under its name, where loaded() finds it.
    void registerWindow() { Forms::add(this, objectName()); }
    // Ends the building of the controls: the status bar `statusWidth` pixels wide, the session's
    // buttons wired, and key preview over every control made.
    void finishControls(int statusWidth)
    {
        std::tie(StatusBar1, StatusPicture1, StatusPanel1, StatusPanel2) = AddStatusBar(this, statusWidth);
        QObject::connect(cmdOpen, &QPushButton::clicked, this, [this] { cmdOpen_Click(); });
        QObject::connect(cmdTryAgain, &QPushButton::clicked, this, [this] { cmdTryAgain_Click(); });
        QObject::connect(cmdAbort, &QPushButton::clicked, this, [this] { cmdAbort_Click(); });
        QObject::connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
        InstallKeyPreview(this, this);
    }
    void showWaitCursor(bool on) { SetWaitCursor(this, waitCursor, on); }
    InstrumentLink link()
    {
        return Link(this, [this] { processEvents(); });
    }
    void Form_KeyPress(int key) { session.AbortRequested = key == 27; }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (const std::optional<int> key = RouteTransferWindow::pressedKeyCode(*event))
            Form_KeyPress(*key);
        return QWidget::eventFilter(watched, event);
    }
    void Form_Unload() { RouteTransferWindow::transferDevice().close(this); }

    MainWindowServices &services;
    InstrumentSessionState session;
    const char *awaitingConnection = "Awaiting connection";
    bool unloaded = false;
    bool waitCursor = false;
    bool deviceOpen = false;

private:
    // The states without a connection: the device closed (`noUsb`), or open without an answer.
    void leaveConnection(bool noUsb)
    {
        resetProgress();
        cmdOpen->setEnabled(noUsb);
        cmdAbort->setEnabled(false);
        cmdTryAgain->setEnabled(!noUsb);
        transferControlsOff();
    }
};

#ifdef __clang__
#pragma clang diagnostic pop
#endif

} // namespace InstrumentWindow
