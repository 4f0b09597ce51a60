/*
 * Registers the "frmMain.ShowMaintenance" command, which opens a fresh maintenance window modally
 * each time it runs.
 */
#include "database/admin/forms/maintenance_command.h"

#include "database/admin/forms/frmMaintenance.h"
#include "shared/forms/main_window_services.h"

#include <QPointer>

namespace DatabaseAdmin {

void InstallMaintenanceCommand(MainWindowServices &mainWindow)
{
    // The handler keeps a pointer to the services, which must outlive it.
    MainWindowServices *services = &mainWindow;
    mainWindow.setCommandHandler(QStringLiteral("frmMain.ShowMaintenance"),
                                 [services](const QString &) {
                                     // The window lives on the stack and is destroyed,
                                     // unregistering itself, when the handler returns.
                                     frmMaintenance window(*services);
                                     window.exec();
                                     services->ownerWindow().activateWindow();
                                 });
}

} // namespace DatabaseAdmin
