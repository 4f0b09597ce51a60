// The session members of the route-transfer window: connecting, the handshake, the two
// states without a connection and the instrument display.
#include "instrument/forms/frmRouteTransfer.h"

#include "instrument/forms/instrument_display.h"
#include "instrument/forms/frmRouteTransfer_texts.h"
#include "instrument/forms/instrument_window.h"
#include "instrument/instrument_device.h"
#include "platform/views/forms/picture_box_widget.h"

#include <QLabel>
#include <QPushButton>

using RouteTransferWindow::transferDevice;
using RouteTransferWindow::transferText;

void frmRouteTransfer::USBConnection()
{
    InstrumentWindow::USBConnection(
        this, {[this](bool on) { setWaitCursor(on); }, [this] { Refresh_NoUSB(); },
               [this] { setStatus(InstrumentWindow::UsbConnectionFailed); },
               [this] {
                   ShowDR_Serial();
                   cmdOpen->setEnabled(false);
                   Connect2DRAVON();
               }});
}

void frmRouteTransfer::Connect2DRAVON()
{
    if (Proceed_GV() && Proceed_GH()) {
        setStatus(transferText(10007, "Ready to transfer"));
        cmdShowBalancing->show();
        enableTransferControls(true);
        cmdTryAgain->setEnabled(false);
        return;
    }
    Refresh_NoDRAVON();
    InstrumentWindow::ShowHandshakeFailure();
}

bool frmRouteTransfer::Proceed_GV()
{
    if (!InstrumentSession::Proceed_GV(link(), session, transferDevice().InstrumentSerial()))
        return false;
    ShowDR_Serial_Version(QString());
    return true;
}

bool frmRouteTransfer::Proceed_GH()
{
    if (!InstrumentSession::Proceed_GH(link(), session))
        return false;
    ShowDR_Serial_Version(session.InstrumentRouteName);
    return true;
}

void frmRouteTransfer::Refresh_NoUSB()
{
    resetProgress();
    cmdOpen->setEnabled(true);
    cmdAbort->setEnabled(false);
    cmdTryAgain->setEnabled(false);
    enableTransferControls(false);
    ShowDR_Serial_Version(QString());
    setStatus(transferText(10005, "Awaiting connection"));
    transferDevice().close(this);
}

void frmRouteTransfer::Refresh_NoDRAVON()
{
    resetProgress();
    cmdOpen->setEnabled(false);
    cmdAbort->setEnabled(false);
    cmdTryAgain->setEnabled(true);
    enableTransferControls(false);
    setStatus(transferText(10006, "Instrument not respond"));
}

void frmRouteTransfer::ShowDR_Serial()
{
    drawDisplay(InstrumentSession::DisplayLines(transferDevice().InstrumentSerial(), session, QString())
                    .mid(0, 1));
}

void frmRouteTransfer::ShowDR_Serial_Version(const QString &routeName)
{
    drawDisplay(InstrumentSession::DisplayLines(transferDevice().InstrumentSerial(), session, routeName));
}

void frmRouteTransfer::drawDisplay(const QStringList &lines)
{
    display = lines;
    InstrumentDisplay::Draw(*picDR_LCD, display);
}
