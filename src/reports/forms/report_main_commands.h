// The main window's Report commands that open the report windows.
#pragma once

class MainWindowServices;
namespace modPrint {
class PointTransferReader;
}

namespace Reports {

// Installs the actions of the report tools on the main window's command bar.
void InstallReportCommands(MainWindowServices &mainWindow, modPrint::PointTransferReader &points);

} // namespace Reports
