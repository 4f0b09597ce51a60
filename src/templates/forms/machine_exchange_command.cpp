/*
 * Registers the main window's machine-exchange command. Each run builds a new frmMoveDatabase over
 * the owner window and shows it modally, but only when the window reports it loaded.
 */
#include "templates/forms/machine_exchange_command.h"

#include "shared/forms/main_window_services.h"
#include "templates/forms/frmMoveDatabase.h"

namespace Templates {

void InstallMachineExchangeCommand(MainWindowServices &mainWindow)
{
    MainWindowServices *services = &mainWindow;
    mainWindow.setCommandHandler(QStringLiteral("frmMain.ShowMachineExchange"),
                                 [services](const QString &) {
                                     frmMoveDatabase window(&services->ownerWindow());
                                     if (window.isLoaded())
                                         window.exec();
                                 });
}

} // namespace Templates
