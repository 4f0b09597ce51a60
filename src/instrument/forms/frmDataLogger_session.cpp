// The session members of the data-logger window: connecting, the handshake with the logging
// information, the two states without a connection and the instrument display.
#include "instrument/forms/frmDataLogger.h"

#include "instrument/forms/instrument_display.h"
#include "instrument/forms/instrument_window.h"
#include "instrument/data_logger_file.h"
#include "instrument/forms/frmRouteTransfer_texts.h"
#include "instrument/instrument_device.h"
#include "platform/views/forms/picture_box_widget.h"

#include <QLabel>
#include <QPushButton>

using RouteTransferWindow::transferDevice;
using RouteTransferWindow::transferText;

void frmDataLogger::USBConnection()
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
    InstrumentWindow::ShowHandshakeFailure();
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
