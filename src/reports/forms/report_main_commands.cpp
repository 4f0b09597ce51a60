/*
 * Registers the main window's report commands. Each command opens its report window modally, owned
 * by the main window's owner window. The transfer report also gets the shared points reader.
 */
#include "reports/forms/report_main_commands.h"

#include "reports/forms/frmHistoryReport.h"
#include "reports/forms/frmJobReport.h"
#include "reports/forms/frmMachineReport.h"
#include "reports/forms/frmReportUnmeasured.h"
#include "reports/forms/frmTransferReport.h"
#include "shared/forms/main_window_services.h"

namespace Reports {

namespace {

// Each window is created on the stack when its command runs and is destroyed when exec returns, so
// every command opens a new window.
template <typename Window>
void installWindow(MainWindowServices &mainWindow, const char *action)
{
    // The handlers keep only a pointer, so mainWindow must outlive every command it runs.
    MainWindowServices *services = &mainWindow;
    mainWindow.setCommandHandler(QString::fromLatin1(action), [services](const QString &) {
        Window window(&services->ownerWindow());
        window.exec();
    });
}

} // namespace

void InstallReportCommands(MainWindowServices &mainWindow, modPrint::PointTransferReader &points)
{
    MainWindowServices *services = &mainWindow;
    mainWindow.setCommandHandler(QStringLiteral("frmMain.ShowTransferReport"),
                                 [services, &points](const QString &) {
                                     frmTransferReport window(points, &services->ownerWindow());
                                     window.exec();
                                 });
    installWindow<frmReportUnmeasured>(mainWindow, "frmMain.ShowUnmeasuredReport");
    installWindow<frmHistoryReport>(mainWindow, "frmMain.ShowHistoryReport");
    installWindow<frmMachineReport>(mainWindow, "frmMain.ShowMachineReport");
    installWindow<frmJobReport>(mainWindow, "frmMain.ShowJobReport");
}

} // namespace Reports
