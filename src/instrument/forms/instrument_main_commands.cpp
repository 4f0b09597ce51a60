#include "instrument/forms/instrument_main_commands.h"

#include "instrument/forms/frmRouteTransfer.h"
#include "shared/forms/main_window_services.h"

void InstallInstrumentCommands(MainWindowServices &window)
{
    // The main window outlives its handlers.
    window.setCommandHandler(QStringLiteral("frmMain.ShowTransfer_DR"), [&window](const QString &) {
        frmRouteTransfer::ShowTransfer_DR(window);
    });
}
