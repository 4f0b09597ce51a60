// The dispatch table of the main command bar: the action each tool runs, and the popup word
// under which a tool is stored as the last used tool of its popup before its action runs.
#pragma once

#include <QString>
#include <vector>

namespace modGeneral {

// Actions are named by their owner and member: "frmMain.ShowDatabaseEdit" (a handler of the
// main window), "modONLINE.ConfirmAlarmStatusUpdate", "frmDatabaseEdit.mnuCopy_Click" (a
// member of the database editor) and "ActiveForm.Copy2Clip" (a member of the active child
// window). Several tools may run the same action.
struct CommandRoute {
    const char *tool;
    const char *stored;   // the "LastKey" value name, or empty
    const char *action;
};

// Every tool that has an action, in the table's order. The other tools (sub-menu openers and
// the panes but the filter pane) do nothing when clicked.
const std::vector<CommandRoute> &CommandRoutes();

// The route of a tool, its name compared without regard to case; null when it has none.
const CommandRoute *FindCommandRoute(const QString &toolName);

// Whether some tool runs the action of this name (compared exactly).
bool IsCommandAction(const QString &action);

} // namespace modGeneral
