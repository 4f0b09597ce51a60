#include "shared/forms/busy_window_consent.h"

#include "shared/forms/child_forms.h"

#include <QWidget>

HeldAnswer BusyWindowConsent::askToClose()
{
    if (!closeRefusedWhileBusy())
        return HeldAnswer::Go;
    // What the window shows while it runs (its status, its disabled buttons) says why.
    modGeneral::BringUpWindow(dynamic_cast<QWidget *>(this));
    return HeldAnswer::Keep;
}
