// Installs on the main window the commands that open the registered-databases and the
// change-active-database dialogs.
#pragma once

#include <functional>

class MainWindowServices;

// `databaseChanged` runs each time the dialog made another database the active one.
void InstallRegistryCommands(MainWindowServices &window, std::function<void()> databaseChanged);
