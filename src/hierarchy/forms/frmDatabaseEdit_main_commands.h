// Installs on the main window the commands that open the database editor and run its members
// from the tree and picture popups.
#pragma once

class MainWindowServices;

void InstallDatabaseEditCommands(MainWindowServices &window);
