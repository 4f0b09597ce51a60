// The session members of the route-to-file window: connecting, the handshake with the route
// header, the two states without a connection and the four display lines.
#include "instrument/forms/frmDRAVON_FileTransfer.h"

#include "instrument/forms/frmRouteTransfer_texts.h"
#include "instrument/forms/instrument_window.h"
#include "instrument/instrument_device.h"

#include <QLabel>
#include <QPushButton>

namespace {

QString routeFileSerialLine()
{
    return QStringLiteral("Serial no.: ")
           + InstrumentSession::SerialNumberShown(RouteTransferWindow::transferDevice().InstrumentSerial());
}

QString routeFileNoRouteLine()
{
    using RouteTransferWindow::transferText;
    return transferText(326, "Route") + QStringLiteral(": ") + transferText(168, "(none)");
}

} // namespace

void frmDRAVON_FileTransfer::USBConnection()
{
    InstrumentWindow::USBConnection(
        this, {[this](bool on) { setWaitCursor(on); }, [this] { Refresh_NoUSB(); },
               [this] { setStatus(InstrumentWindow::UsbConnectionFailed, 3); },
               [this] {
                   deviceOpen = true;
                   ShowDR_Serial();
                   cmdOpen->setEnabled(false);
                   Connect2DRAVON();
               }});
}

void frmDRAVON_FileTransfer::Connect2DRAVON()
{
    if (Proceed_GV() && Proceed_GH()) {
        setStatus(RouteTransferWindow::transferText(10007, "Ready to transfer"), 1);
        cmdUnLoad->setEnabled(fileChosen);
        cmdTryAgain->setEnabled(false);
        return;
    }
    Refresh_NoDRAVON();
    InstrumentWindow::ShowHandshakeFailure();
}

bool frmDRAVON_FileTransfer::Proceed_GV()
{
    if (!InstrumentSession::Proceed_GV(link(), session, RouteTransferWindow::transferDevice().InstrumentSerial()))
        return false;
    ShowDR_Serial_Version(QString());
    return true;
}

bool frmDRAVON_FileTransfer::Proceed_GH()
{
    if (!InstrumentSession::Proceed_GH(link(), session))
        return false;
    ShowDR_Serial_Version(session.InstrumentRouteName);
    return true;
}

void frmDRAVON_FileTransfer::Refresh_NoUSB()
{
    drawProgress(0);
    cmdOpen->setEnabled(true);
    cmdAbort->setEnabled(false);
    cmdTryAgain->setEnabled(false);
    cmdUnLoad->setEnabled(false);
    ShowDR_Serial_Version(QString());
    setStatus(RouteTransferWindow::transferText(10005, "Awaiting connection"), 2);
    RouteTransferWindow::transferDevice().close(this);
    // The device is closed: a file chosen now waits for the next connection to be offered.
    deviceOpen = false;
}

void frmDRAVON_FileTransfer::Refresh_NoDRAVON()
{
    drawProgress(0);
    cmdOpen->setEnabled(false);
    cmdAbort->setEnabled(false);
    cmdTryAgain->setEnabled(true);
    cmdUnLoad->setEnabled(false);
    setStatus(RouteTransferWindow::transferText(10006, "Instrument not respond"), 3);
}

void frmDRAVON_FileTransfer::ShowDR_Serial()
{
    lblSerialNo->setText(routeFileSerialLine());
    lblVersion->setText(QStringLiteral("Version: "));
    lblRouteName->setText(routeFileNoRouteLine());
    lblRecord->setText(QStringLiteral("Record:"));
}

void frmDRAVON_FileTransfer::ShowDR_Serial_Version(const QString &routeName)
{
    lblSerialNo->setText(routeFileSerialLine());
    lblVersion->setText(QStringLiteral("Version: ") + session.FirmwareVersion);
    if (routeName.isEmpty()) {
        lblRouteName->setText(routeFileNoRouteLine());
        lblRecord->setText(QStringLiteral("Record:"));
        return;
    }
    lblRouteName->setText(RouteTransferWindow::transferText(326, "Route") + QStringLiteral(": ") + routeName);
    lblRecord->setText(QStringLiteral("Record:") + QString::number(session.RouteRecordCount, 'g', 15)
                       + QStringLiteral(" / ") + QString::number(session.RouteMeasuredCount, 'g', 15));
}
