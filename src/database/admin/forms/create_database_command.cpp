/*
 * Installs the main window's "frmMain.ShowCreateDatabase" command, whose handler opens a new
 * create-database wizard modally over the owner window.
 */
#include "database/admin/forms/create_database_command.h"

#include "database/admin/forms/frmCreateDatabase.h"
#include "shared/forms/main_window_services.h"

namespace DatabaseAdmin {

void InstallCreateDatabaseCommand(MainWindowServices &mainWindow)
{
    // The handler keeps a pointer to the services, so mainWindow must outlive the installed
    // handler; the command's text argument is ignored.
    MainWindowServices *services = &mainWindow;
    mainWindow.setCommandHandler(QStringLiteral("frmMain.ShowCreateDatabase"),
                                 [services](const QString &) {
                                     // Made afresh each time: every run starts from the defaults.
                                     frmCreateDatabase window(&services->ownerWindow());
                                     window.exec();
                                 });
}

} // namespace DatabaseAdmin
