// Installs on the main window the commands that open the registered-databases and the
// change-active-database dialogs.
#pragma once

class frmMain;

void InstallRegistryCommands(frmMain &window);
