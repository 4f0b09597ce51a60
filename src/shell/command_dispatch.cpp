/*
 * Holds the command table and answers two lookups on it: FindCommandRoute by tool name, ignoring
 * case, and IsCommandAction by action name, compared exactly. Both scan the table linearly in its
 * order, so if a tool name appeared twice the first entry would win. The stored column is
 * non-empty only for some entries, and each such entry names Transfer, View or Report. The three
 * toolbar buttons butTBTransfer, butTBView and butTBReport all route to the same ClickButtonLast
 * action.
 */
#include "shell/command_dispatch.h"

#include <algorithm>

namespace modGeneral {

const std::vector<CommandRoute> &CommandRoutes()
{
    // A function-local static is built once on the first call and lives until the program exits.
    // The pointer FindCommandRoute returns into it therefore stays valid. Several tools share one
    // action: butDEdit and butTBEdit both run ShowDatabaseEdit, butDExit and butTBExit both run
    // ExitProgram, and lblStaFilter, the one pane in the table, runs the same ShowRouteFilter as
    // butSetFilter.
    static const std::vector<CommandRoute> routes = {
        {"butDEdit", "", "frmMain.ShowDatabaseEdit"},
        {"butDChange", "", "frmMain.ShowChangeDatabase"},
        {"butDRegistration", "", "frmMain.ShowRegister"},
        {"butDCreate", "", "frmMain.ShowCreateDatabase"},
        {"butDRouteEdit", "", "frmMain.ShowRouteEdit"},
        {"butDFilterEdit", "", "frmMain.ShowFilterEdit"},
        {"butDARefresh", "", "modONLINE.ConfirmAlarmStatusUpdate"},
        {"butDExportDatabase", "", "frmMain.ShowMachineExchange"},
        {"butDMaintenanceDatabase", "", "frmMain.ShowMaintenance"},
        {"butDExit", "", "frmMain.ExitProgram"},
        {"butRouteDR", "Transfer", "frmMain.ShowTransfer_DR"},
        {"butRoute2File", "Transfer", "frmMain.ShowRouteToFile"},
        {"butTManualEntry", "Transfer", "frmMain.ShowManualEntry"},
        {"butTDataLogging", "Transfer", "frmMain.ShowDataLogger"},
        {"butTFromFile", "Transfer", "frmMain.ShowFileTransfer"},
        {"butTLoader", "", "frmMain.ShowTransfer_LOADER"},
        {"butVSelection", "View", "frmMain.ShowViewSelection"},
        {"butVMachinePlots", "View", "frmMain.ShowMachinePlots"},
        {"butVQuickView", "View", "frmMain.ShowQuickView"},
        {"butTBEdit", "", "frmMain.ShowDatabaseEdit"},
        {"butTBTransfer", "", "frmMain.ClickButtonLast"},
        {"butTBView", "", "frmMain.ClickButtonLast"},
        {"butTBReport", "", "frmMain.ClickButtonLast"},
        {"butTBHelp", "", "frmMain.ShowHelpContents"},
        {"butTBExit", "", "frmMain.ExitProgram"},
        {"butNotepad", "", "frmMain.ToggleNotepad"},
        {"butARefresh", "", "modONLINE.ConfirmAlarmStatusUpdate"},
        {"butTCopy2Clip", "", "ActiveForm.Copy2Clip"},
        {"butTCopy2Word", "", "ActiveForm.Copy2Word"},
        {"butTGrid", "", "frmMain.ToggleTrendGrid"},
        {"butTShowNotepad", "", "frmMain.ToggleNotepad"},
        {"butTShowMachineDesc", "", "frmMain.ShowMachineDescription"},
        {"butTShowPicture", "", "frmMain.ShowMachinePicture"},
        {"butTAlarmLimits", "", "frmMain.ToggleAlarmLimits"},
        {"butTColor", "", "frmMain.ShowTrendColors"},
        {"butTReport2Word", "", "ActiveForm.Send2WordReport"},
        {"butTReport2Preview", "", "ActiveForm.ShowReport"},
        {"butTSincroCursor", "", "frmMain.ToggleSyncCursor"},
        {"butTMakeSame", "", "frmMain.MakeSameAmplitude"},
        {"butTLinkLevelGlobal", "", "frmMain.SetLinkLevelGlobal"},
        {"butTLinkLevelMachine", "", "frmMain.SetLinkLevelMachine"},
        {"butTLinkLevelPoint", "", "frmMain.SetLinkLevelPoint"},
        {"butSetFilter", "", "frmMain.ShowRouteFilter"},
        {"butSetTemplate", "", "frmMain.ShowTemplateEdit"},
        {"butSetOptions", "", "frmMain.ShowOptions"},
        {"butRJobReport", "Report", "frmMain.ShowJobReport"},
        {"butRMachineReport", "Report", "frmMain.ShowHistoryReport"},
        {"butRMachineDesc", "Report", "frmMain.ShowMachineReport"},
        {"butRTransferReport", "Report", "frmMain.ShowTransferReport"},
        {"butRUnmeasured", "Report", "frmMain.ShowUnmeasuredReport"},
        {"butRPrinterSetup", "", "frmMain.PrinterSetup"},
        {"butWArrQuickView", "", "frmMain.ArrangeQuickView"},
        {"butWArrMachinePlots", "", "frmMain.ArrangeMachinePlots"},
        {"butWArrCascade", "", "frmMain.ArrangeCascade"},
        {"butWArrHorizontal", "", "frmMain.ArrangeHorizontal"},
        {"butWArrVertical", "", "frmMain.ArrangeVertical"},
        {"butWClearAll", "", "frmMain.CloseAllWindows"},
        {"butWCopyClip", "", "ActiveForm.Copy2Clip"},
        {"butHContents", "", "frmMain.ShowHelpContents"},
        {"butHSearch", "", "frmMain.ShowHelpSearch"},
        {"butHAbout", "", "frmMain.ShowAbout"},
        {"butHUpdate", "", "frmMain.CheckForUpdates"},
        {"butHTip", "", "frmMain.ShowTipOfDay"},
        {"butTVCopy", "", "frmDatabaseEdit.mnuCopy_Click"},
        {"butTVPaste", "", "frmDatabaseEdit.MnuPaste_Click"},
        {"butTVAdd", "", "frmDatabaseEdit.mnuAdd_Click"},
        {"butTVDelete", "", "frmDatabaseEdit.mnuDelete_Click"},
        {"butTVRename", "", "frmDatabaseEdit.mnuRename_Click"},
        {"butTVShow", "", "frmDatabaseEdit.cmdShow_Click"},
        {"butTVCopyToTemplate", "", "frmDatabaseEdit.mnuCopyToTemplate_Click"},
        {"butTVCopyFromTemplate", "", "frmDatabaseEdit.mnuCopyFromTemplate_Click"},
        {"butMPZoom", "", "frmDatabaseEdit.cmdZoom_Click"},
        {"butMPBrowse", "", "frmDatabaseEdit.cmdBrowse_Click"},
        {"butMPDelete", "", "frmDatabaseEdit.cmdDeletePicture_Click"},
        {"lblStaFilter", "", "frmMain.ShowRouteFilter"},
    };
    return routes;
}

const CommandRoute *FindCommandRoute(const QString &toolName)
{
    const auto &routes = CommandRoutes();
    // The names are compared as Latin-1 without regard to case, so "BUTDEDIT" and "butdedit" both
    // find the butDEdit route.
    const auto found = std::find_if(routes.begin(), routes.end(), [&](const CommandRoute &route) {
        return toolName.compare(QLatin1String(route.tool), Qt::CaseInsensitive) == 0;
    });
    // &*found turns the iterator into a pointer into the static table. Null means the tool has no
    // action, as for a sub-menu opener.
    return found == routes.end() ? nullptr : &*found;
}

bool IsCommandAction(const QString &action)
{
    const auto &routes = CommandRoutes();
    // The match is exact and case-sensitive: "frmMain.ExitProgram" is found but
    // "frmmain.exitprogram" is not. An action shared by several tools simply gives true.
    return std::any_of(routes.begin(), routes.end(), [&](const CommandRoute &route) {
        return action == QLatin1String(route.action);
    });
}

} // namespace modGeneral
