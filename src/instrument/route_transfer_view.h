// What the route load and unload ask of the route-transfer window beyond what every transfer
// asks (TransferWindow): its progress bar with a text, the report that asks a question, and
// the shared alarm-status record shown on the main window. The window implements it; tests
// record it.
#pragma once

#include "instrument/transfer_window.h"

class RouteTransferView : public TransferWindow {
public:
    virtual void drawProgress(float fraction, const QString &text, bool fromRight) = 0;
    // The route transfer report as a question answered with "Ok" (true) or "Cancel".
    virtual bool askReport(const QString &text, const QString &question) = 0;
    // Shows the shared alarm-status record's state on the main window.
    virtual void refreshAlarmStatus() = 0;
};
