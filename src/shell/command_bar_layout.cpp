/*
 * Holds the main window's command bar as static tables and builds the bar from them. MainBands
 * lists the menu bar, toolbars, status bar and popups. MainTools lists each tool with its band,
 * kind, message number, English caption, the popup it opens and its refresh mode. ToolIcons maps
 * tool names to icon names. BuildCommandBar adds every band before any tool, so that bar.band
 * finds each tool's band by name, and sets icons last on tools found by name.
 */
#include "shell/command_bar_layout.h"

namespace modGeneral {

namespace {

// Short aliases for band kinds, tool kinds and refresh modes keep each table row on one line; they
// are visible only in this file.
constexpr auto Menu = BandKind::MenuBar;
constexpr auto Bar = BandKind::ToolBar;
constexpr auto Status = BandKind::StatusBar;
constexpr auto Pop = BandKind::Popup;

constexpr auto Cmd = ToolKind::Command;
constexpr auto Sub = ToolKind::SubMenu;
constexpr auto Drop = ToolKind::DropDown;
constexpr auto Sep = ToolKind::Separator;
constexpr auto Lbl = ToolKind::Label;
constexpr auto Win = ToolKind::WindowList;

constexpr auto Keep = ToolRefresh::Keep;
constexpr auto On = ToolRefresh::Enabled;
constexpr auto Conn = ToolRefresh::WhileConnected;
constexpr auto ShownOn = ToolRefresh::ShownEnabled;
constexpr auto ShownConn = ToolRefresh::ShownWhileConnected;
constexpr auto OnlyConn = ToolRefresh::OnlyWhileConnected;
constexpr auto HiddenConn = ToolRefresh::HiddenWhileConnected;
constexpr auto Off = ToolRefresh::Disabled;

// None fills the number column of rows without a message: separators, the window list, labels,
// butRouteDR, the popTreeView commands and butARefresh.
constexpr int None = NoMessage;

} // namespace

// Built once on the first call and returned by reference, so the same vector lasts for the rest of
// the program.
const std::vector<BandLayout> &MainBands()
{
    // Every band named in a tool row's band or popup column must appear here for bar.band to find
    // it. Only the menu bar, the two toolbars and the status bar carry a caption; every popup has
    // an empty one.
    static const std::vector<BandLayout> bands = {
        {"bandMainMenu", Menu, "Main Menu"},
        {"popDataBase", Pop, ""},
        {"popTransfer", Pop, ""},
        {"popView", Pop, ""},
        {"bandToolBar", Bar, "Main toolbar"},
        {"popTrend", Pop, ""},
        {"popTAparence", Pop, ""},
        {"popTLinkLevel", Pop, ""},
        {"popSettings", Pop, ""},
        {"popReport", Pop, ""},
        {"popWindow", Pop, ""},
        {"popHelp", Pop, ""},
        {"popTreeView", Pop, ""},
        {"statusBar", Status, "Status bar"},
        {"popMachPicture", Pop, ""},
        {"popTCopy", Pop, ""},
        {"popTReport", Pop, ""},
        {"bandToolAlarm", Bar, "Alarm status"},
    };
    return bands;
}

const std::vector<ToolLayout> &MainTools()
{
    // Rows are grouped by band in the order of MainBands, and BuildCommandBar adds them in row
    // order, so separators fall where they stand. Submenu and drop-down rows name the popup they
    // open, and one popup can serve several tools: popTransfer opens from both butTransfer and
    // butTBTransfer. The eighth column is true on exactly three rows, butDExportDatabase,
    // butHUpdate and butMPBrowse, whose captions get "..." appended. Separators have an empty name
    // except Tool163.
    static const std::vector<ToolLayout> tools = {
        {"bandMainMenu", "butDataBase", Sub, 19, "Database", "popDataBase", ShownOn},
        {"bandMainMenu", "butTransfer", Sub, 20, "Transfer", "popTransfer", ShownConn},
        {"bandMainMenu", "butView", Sub, 21, "View", "popView", ShownConn},
        {"bandMainMenu", "butSetting", Sub, 22, "Settings", "popSettings", ShownOn},
        {"bandMainMenu", "butReport", Sub, 23, "Report", "popReport", ShownConn},
        {"bandMainMenu", "butWindow", Sub, 24, "Window", "popWindow", ShownConn},
        {"bandMainMenu", "butHelp", Sub, 15, "Help", "popHelp", ShownOn},

        {"popDataBase", "butDEdit", Cmd, 26, "Edit", "", Conn},
        {"popDataBase", "butDChange", Cmd, 27, "Change", "", On},
        {"popDataBase", "butDRegistration", Cmd, 28, "Registration", "", On},
        {"popDataBase", "butDCreate", Cmd, 29, "Create", "", On},
        {"popDataBase", "", Sep, None, "", "", Keep},
        {"popDataBase", "butDRouteEdit", Cmd, 30, "Route edit", "", OnlyConn},
        {"popDataBase", "butDFilterEdit", Cmd, 31, "Filter edit", "", Conn},
        {"popDataBase", "", Sep, None, "", "", Keep},
        // Both follow the alarm-status band, which the alarm-status refresh sets.
        {"popDataBase", "butDARefresh", Cmd, 32, "Update alarm status", "", Keep},
        {"popDataBase", "Tool163", Sep, None, "", "", Keep},
        {"popDataBase", "butDExportDatabase", Cmd, 34, "Machine exchange", "", Conn, true},
        {"popDataBase", "butDMaintenanceDatabase", Cmd, 35, "Maintenance", "", Conn},
        {"popDataBase", "", Sep, None, "", "", Keep},
        {"popDataBase", "butDExit", Cmd, 16, "Exit", "", On},

        {"popTransfer", "butRouteDR", Cmd, None, "Dravon", "", Conn},
        {"popTransfer", "butRoute2File", Cmd, 0, "Route to file", "", Conn},
        {"popTransfer", "butTManualEntry", Cmd, 36, "Manual entry", "", Conn},
        {"popTransfer", "butTDataLogging", Cmd, 12001, "Data Logging File", "", Conn},
        {"popTransfer", "butTFromFile", Cmd, 282, "Transfer file", "", Conn},
        {"popTransfer", "", Sep, None, "", "", Keep},
        {"popTransfer", "butTLoader", Cmd, 3001, "Dravon software updater", "", Keep},

        {"popView", "butVSelection", Cmd, 37, "Selection", "", Conn},
        {"popView", "butVMachinePlots", Cmd, 38, "Show trends from the whole machine", "", Conn},
        {"popView", "butVQuickView", Cmd, 39, "Quick view", "", Conn},

        {"bandToolBar", "butTBEdit", Cmd, 26, "Edit", "", Conn},
        {"bandToolBar", "butTBTransfer", Drop, 20, "Transfer", "popTransfer", Conn},
        {"bandToolBar", "butTBView", Drop, 21, "View", "popView", Conn},
        {"bandToolBar", "butTBReport", Drop, 23, "Report", "popReport", Conn},
        {"bandToolBar", "", Sep, None, "", "", Keep},
        {"bandToolBar", "butTBHelp", Cmd, 15, "Help", "", On},
        {"bandToolBar", "", Sep, None, "", "", Keep},
        {"bandToolBar", "butTBExit", Cmd, 16, "Exit", "", On},

        {"popTrend", "butTCopy", Sub, 41, "Copy", "popTCopy", Conn},
        {"popTrend", "butTGrid", Cmd, 42, "Grid", "", Conn},
        {"popTrend", "butTShowNotepad", Cmd, 43, "Show notepad", "", Conn},
        {"popTrend", "butTShowMachineDesc", Cmd, 44, "Show machine description", "", Conn},
        {"popTrend", "butTShowPicture", Cmd, 45, "Show machine picture", "", Conn},
        {"popTrend", "", Sep, None, "", "", Keep},
        {"popTrend", "butTAlarmLimits", Cmd, 46, "Alarm limits", "", Conn},
        {"popTrend", "", Sep, None, "", "", Keep},
        {"popTrend", "butTAparence", Sub, 47, "Appearance", "popTAparence", Conn},
        {"popTrend", "", Sep, None, "", "", Keep},
        {"popTrend", "butTColor", Cmd, 48, "Color", "", Conn},
        {"popTrend", "", Sep, None, "", "", Keep},
        {"popTrend", "butTReport", Sub, 23, "Report", "popTReport", Conn},

        {"popTAparence", "butTSincroCursor", Cmd, 49, "Same cursor", "", Keep},
        {"popTAparence", "butTMakeSame", Cmd, 50, "Use same amplitude", "", Keep},
        {"popTAparence", "", Sep, None, "", "", Keep},
        {"popTAparence", "butTLinkLevel", Sub, 51, "Link to", "popTLinkLevel", Keep},

        {"popTLinkLevel", "butTLinkLevelGlobal", Cmd, 52, "All shown", "", Keep},
        {"popTLinkLevel", "butTLinkLevelMachine", Cmd, 53, "Same machine", "", Keep},
        {"popTLinkLevel", "butTLinkLevelPoint", Cmd, 54, "Same point", "", Keep},

        // The check mark of butSetFilter follows the active filter (RefreshCommandBar).
        {"popSettings", "butSetFilter", Cmd, 55, "Set filter", "", Conn},
        {"popSettings", "", Sep, None, "", "", Keep},
        {"popSettings", "butSetTemplate", Cmd, 56, "Template", "", On},
        {"popSettings", "", Sep, None, "", "", Keep},
        {"popSettings", "butSetOptions", Cmd, 57, "Optional Settings", "", On},

        {"popReport", "butRJobReport", Cmd, 58, "Job report", "", Conn},
        {"popReport", "butRMachineReport", Cmd, 59, "Machine report", "", Conn},
        {"popReport", "butRMachineDesc", Cmd, 60, "Machine description", "", Conn},
        {"popReport", "", Sep, None, "", "", Keep},
        {"popReport", "butRTransferReport", Cmd, 61, "Transfer report", "", Conn},
        {"popReport", "butRUnmeasured", Cmd, 62, "Unmeasured machines", "", Keep},
        {"popReport", "", Sep, None, "", "", Keep},
        {"popReport", "butRPrinterSetup", Cmd, 63, "Printer setup", "", Conn},

        // The quick view and the machine plots show their arrangement tools while they are open.
        {"popWindow", "butWArrQuickView", Cmd, 64, "Arrange Quick view", "", HiddenConn},
        {"popWindow", "butWArrMachinePlots", Cmd, 65, "Arrange machine plots", "", HiddenConn},
        {"popWindow", "", Sep, None, "", "", Keep},
        {"popWindow", "butWArrCascade", Cmd, 66, "Cascade", "", Conn},
        {"popWindow", "butWArrHorizontal", Cmd, 67, "Horizontal", "", Conn},
        {"popWindow", "butWArrVertical", Cmd, 68, "Vertical", "", Conn},
        {"popWindow", "", Sep, None, "", "", Keep},
        {"popWindow", "butWClearAll", Cmd, 69, "Clear all windows", "", Conn},
        {"popWindow", "butWCopyClip", Cmd, 41, "Copy", "", Conn},
        {"popWindow", "", Sep, None, "", "", Keep},
        {"popWindow", "", Win, None, "", "", Keep},

        {"popHelp", "butHContents", Cmd, 70, "Contents", "", On},
        {"popHelp", "butHSearch", Cmd, 71, "Search", "", On},
        {"popHelp", "", Sep, None, "", "", Keep},
        {"popHelp", "butHTip", Cmd, 3002, "Tip of the day", "", Keep},
        {"popHelp", "", Sep, None, "", "", Keep},
        {"popHelp", "butHUpdate", Cmd, 3003, "Check for updates now", "", Keep, true},
        {"popHelp", "", Sep, None, "", "", Keep},
        {"popHelp", "butHAbout", Cmd, 72, "About", "", On},

        // The database editor translates these and sets their states itself.
        {"popTreeView", "butTVCopy", Cmd, None, "Copy", "", Keep},
        {"popTreeView", "butTVPaste", Cmd, None, "Paste", "", Keep},
        {"popTreeView", "", Sep, None, "", "", Keep},
        {"popTreeView", "butTVAdd", Cmd, None, "Add", "", Keep},
        {"popTreeView", "butTVDelete", Cmd, None, "Delete", "", Keep},
        {"popTreeView", "butTVRename", Cmd, None, "Rename", "", Keep},
        {"popTreeView", "butTVShow", Cmd, None, "Show", "", Keep},
        {"popTreeView", "", Sep, None, "", "", Keep},
        {"popTreeView", "butTVCopyToTemplate", Cmd, None, "Copy to template", "", Keep},
        {"popTreeView", "butTVCopyFromTemplate", Cmd, None, "Copy from template", "", Keep},

        // The texts of the panes are set by the refresh and the clock.
        {"statusBar", "lblStaDatabase", Lbl, None, "", "", On},
        {"statusBar", "lblStaServer", Lbl, None, "", "", On},
        {"statusBar", "lblStaFilter", Lbl, None, "", "", Conn},
        {"statusBar", "lblTime", Lbl, None, "", "", On},
        {"statusBar", "lblDate", Lbl, None, "", "", On},

        {"popMachPicture", "butMPZoom", Cmd, 73, "Zoom", "", Keep},
        {"popMachPicture", "", Sep, None, "", "", Keep},
        {"popMachPicture", "butMPBrowse", Cmd, 74, "Browse", "", Keep, true},
        {"popMachPicture", "butMPDelete", Cmd, 75, "Delete", "", Keep},

        {"popTCopy", "butTCopy2Clip", Cmd, 76, "to clipboard", "", Keep},
        {"popTCopy", "butTCopy2Word", Cmd, 77, "to WinWord", "", Keep},

        {"popTReport", "butTReport2Word", Cmd, 77, "to WinWord", "", Keep},
        {"popTReport", "butTReport2Preview", Cmd, 78, "to print preview", "", Keep},

        // The trend windows enable the notepad button while they are active.
        {"bandToolAlarm", "butNotepad", Cmd, 79, "Notepad", "", Off},
        {"bandToolAlarm", "", Sep, None, "", "", Keep},
        {"bandToolAlarm", "butARefresh", Cmd, None, "", "", Conn},
        {"bandToolAlarm", "lblADate", Lbl, None, "", "", Conn},
    };
    return tools;
}

const std::vector<ToolIcon> &ToolIcons()
{
    // Keyed by tool name rather than by row, so tools that share a picture each have a row, such
    // as butDEdit and butTBEdit. Tools missing here, such as the menu-bar submenus, separators and
    // labels, get no setIconName call.
    static const std::vector<ToolIcon> icons = {
        {"butDEdit", "document-edit"},
        {"butDChange", "document-open"},
        {"butDRegistration", "view-list-details"},
        {"butDCreate", "document-new"},
        {"butDRouteEdit", "view-list-tree"},
        {"butDFilterEdit", "view-filter"},
        {"butDARefresh", "view-refresh"},
        {"butDExportDatabase", "document-export"},
        {"butDMaintenanceDatabase", "tools"},
        {"butDExit", "application-exit"},

        {"butRouteDR", "drive-removable-media"},
        {"butRoute2File", "document-save-as"},
        {"butTManualEntry", "edit-entry"},
        {"butTDataLogging", "document-import"},
        {"butTFromFile", "document-open"},
        {"butTLoader", "run-build"},

        {"butVSelection", "edit-select"},
        {"butVMachinePlots", "view-statistics"},
        {"butVQuickView", "view-preview"},

        {"butTBEdit", "document-edit"},
        {"butTBTransfer", "document-import"},
        {"butTBView", "view-preview"},
        {"butTBReport", "document-print-preview"},
        {"butTBHelp", "help-contents"},
        {"butTBExit", "application-exit"},

        {"butTCopy", "edit-copy"},
        {"butTGrid", "view-grid"},
        {"butTShowNotepad", "view-pim-notes"},
        {"butTShowMachineDesc", "documentinfo"},
        {"butTShowPicture", "image-x-generic"},
        {"butTAlarmLimits", "dialog-warning"},
        {"butTAparence", "games-config-options"},
        {"butTColor", "color-management"},
        {"butTReport", "document-print-preview"},
        {"butTSincroCursor", "crosshairs"},
        {"butTMakeSame", "zoom-fit-height"},
        {"butTLinkLevel", "insert-link"},

        {"butSetFilter", "view-filter"},
        {"butSetTemplate", "document-new-from-template"},
        {"butSetOptions", "configure"},

        {"butRJobReport", "view-calendar-tasks"},
        {"butRMachineReport", "document-print"},
        {"butRMachineDesc", "documentinfo"},
        {"butRTransferReport", "document-multiple"},
        {"butRUnmeasured", "edit-find"},
        {"butRPrinterSetup", "printer"},

        {"butWArrQuickView", "view-preview"},
        {"butWArrMachinePlots", "view-statistics"},
        {"butWArrCascade", "window-duplicate"},
        {"butWArrHorizontal", "view-split-top-bottom"},
        {"butWArrVertical", "view-split-left-right"},
        {"butWClearAll", "window-close"},
        {"butWCopyClip", "edit-copy"},

        {"butHContents", "help-contents"},
        {"butHSearch", "edit-find"},
        {"butHTip", "help-hint"},
        {"butHUpdate", "view-refresh"},
        {"butHAbout", "help-about"},

        {"butTVCopy", "edit-copy"},
        {"butTVPaste", "edit-paste"},
        {"butTVAdd", "list-add"},
        {"butTVDelete", "edit-delete"},
        {"butTVRename", "edit-rename"},
        {"butTVShow", "office-chart-line"},
        {"butTVCopyToTemplate", "document-save-as"},
        {"butTVCopyFromTemplate", "document-new-from-template"},

        {"butMPZoom", "zoom-in"},
        {"butMPBrowse", "document-open"},
        {"butMPDelete", "edit-delete"},

        {"butTCopy2Clip", "edit-copy"},
        {"butTCopy2Word", "x-office-document"},
        {"butTReport2Word", "x-office-document"},
        {"butTReport2Preview", "document-print-preview"},

        {"butNotepad", "view-pim-notes"},
        {"butARefresh", "view-refresh"},
    };
    return icons;
}

const std::vector<LastKeyButton> &LastKeyButtons()
{
    // Pairs each of the three drop-downs of the main toolbar with its caption, the popup it opens
    // and a tool name. BuildCommandBar does not read this table.
    static const std::vector<LastKeyButton> buttons = {
        {"butTBTransfer", "Transfer", "popTransfer", "butTFromQN"},
        {"butTBView", "View", "popView", "butVQuickView"},
        {"butTBReport", "Report", "popReport", "butRMachineDesc"},
    };
    return buttons;
}

void BuildCommandBar(CommandBar &bar)
{
    // Bands come first, so every band a tool row names exists before its tools are added.
    for (const BandLayout &band : MainBands())
        bar.addBand(QString::fromLatin1(band.name), band.kind, QString::fromLatin1(band.caption));
    for (const ToolLayout &tool : MainTools()) {
        QString caption = QString::fromLatin1(tool.caption);
        // "Machine exchange" becomes "Machine exchange..." while "Maintenance" stays bare.
        if (tool.ellipsis)
            caption += QStringLiteral("...");
        // The band is looked up by name for every row. Tools that open nothing pass an empty popup
        // name.
        bar.addTool(bar.band(QString::fromLatin1(tool.band)), QString::fromLatin1(tool.name),
                    tool.kind, caption, QString::fromLatin1(tool.popup));
    }
    // Icons come last because they are set on tools found by name. An icon row whose tool lookup
    // returns null is skipped.
    for (const ToolIcon &icon : ToolIcons())
        if (CommandTool *tool = bar.tool(QString::fromLatin1(icon.tool)))
            tool->setIconName(QString::fromLatin1(icon.icon));
}

} // namespace modGeneral
