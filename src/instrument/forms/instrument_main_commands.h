// Installs on the main window the commands of the instrument windows.
#pragma once

class MainWindowServices;

void InstallInstrumentCommands(MainWindowServices &window);
