// The main window's command that opens the create-database wizard.
#pragma once

class MainWindowServices;

namespace DatabaseAdmin {

// "frmMain.ShowCreateDatabase": the create-database wizard, modal over the main window.
void InstallCreateDatabaseCommand(MainWindowServices &mainWindow);

} // namespace DatabaseAdmin
