// Installs on the main window the commands of the instrument windows.
#pragma once

class MainWindowServices;
namespace modPrint {
class PointTransferReader;
}

void InstallInstrumentCommands(MainWindowServices &window, modPrint::PointTransferReader &points);
