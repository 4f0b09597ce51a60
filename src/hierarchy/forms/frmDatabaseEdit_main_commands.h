// Installs on the main window the commands that open the database editor and run its members
// from the tree, list and picture popups.
#pragma once

class DatabaseEditContributions;
class MainWindowServices;

// The editor opens with `contributions`, which outlive the window's handlers.
void InstallDatabaseEditCommands(MainWindowServices &window,
                                 const DatabaseEditContributions &contributions);
