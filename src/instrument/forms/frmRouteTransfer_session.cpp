// The route-transfer window's part of the session: its instrument display and the transfer
// controls that follow the connection.
#include "instrument/forms/frmRouteTransfer.h"

#include "instrument/forms/instrument_display.h"
#include "instrument/forms/frmRouteTransfer_texts.h"
#include "instrument/instrument_device.h"
#include "platform/views/forms/picture_box_widget.h"

#include <QLabel>
#include <QPushButton>

using RouteTransferWindow::transferDevice;

void frmRouteTransfer::showConnected()
{
    // Once the handshake succeeds, the balancing label appears and the transfer controls are
    // enabled.
    cmdShowBalancing->show();
    enableTransferControls(true);
}

void frmRouteTransfer::ShowDR_Serial()
{
    // Builds the same lines as the full display, with no route name, and keeps only the first
    // line.
    drawDisplay(InstrumentSession::DisplayLines(transferDevice().InstrumentSerial(), session, QString())
                    .mid(0, 1));
}

void frmRouteTransfer::ShowDR_Serial_Version(const QString &routeName)
{
    drawDisplay(InstrumentSession::DisplayLines(transferDevice().InstrumentSerial(), session, routeName));
}

void frmRouteTransfer::drawDisplay(const QStringList &lines)
{
    // The lines are stored before drawing, so `display` always holds what the picture box last
    // showed.
    display = lines;
    InstrumentDisplay::Draw(*picDR_LCD, display);
}
