/*
 * Turns the static layout from MainTools and LastKeyButtons into what the bar shows.
 * TranslateCommandBar sets captions from the message list. RefreshCommandBar applies each tool's
 * ToolRefresh rule against the ServerConnected flag in globals(), rewrites the three status panes
 * and then calls RestoreToolButtons for the tips. Tools are looked up on the bar by name, and a
 * name the bar lacks is skipped without error. The main window's caption is derived separately,
 * from the hidden edit mode alone.
 */
#include "shell/command_bar_refresh.h"

#include "platform/windows/command_bar.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "shell/command_bar_layout.h"

namespace modGeneral {

namespace {

using ModShare::TranslateMessage;

// Rules whose names lack Shown, Only or Hidden change only the enabled state and leave visibility
// as it was. For example, WhileConnected with connected false disables a tool but leaves it
// visible if it was visible.
void applyRefresh(CommandTool &tool, ToolRefresh rule, bool connected)
{
    switch (rule) {
    case ToolRefresh::Keep: return;
    case ToolRefresh::Enabled: tool.setEnabled(true); return;
    case ToolRefresh::WhileConnected: tool.setEnabled(connected); return;
    case ToolRefresh::ShownEnabled:
        tool.setVisible(true);
        tool.setEnabled(true);
        return;
    case ToolRefresh::ShownWhileConnected:
        tool.setVisible(true);
        tool.setEnabled(connected);
        return;
    case ToolRefresh::OnlyWhileConnected:
        tool.setVisible(connected);
        tool.setEnabled(connected);
        return;
    case ToolRefresh::HiddenWhileConnected:
        tool.setVisible(false);
        tool.setEnabled(connected);
        return;
    case ToolRefresh::Disabled: tool.setEnabled(false); return;
    }
}

// A name the bar does not know is ignored, so a layout or table entry without a matching tool
// changes nothing.
void setCaption(CommandBar &bar, const char *tool, const QString &caption)
{
    if (CommandTool *found = bar.tool(QString::fromLatin1(tool)))
        found->setCaption(caption);
}

void setTip(CommandBar &bar, const char *tool, const QString &tip)
{
    if (CommandTool *found = bar.tool(QString::fromLatin1(tool)))
        found->setTipText(tip);
}

} // namespace

void TranslateCommandBar(CommandBar &bar)
{
    for (const ToolLayout &tool : MainTools()) {
        // Tools with NoMessage keep the caption they were built with.
        if (tool.number == NoMessage)
            continue;
        QString caption = TranslateMessage(QString::fromLatin1(tool.caption), tool.number);
        // The ellipsis is appended after translation, so translated texts never carry it
        // themselves. A caption translated to "X" with ellipsis set shows as "X...".
        if (tool.ellipsis)
            caption += QStringLiteral("...");
        setCaption(bar, tool.name, caption);
    }
}

void RefreshCommandBar(CommandBar &bar)
{
    const Globals &g = globals();
    // Every rule reads the same ServerConnected value, so all tools change together on one
    // refresh.
    for (const ToolLayout &layout : MainTools()) {
        if (CommandTool *tool = bar.tool(QString::fromLatin1(layout.name)))
            applyRefresh(*tool, layout.refresh, g.ServerConnected);
    }
    // A filter id of 0 means no filter, and the same test picks the filter pane's text below.
    if (CommandTool *filter = bar.tool(QStringLiteral("butSetFilter")))
        filter->setChecked(g.ActiveFilterID != 0);

    // A database that could not be opened (another program's lock, a file gone) is named as
    // such, never as the open one; one whose registration could not be read is not named.
    const bool named = !g.ActiveDatabaseName.isEmpty() || !g.ActiveDatabaseFile.isEmpty();
    // With connected true, name "Plant" and file "p.db", this gives "Plant [p.db]". With the same
    // names while not connected it gives "Plant [p.db] (not open)", and with both names empty and
    // not connected it gives "(not open)".
    setCaption(bar, "lblStaDatabase",
               g.ServerConnected || named
                   ? g.ActiveDatabaseName + QStringLiteral(" [") + g.ActiveDatabaseFile + u']'
                         + (g.ServerConnected ? QString() : QStringLiteral(" (not open)"))
                   : QStringLiteral("(not open)"));
    // Read-only is what the write test found of an open database; one that did not open was
    // not tested (a lock refuses the test as it refuses the open).
    setCaption(bar, "lblStaServer",
               g.ActiveReadOnly && g.ServerConnected
                   ? g.ActiveServerName + QStringLiteral(" [")
                         + TranslateMessage(QStringLiteral("Read Only"), 11) + u']'
                   : g.ActiveServerName);
    setCaption(bar, "lblStaFilter",
               g.ActiveFilterID != 0
                   ? TranslateMessage(QStringLiteral("Filter"), 12) + QStringLiteral(": ")
                         + g.ActiveFilterName
                   : TranslateMessage(QStringLiteral("No Filter"), 13));

    // The tips are redone on every refresh, and the drop-down tips copy the tools' current,
    // already translated captions.
    RestoreToolButtons(bar);
}

void RestoreToolButtons(CommandBar &bar)
{
    setTip(bar, "butTBEdit", TranslateMessage(QStringLiteral("Database edit"), 14));
    setTip(bar, "butTBHelp", TranslateMessage(QStringLiteral("Help"), 15));
    setTip(bar, "butTBExit", TranslateMessage(QStringLiteral("Exit"), 16));

    // The stored tool name, or its default when nothing is stored, is looked up only inside that
    // button's popup band. When it names a tool there, that tool's caption becomes the button's
    // tip. The Transfer default names no tool, so without a stored choice that button's tip stays
    // as it was.
    for (const LastKeyButton &button : LastKeyButtons()) {
        const QString last = Settings::GetSetting(
            QStringLiteral("Tavrel"), QStringLiteral("LastKey"), QString::fromLatin1(button.key),
            QString::fromLatin1(button.defaultTool));
        const CommandBand *popup = bar.band(QString::fromLatin1(button.popup));
        // A missing popup band leaves used null just as an unknown tool name does, and both skip
        // the tip.
        const CommandTool *used = popup ? popup->tool(last) : nullptr;
        if (used)
            setTip(bar, button.button, used->caption());
    }

    setTip(bar, "butNotepad", TranslateMessage(QStringLiteral("Notepad editor"), 17));
    setTip(bar, "lblADate", TranslateMessage(QStringLiteral("Alarm status last update"), 18));
    // Tooltips are switched on only after every tip above has been set.
    bar.setDisplayTooltips(true);
}

// Only HiddenEditMode changes the caption; otherwise it is the plain program name.
QString MainCaption()
{
    return globals().HiddenEditMode
               ? QStringLiteral("Tavrel (with Pellomar facility to 'cheat' the values in the "
                                "databases)")
               : QStringLiteral("Tavrel");
}

} // namespace modGeneral
