// The command bar: named bands (menu bar, toolbars, status bar, popups) of named tools, the
// state that windows set and read on them, and the one click event that every tool raises.
#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

enum class BandKind { MenuBar, ToolBar, StatusBar, Popup };

// SubMenu opens a popup band; DropDown is a toolbar button that carries a popup band on its
// arrow and is clicked like a command itself; Label is a text pane; WindowList stands for the
// list of the open child windows; ComboBox is a list with an editable text (its caption).
enum class ToolKind { Command, SubMenu, DropDown, Separator, Label, WindowList, ComboBox };

// One tool. A tool may sit in several bands; it keeps one state, which every band shows.
class CommandTool : public QObject {
    Q_OBJECT
public:
    CommandTool(const QString &name, ToolKind kind, const QString &popup, QObject *parent);

    const QString &name() const { return toolName; }
    ToolKind kind() const { return toolKind; }
    // The popup band that a sub-menu or drop-down button opens; empty for other kinds.
    const QString &popup() const { return popupBand; }

    const QString &caption() const { return text; }
    void setCaption(const QString &caption);
    const QString &tipText() const { return tip; }
    void setTipText(const QString &tipText);
    // The name of the tool's picture in the freedesktop icon theme ("document-open"); empty
    // for none.
    const QString &iconName() const { return icon; }
    void setIconName(const QString &iconName);
    bool enabled() const { return isEnabled; }
    void setEnabled(bool enabled);
    bool visible() const { return isVisible; }
    void setVisible(bool visible);
    // The check mark of a menu item, the pressed look of a button.
    bool checked() const { return isChecked; }
    void setChecked(bool checked);
    // A colour that the tool shows as its picture (a colour of a palette); invalid for none.
    const QColor &swatch() const { return swatchColour; }
    void setSwatch(const QColor &colour);
    // The entries of a combo box's list.
    const QStringList &items() const { return listItems; }
    void setItems(const QStringList &items);
    // A pane of a status band that takes the room left over; without one the first pane does.
    bool stretches() const { return isStretching; }
    void setStretches(bool stretches);

    // A tool whose action is not installed yet shows disabled whatever its enabled state, so
    // that nothing on the bar pretends to work.
    bool inert() const { return isInert; }
    void setInert(bool inert);
    // What the user sees: enabled and not inert.
    bool usable() const { return isEnabled && !isInert; }

signals:
    void changed();

private:
    template <typename T> void set(T &member, const T &value);

    QString toolName;
    ToolKind toolKind;
    QString popupBand;
    QString text;
    QString tip;
    QString icon;
    QColor swatchColour;
    QStringList listItems;
    bool isStretching = false;
    bool isEnabled = true;
    bool isVisible = true;
    bool isChecked = false;
    bool isInert = false;
};

class CommandBand : public QObject {
    Q_OBJECT
public:
    CommandBand(const QString &name, BandKind kind, const QString &caption, QObject *parent);

    const QString &name() const { return bandName; }
    BandKind kind() const { return bandKind; }
    const QString &caption() const { return text; }
    bool visible() const { return isVisible; }
    void setVisible(bool visible);

    // The tools in their order, separators included.
    const QList<CommandTool *> &tools() const { return items; }
    // A tool of this band by name, without regard to case; null when the band has none.
    CommandTool *tool(const QString &name) const;

signals:
    void changed();

private:
    friend class CommandBar;

    QString bandName;
    BandKind bandKind;
    QString text;
    bool isVisible = true;
    QList<CommandTool *> items;
};

class CommandBar : public QObject {
    Q_OBJECT
public:
    explicit CommandBar(QObject *parent = nullptr);

    // The layout is built before a view is made from it. Band names are unique, and so are
    // tool names across the whole bar; a separator may go without a name.
    CommandBand *addBand(const QString &name, BandKind kind, const QString &caption = {});
    CommandTool *addTool(CommandBand *band, const QString &name, ToolKind kind,
                         const QString &caption = {}, const QString &popup = {});
    CommandTool *addSeparator(CommandBand *band, const QString &name = {});
    // Puts a tool that already exists at the end of another band as well.
    void addTool(CommandBand *band, CommandTool *tool);

    // Lookups by name, without regard to case; null when there is no such band or tool.
    CommandBand *band(const QString &name) const;
    CommandTool *tool(const QString &name) const;
    const QList<CommandBand *> &bands() const { return bandList; }

    // Raises ToolClick for a tool, as a click on it does.
    void click(const CommandTool *tool);
    void click(const QString &toolName);
    // Raises KeyDown, as a key pressed on the bar does.
    void keyDown(int keyCode, int shift);
    // A combo box's text became `text` (a pick from its list or a typed text): sets it as
    // the tool's caption and raises ComboChange.
    void comboChange(const QString &toolName, const QString &text);
    // Shows a popup band as a context menu at a point of the screen.
    void ShowPopup(const QString &bandName, const QPoint &globalPos);

    // Whether the tips show on menu items too, not only on toolbar buttons.
    bool displayTooltips() const { return tooltipsShown; }
    void setDisplayTooltips(bool shown);

signals:
    // Every click on every tool of every band, popups shown by other windows included, with
    // the tool's name as the tool gives it.
    void ToolClick(const QString &toolName);
    void KeyDown(int keyCode, int shift);
    void ComboChange(const QString &toolName);
    void popupRequested(CommandBand *band, const QPoint &globalPos);
    void displayTooltipsChanged(bool shown);

private:
    QList<CommandBand *> bandList;
    QHash<QString, CommandBand *> bandsByName;   // keys case-folded
    QHash<QString, CommandTool *> toolsByName;
    bool tooltipsShown = false;
};
