/*
 * Builds and drives the command bar. CommandBar creates every band and tool as its own child,
 * keeps them in hashes by case-folded name, and appends tools to band lists. A name added twice
 * gives back the existing item with a warning. Setters emit changed only when a value really
 * differs. Clicks, key presses, combo edits and popup requests come in through CommandBar's
 * methods and leave as its signals, once the tool or band is found and is of the right kind.
 */
#include "platform/windows/command_bar.h"

#include <QtDebug>

namespace {

// Case folding makes "Save" and "SAVE" the same key for every lookup.
QString key(const QString &name) { return name.toCaseFolded(); }

} // namespace

CommandTool::CommandTool(const QString &name, ToolKind kind, const QString &popup,
                         QObject *parent)
    : QObject(parent), toolName(name), toolKind(kind), popupBand(popup)
{
}

// Setting the value a member already has emits nothing.
template <typename T> void CommandTool::set(T &member, const T &value)
{
    if (member == value)
        return;
    member = value;
    emit changed();
}

void CommandTool::setCaption(const QString &caption) { set(text, caption); }
void CommandTool::setTipText(const QString &tipText) { set(tip, tipText); }
void CommandTool::setIconName(const QString &iconName) { set(icon, iconName); }
void CommandTool::setEnabled(bool enabled) { set(isEnabled, enabled); }
void CommandTool::setVisible(bool visible) { set(isVisible, visible); }
void CommandTool::setChecked(bool checked) { set(isChecked, checked); }
void CommandTool::setInert(bool inert) { set(isInert, inert); }
void CommandTool::setSwatch(const QColor &colour) { set(swatchColour, colour); }
void CommandTool::setItems(const QStringList &items) { set(listItems, items); }
void CommandTool::setStretches(bool stretches) { set(isStretching, stretches); }

CommandBand::CommandBand(const QString &name, BandKind kind, const QString &caption,
                         QObject *parent)
    : QObject(parent), bandName(name), bandKind(kind), text(caption)
{
}

void CommandBand::setVisible(bool visible)
{
    if (isVisible == visible)
        return;
    isVisible = visible;
    emit changed();
}

// Searches only this band's list. Unnamed tools are skipped, so an empty name finds nothing.
CommandTool *CommandBand::tool(const QString &name) const
{
    const QString wanted = key(name);
    for (CommandTool *item : items) {
        if (!item->name().isEmpty() && key(item->name()) == wanted)
            return item;
    }
    return nullptr;
}

CommandBar::CommandBar(QObject *parent) : QObject(parent) {}

CommandBand *CommandBar::addBand(const QString &name, BandKind kind, const QString &caption)
{
    // The existing band comes back unchanged; this call's kind and caption are ignored.
    if (CommandBand *existing = band(name)) {
        qWarning() << "command bar: band" << name << "added twice";
        return existing;
    }
    auto *created = new CommandBand(name, kind, caption, this);
    bandList.append(created);
    bandsByName.insert(key(name), created);
    return created;
}

CommandTool *CommandBar::addTool(CommandBand *band, const QString &name, ToolKind kind,
                                 const QString &caption, const QString &popup)
{
    // Unnamed tools skip the duplicate check and the hash, so there can be any number of them,
    // reachable only through band lists.
    if (!name.isEmpty()) {
        if (CommandTool *existing = tool(name)) {
            qWarning() << "command bar: tool" << name << "added twice";
            return existing;
        }
    }
    // The bar, not a band, is the parent, since a tool may sit in several bands.
    auto *created = new CommandTool(name, kind, popup, this);
    created->setCaption(caption);
    if (!name.isEmpty())
        toolsByName.insert(key(name), created);
    // With a null band the tool is still created and indexed, but sits in no band.
    addTool(band, created);
    return created;
}

CommandTool *CommandBar::addSeparator(CommandBand *band, const QString &name)
{
    return addTool(band, name, ToolKind::Separator);
}

void CommandBar::addTool(CommandBand *band, CommandTool *tool)
{
    // There is no duplicate check: the same tool may be appended twice.
    if (band && tool)
        band->items.append(tool);
}

CommandBand *CommandBar::band(const QString &name) const
{
    return bandsByName.value(key(name));
}

CommandTool *CommandBar::tool(const QString &name) const
{
    return name.isEmpty() ? nullptr : toolsByName.value(key(name));
}

void CommandBar::click(const CommandTool *tool)
{
    if (tool)
        emit ToolClick(tool->name());
}

void CommandBar::click(const QString &toolName) { click(tool(toolName)); }

void CommandBar::keyDown(int keyCode, int shift) { emit KeyDown(keyCode, shift); }

void CommandBar::comboChange(const QString &toolName, const QString &text)
{
    CommandTool *combo = tool(toolName);
    // Only combo boxes take a text; any other tool is ignored silently.
    if (!combo || combo->kind() != ToolKind::ComboBox)
        return;
    // The caption changes before the signal, so handlers read the new text.
    combo->setCaption(text);
    emit ComboChange(combo->name());
}

void CommandBar::ShowPopup(const QString &bandName, const QPoint &globalPos)
{
    CommandBand *popup = band(bandName);
    if (popup && popup->kind() == BandKind::Popup)
        emit popupRequested(popup, globalPos);
}

void CommandBar::setDisplayTooltips(bool shown)
{
    if (tooltipsShown == shown)
        return;
    tooltipsShown = shown;
    emit displayTooltipsChanged(shown);
}
