// The main window's command that opens the machine-exchange window.
#pragma once

class MainWindowServices;

namespace Templates {

// "frmMain.ShowMachineExchange": the machine-exchange window, modal over the main window.
void InstallMachineExchangeCommand(MainWindowServices &mainWindow);

} // namespace Templates
