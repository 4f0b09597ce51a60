// What the route load and unload ask of the window they run in: its session states, display,
// progress bar, status and buttons, report dialog, and the events it processes while the
// transfer waits. The window implements it; tests record it.
#pragma once

#include <QString>

class RouteTransferView {
public:
    virtual ~RouteTransferView() = default;

    virtual void processEvents() = 0;
    // The no-USB state (device closed) and the no-instrument state.
    virtual void Refresh_NoUSB() = 0;
    virtual void Refresh_NoDRAVON() = 0;
    // Redraws the instrument display with the route name.
    virtual void ShowDR_Serial_Version(const QString &routeName) = 0;
    virtual void drawProgress(float fraction, const QString &text, bool fromRight) = 0;
    // Busy: "Busy to transfer...", "Abort with ESC key", the transfer buttons and Terminate
    // disabled, Abort enabled.
    virtual void showBusyState() = 0;
    // Ready: the transfer buttons and Terminate enabled, Abort disabled, "Ready to transfer".
    virtual void showReadyState() = 0;
    // After a transfer that failed into the no-USB or no-instrument state: Terminate enabled
    // again and the abort hint gone, the rest as that state set it.
    virtual void showFailedState() = 0;
    virtual void setWaitCursor(bool on) = 0;
    // The route transfer report: a plain report with only "Ok", and a question answered with
    // "Ok" (true) or "Cancel".
    virtual void showReport(const QString &text) = 0;
    virtual bool askReport(const QString &text, const QString &question) = 0;
    // Shows the shared alarm-status record's state on the main window.
    virtual void refreshAlarmStatus() = 0;
};
