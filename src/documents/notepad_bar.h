// The command bar of the document editor as data: its menus, toolbars, status band, colour
// palette and placeholder popup, their stored captions and the translation of those captions.
#pragma once

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class CommandBar;

namespace Notepad {

// A colour tool of the palette band "barColor": its name, stored caption and colour.
struct PaletteColour {
    const char *tool;
    const char *caption;
    QColor colour;
};
// The seventeen colours in the palette's order. "Automatic" and "Black" are black, and
// "Gray 50%" is grey (128, 128, 128).
const QList<PaletteColour> &Palette();
// The colour of a palette tool, or nullopt for another tool.
std::optional<QColor> PaletteColourOf(const QString &toolName);

// The placeholder tools of the popup "popHeader" with the placeholders they insert, in order.
struct PlaceholderTool {
    const char *tool;
    const char *placeholder;
    int message;   // the translated name after the placeholder in the caption
    const char *name;
};
const QList<PlaceholderTool> &PlaceholderTools();

// The sizes the font-size box offers, as the box shows them.
const QStringList &FontSizes();

// The keys of the commands, which the menus show beside their captions: the usual keys of a
// word processor (Ctrl+B bold, Ctrl+S save as, Ctrl+P print, ...). The first key of a tool is
// the one its menu shows.
struct ToolKeys {
    const char *tool;
    QList<QKeySequence> keys;
};
const QList<ToolKeys> &Shortcuts();

// Builds the bar's bands and tools with their stored captions and pictures.
void BuildBar(CommandBar &bar);

// Puts the texts of the user's language in place of the stored captions and tips, and the
// placeholders with their captions into the popup.
void TranslateBar(CommandBar &bar);

} // namespace Notepad
