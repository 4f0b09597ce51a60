// The layout of the main command bar: every band and tool with its kind, English caption,
// message number and the state that the refresh gives it.
#pragma once

#include "platform/windows/command_bar.h"

#include <vector>

namespace modGeneral {

// What RefreshCommandBar does with a tool.
enum class ToolRefresh {
    Keep,                  // nothing: the tool keeps the state set elsewhere
    Enabled,               // enabled
    WhileConnected,        // enabled exactly while a database is connected
    ShownEnabled,          // shown and enabled
    ShownWhileConnected,   // shown, enabled while connected
    OnlyWhileConnected,    // shown and enabled while connected, hidden otherwise
    HiddenWhileConnected,  // hidden, enabled while connected
    Disabled,              // disabled
};

// A caption that is no message: it is shown as given, untranslated.
constexpr int NoMessage = -1;

struct BandLayout {
    const char *name;
    BandKind kind;
    const char *caption;
};

struct ToolLayout {
    const char *band;
    const char *name;          // empty for an unnamed separator or the window list
    ToolKind kind;
    int number;                // message number of the caption, or NoMessage
    const char *caption;       // English caption
    const char *popup;         // the band a sub-menu or drop-down button opens
    ToolRefresh refresh;
    bool ellipsis = false;     // "..." follows the caption, translated or not
};

// The bands in the bar's order, and the tools band by band in their order.
const std::vector<BandLayout> &MainBands();
const std::vector<ToolLayout> &MainTools();

// The three toolbar buttons that repeat the last used tool of their popup: the button, its
// value under the settings section "LastKey", the popup and the value's default. The default
// of "Transfer" names no tool of the bar.
struct LastKeyButton {
    const char *button;
    const char *key;
    const char *popup;
    const char *defaultTool;
};
const std::vector<LastKeyButton> &LastKeyButtons();

// The picture of each tool that has one: its name in the freedesktop icon theme. Tools of the
// menu bar and separators have none; the alarm-status tool changes its picture with its state.
struct ToolIcon {
    const char *tool;
    const char *icon;
};
const std::vector<ToolIcon> &ToolIcons();

// Builds the layout on an empty bar, every caption in English, with the tools' pictures.
void BuildCommandBar(CommandBar &bar);

} // namespace modGeneral
