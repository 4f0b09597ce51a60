// Installs on the main window the commands that open the registered-databases and the
// change-active-database dialogs.
#pragma once

class MainWindowServices;

void InstallRegistryCommands(MainWindowServices &window);
