// The route-to-file window's part of the session: Transfer offered by the connection and the
// file choice together, the status pictures and the four display lines.
#include "instrument/forms/frmDRAVON_FileTransfer.h"

#include "instrument/forms/frmRouteTransfer_texts.h"
#include "instrument/instrument_device.h"

#include <QLabel>
#include <QPushButton>

namespace {

QString routeFileSerialLine()
{
    // Fixed English label followed by the serial as SerialNumberShown formats it.
    return QStringLiteral("Serial no.: ")
           + InstrumentSession::SerialNumberShown(RouteTransferWindow::transferDevice().InstrumentSerial());
}

QString routeFileNoRouteLine()
{
    using RouteTransferWindow::transferText;
    return transferText(326, "Route") + QStringLiteral(": ") + transferText(168, "(none)");
}

} // namespace

void frmDRAVON_FileTransfer::showConnected()
{
    // After connecting, Transfer depends only on the file choice. Without a file it stays off
    // until ChooseRouteFile sets one.
    cmdUnLoad->setEnabled(fileChosen);
}

void frmDRAVON_FileTransfer::transferControlsOff()
{
    cmdUnLoad->setEnabled(false);
}

void frmDRAVON_FileTransfer::sessionStatusShown(InstrumentWindow::SessionStatus status)
{
    using InstrumentWindow::SessionStatus;
    // Ready shows picture 1, AwaitingConnection picture 2, and any other status picture 3.
    setStatusPicture(status == SessionStatus::Ready                ? 1
                     : status == SessionStatus::AwaitingConnection ? 2
                                                                   : 3);
}

void frmDRAVON_FileTransfer::ShowDR_Serial()
{
    // Only the serial is known here, so the version stays blank and the route shows as none.
    lblSerialNo->setText(routeFileSerialLine());
    lblVersion->setText(QStringLiteral("Version: "));
    lblRouteName->setText(routeFileNoRouteLine());
    lblRecord->setText(QStringLiteral("Record:"));
}

void frmDRAVON_FileTransfer::ShowDR_Serial_Version(const QString &routeName)
{
    lblSerialNo->setText(routeFileSerialLine());
    lblVersion->setText(QStringLiteral("Version: ") + session.FirmwareVersion);
    // An empty route name keeps the no-route line and a bare record label.
    if (routeName.isEmpty()) {
        lblRouteName->setText(routeFileNoRouteLine());
        lblRecord->setText(QStringLiteral("Record:"));
        return;
    }
    lblRouteName->setText(RouteTransferWindow::transferText(326, "Route") + QStringLiteral(": ") + routeName);
    // 'g' with 15 significant digits prints whole counts without decimals. For example, 120
    // records with 37 measured reads "Record:120 / 37".
    lblRecord->setText(QStringLiteral("Record:") + QString::number(session.RouteRecordCount, 'g', 15)
                       + QStringLiteral(" / ") + QString::number(session.RouteMeasuredCount, 'g', 15));
}
