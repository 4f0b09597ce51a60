// The main window's command that opens the maintenance window.
#pragma once

class MainWindowServices;

namespace DatabaseAdmin {

// "frmMain.ShowMaintenance": the maintenance window, modal over the main window, which gets the
// focus back when it closes.
void InstallMaintenanceCommand(MainWindowServices &mainWindow);

} // namespace DatabaseAdmin
