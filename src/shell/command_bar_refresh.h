// The captions, states, status texts and tips that the main window's command bar shows, set
// from the messages, the connection, the active filter and the last used tools.
#pragma once

#include <QString>

class CommandBar;

namespace modGeneral {

// Sets the caption of every tool that has a message number to that message's text, "..."
// following where the layout says so. Captions are set once per run, when the window loads.
void TranslateCommandBar(CommandBar &bar);

// Sets visibility, enabled states and the check mark of butSetFilter from the connection and
// the active filter, the texts of the database, server and filter panes, and the tips.
void RefreshCommandBar(CommandBar &bar);

// The tips of the toolbar buttons, the notepad button and the alarm date; a drop-down button
// shows the caption of the last used tool of its popup, and keeps its tip when the stored
// name is no tool of that popup.
void RestoreToolButtons(CommandBar &bar);

// The caption of the main window: the hidden data-editing mode shows in it.
QString MainCaption();

} // namespace modGeneral
