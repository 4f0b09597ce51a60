// Installs on the main window the commands of the route windows: the route editor, the filter
// editor and the active-filter dialog, and the route-settings panel of the database editor.
#pragma once

class MainWindowServices;

void InstallRouteCommands(MainWindowServices &window);
