// What every route transfer asks of the instrument window it runs in: the events it processes
// while the transfer waits, the session's states without a connection, the instrument display,
// the busy, ready and failed states of its buttons and status, the wait cursor and the route
// transfer report. Each transfer's own view adds its progress bar and what else it needs.
#pragma once

#include <QString>

class TransferWindow {
public:
    virtual ~TransferWindow() = default;

    virtual void processEvents() = 0;
    // The no-USB state (device closed) and the no-instrument state.
    virtual void Refresh_NoUSB() = 0;
    virtual void Refresh_NoDRAVON() = 0;
    // Redraws the instrument display with the route name.
    virtual void ShowDR_Serial_Version(const QString &routeName) = 0;
    // Busy: "Busy to transfer...", "Abort with ESC key", the transfer buttons and the window's
    // exit disabled, Abort enabled.
    virtual void showBusyState() = 0;
    // Ready: the transfer buttons and the exit enabled, Abort disabled, "Ready to transfer".
    virtual void showReadyState() = 0;
    // After a transfer that failed into the no-USB or no-instrument state: the exit enabled
    // again and the abort hint gone, the rest as that state set it.
    virtual void showFailedState() = 0;
    virtual void setWaitCursor(bool on) = 0;
    // The route transfer report, with only "Ok".
    virtual void showReport(const QString &text) = 0;
};
