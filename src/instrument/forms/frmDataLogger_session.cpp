// The session members of the data-logger window: connecting, the handshake with the logging
// information, the two states without a connection and the instrument display.
#include "instrument/forms/frmDataLogger.h"

#include "instrument/forms/instrument_display.h"
#include "instrument/data_logger_file.h"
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

void frmDataLogger::USBConnection()
{
    setWaitCursor(true);
    Refresh_NoUSB();
    using InstrumentDevice::OpenResult;
    switch (transferDevice().open(this)) {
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
                               + transferText(10004, "Please install first DRAVON drivers.")
                               + RouteTransferWindow::CrLf + QStringLiteral("Route transfering aborted."),
                           MsgButtons::OK, MsgIcon::Critical);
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

void frmDataLogger::Connect2DRAVON()
{
    if (Proceed_GV()) {
        Proceed_GL();
        ShowDR_Serial_Version();
        setStatus(transferText(10007, "Ready to transfer"));
        const bool any = recordCount > 0;
        cmdUnLoad->setEnabled(any);
        lblEstimate->setText(any ? DataLogger::DownloadEstimate(recordCount) : QString());
        cmdTryAgain->setEnabled(false);
        cmdExit->setEnabled(true);
        return;
    }
    Refresh_NoDRAVON();
    prompter().message(transferText(10008, "Start DRAVON Instrument.") + RouteTransferWindow::CrLf
                           + transferText(10009, "Select 'COMMUNICATION'menu") + RouteTransferWindow::CrLf
                           + transferText(10010, "Press 'Try again' button  to continue..."),
                       MsgButtons::OK, MsgIcon::Critical);
}

bool frmDataLogger::Proceed_GV()
{
    if (!InstrumentSession::Proceed_GV(link(), session, transferDevice().InstrumentSerial()))
        return false;
    ShowDR_Serial_Version();
    return true;
}

bool frmDataLogger::Proceed_GL()
{
    const double count = DataLogger::Proceed_GL(link(), recordCount);
    recordCount = count < 0 ? 0 : count;
    ShowDR_Serial_Version();
    return count >= 0;
}

void frmDataLogger::Refresh_NoUSB()
{
    drawProgress(0);
    cmdOpen->setEnabled(true);
    cmdAbort->setEnabled(false);
    setFileControls(true);
    cmdTryAgain->setEnabled(false);
    cmdUnLoad->setEnabled(false);
    lblEstimate->clear();
    ShowDR_Serial_Version();
    setStatus(transferText(10005, "Awaiting connexion"));
    transferDevice().close(this);
}

void frmDataLogger::Refresh_NoDRAVON()
{
    drawProgress(0);
    cmdOpen->setEnabled(false);
    cmdAbort->setEnabled(false);
    setFileControls(true);
    cmdTryAgain->setEnabled(true);
    cmdUnLoad->setEnabled(false);
    lblEstimate->clear();
    setStatus(transferText(10006, "Instrument not respond"));
}

void frmDataLogger::ShowDR_Serial()
{
    drawDisplay({QStringLiteral("Serial no.: ")
                 + InstrumentSession::SerialNumberShown(transferDevice().InstrumentSerial())});
}

void frmDataLogger::ShowDR_Serial_Version()
{
    drawDisplay({QStringLiteral("Serial no.: ")
                     + InstrumentSession::SerialNumberShown(transferDevice().InstrumentSerial()),
                 QStringLiteral("Version: ") + session.FirmwareVersion,
                 transferText(12011, "Data logging"),
                 transferText(12012, "Rec") + QStringLiteral(": ") + QString::number(recordCount, 'g', 15)});
}

void frmDataLogger::drawDisplay(const QStringList &lines)
{
    display = lines;
    InstrumentDisplay::Draw(*picDR_LCD, display);
}
