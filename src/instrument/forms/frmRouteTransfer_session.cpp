// The session members of the route-transfer window: connecting, the handshake, the two
// states without a connection and the instrument display.
#include "instrument/forms/frmRouteTransfer.h"

#include "instrument/forms/instrument_display.h"
#include "instrument/forms/frmRouteTransfer_texts.h"
#include "instrument/instrument_device.h"
#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/prompter.h"
#include "shared/globals.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

using RouteTransferWindow::transferDevice;
using RouteTransferWindow::transferText;

void frmRouteTransfer::USBConnection()
{
    setWaitCursor(true);
    Refresh_NoUSB();
    using InstrumentDevice::OpenResult;
    const OpenResult result = transferDevice().open(this);
    switch (result) {
    case OpenResult::Failed:
        Refresh_NoUSB();
        prompter().message(QStringLiteral("USB CONECTION ERROR!\r\nConnect USB cable from DRAVON to "
                                          "PC.\r\nPress 'Connect' button  to continue..."),
                           MsgButtons::OK, MsgIcon::Critical);
        setStatus(QStringLiteral("USB connetion fail"));
        break;
    case OpenResult::SeveralAttached:
        Refresh_NoUSB();
        prompter().message(QStringLiteral("***WARNING! More than one DRAVON Instrument connected.\r\n"
                                          "Disconnect the unneccessary Instruments\r\n"
                                          "After that press 'Connect' button to continue..."),
                           MsgButtons::OK, MsgIcon::Critical);
        setStatus(QStringLiteral("USB connetion fail"));
        break;
    case OpenResult::LibraryMissing:
        Refresh_NoUSB();
        setWaitCursor(false);
        prompter().message(transferText(10003, "Missing file DRAVON.DLL!") + RouteTransferWindow::CrLf
                               + transferText(10004, "Please install first DRAVON drivers.") + RouteTransferWindow::CrLf
                               + QStringLiteral("Route transfering aborted."),
                           MsgButtons::OK, MsgIcon::Critical);
        // The program ends through its usual shutdown, so the database is closed properly.
        if (const auto &end = globals().Hooks.EndProgram)
            end(1);
        else
            QCoreApplication::exit(1);
        return;
    case OpenResult::Open:
        ShowDR_Serial();
        cmdOpen->setEnabled(false);
        Connect2DRAVON();
        break;
    }
    setWaitCursor(false);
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
    prompter().message(transferText(10008, "Start DRAVON Instrument.") + RouteTransferWindow::CrLf
                           + transferText(10009, "Select 'COMMUNICATION'menu") + RouteTransferWindow::CrLf
                           + transferText(10010, "Press 'Try again' button  to continue..."),
                       MsgButtons::OK, MsgIcon::Critical);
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
