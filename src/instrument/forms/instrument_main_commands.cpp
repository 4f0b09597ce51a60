/*
 * Registers four named commands on the main window, each of which opens one instrument window; the
 * handlers ignore their string argument. They capture `window` and `points` by reference, so both
 * must live as long as the handlers can be called.
 */
#include "instrument/forms/instrument_main_commands.h"

#include "instrument/forms/frmDRAVON_FileTransfer.h"
#include "instrument/forms/frmDataLogger.h"
#include "instrument/forms/frmFileTransfer.h"
#include "instrument/forms/frmRouteTransfer.h"
#include "shared/forms/main_window_services.h"

void InstallInstrumentCommands(MainWindowServices &window, modPrint::PointTransferReader &points)
{
    // The main window outlives its handlers.
    window.setCommandHandler(QStringLiteral("frmMain.ShowTransfer_DR"), [&window, &points](const QString &) {
        frmRouteTransfer::ShowTransfer_DR(window, points);
    });
    window.setCommandHandler(QStringLiteral("frmMain.ShowDataLogger"), [&window](const QString &) {
        frmDataLogger::ShowDataLogger(window);
    });
    window.setCommandHandler(QStringLiteral("frmMain.ShowRouteToFile"), [&window](const QString &) {
        frmDRAVON_FileTransfer::ShowRouteToFile(window);
    });
    window.setCommandHandler(QStringLiteral("frmMain.ShowFileTransfer"), [&window, &points](const QString &) {
        frmFileTransfer::ShowFileTransfer(window, points);
    });
}
