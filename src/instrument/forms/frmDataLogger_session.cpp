// The data-logger window's part of the session: the logging information as the second request
// of the handshake, the unload button and its estimate, and the instrument display.
#include "instrument/forms/frmDataLogger.h"

#include "instrument/forms/instrument_display.h"
#include "instrument/data_logger_file.h"
#include "instrument/forms/frmRouteTransfer_texts.h"
#include "instrument/instrument_device.h"
#include "platform/views/forms/picture_box_widget.h"

#include <QLabel>
#include <QPushButton>
#include <tuple>

using RouteTransferWindow::transferDevice;
using RouteTransferWindow::transferText;

// The logging information follows the version; without it the window is ready all the same,
// with nothing to unload.
bool frmDataLogger::secondHandshake()
{
    std::ignore = Proceed_GL();
    return true;
}

void frmDataLogger::showConnected()
{
    ShowDR_Serial_Version();
    const bool any = recordCount > 0;
    cmdUnLoad->setEnabled(any);
    lblEstimate->setText(any ? DataLogger::DownloadEstimate(recordCount) : QString());
    cmdExit->setEnabled(true);
}

void frmDataLogger::transferControlsOff()
{
    setFileControls(true);
    cmdUnLoad->setEnabled(false);
    lblEstimate->clear();
}

bool frmDataLogger::Proceed_GL()
{
    const double count = DataLogger::Proceed_GL(link(), recordCount);
    recordCount = count < 0 ? 0 : count;
    ShowDR_Serial_Version();
    return count >= 0;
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
