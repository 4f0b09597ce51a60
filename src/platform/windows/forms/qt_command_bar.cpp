/*
 * Mirrors a CommandBar's bands and tools onto a QMainWindow's widgets and keeps them in step. The
 * constructor builds each band by its kind. Every widget made for a tool is stored in a hash keyed
 * by that tool, and the tool is watched once, so its changed signal runs sync, which pushes
 * caption, tip, icon, enablement, visibility and check state to every widget showing it. User
 * input flows back: triggered actions and released label clicks call bar.click, and combo
 * activations call bar.comboChange. Popup menus are built on first reference and reused under
 * their case-folded band name.
 */
#include "platform/windows/forms/qt_command_bar.h"

#include "platform/windows/command_bar.h"
#include "platform/windows/forms/elided_label.h"
#include "platform/windows/forms/mdi_scrolling.h"
#include "platform/windows/icon_theme.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Case-folding makes look-ups by band name ignore case, so "Edit" and "edit" reach the same menu
// or toolbar.
QString key(const QString &name) { return name.toCaseFolded(); }

// A square of a colour with a thin frame, the picture of a palette's colour tool.
QIcon swatchIcon(const QColor &colour)
{
    // The fill covers pixels 1 to 14 and the one-pixel pen outlines the same pixels, leaving a
    // transparent one-pixel margin around the 16×16 square.
    QPixmap square(16, 16);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.fillRect(1, 1, 14, 14, colour);
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(1, 1, 13, 13);
    return QIcon(square);
}

} // namespace

QtCommandBar::QtCommandBar(CommandBar &bar, QMainWindow &window) : bar(bar), window(window)
{
    for (CommandBand *band : bar.bands()) {
        switch (band->kind()) {
        case BandKind::MenuBar: buildMenuBar(band); break;
        case BandKind::ToolBar: buildToolBar(band); break;
        case BandKind::StatusBar: buildStatusBar(band); break;
        // A popup band gets its menu even when no tool refers to it; if an earlier band already
        // built it, popupMenu returns that one.
        case BandKind::Popup: popupMenu(band->name()); break;
        }
        connect(band, &CommandBand::changed, this, [this, band] { syncBand(band); });
        // The first sync applies the band's visibility before any changed signal arrives.
        syncBand(band);
    }
    connect(&bar, &CommandBar::popupRequested, this, [this](CommandBand *band, const QPoint &at) {
        // A band with no built menu gives null here, and the request is ignored.
        if (QMenu *popup = menus.value(key(band->name())))
            popup->popup(at);
    });
    connect(&bar, &CommandBar::displayTooltipsChanged, this, [this](bool shown) {
        // This reaches only the menus built so far; later ones take the setting when they are
        // created.
        for (QMenu *popup : std::as_const(menus))
            popup->setToolTipsVisible(shown);
    });
}

QAction *QtCommandBar::action(const QString &toolName) const
{
    CommandTool *tool = bar.tool(toolName);
    // A command tool's own action comes first; a label or combo on a toolbar is reached through
    // the action that holds its widget.
    if (QAction *own = actions.value(tool))
        return own;
    return labelActions.value(tool);
}

QMenu *QtCommandBar::menu(const QString &bandName) const { return menus.value(key(bandName)); }

QToolBar *QtCommandBar::toolBar(const QString &bandName) const
{
    return toolBars.value(key(bandName));
}

QLabel *QtCommandBar::pane(const QString &toolName) const
{
    return labels.value(bar.tool(toolName));
}

QComboBox *QtCommandBar::comboBox(const QString &toolName) const
{
    return combos.value(bar.tool(toolName));
}

void QtCommandBar::buildMenuBar(CommandBand *band)
{
    QMenuBar *menuBar = window.menuBar();
    menuBar->setObjectName(band->name());
    for (CommandTool *tool : band->tools()) {
        // Window lists and labels have no place on a menu bar.
        if (tool->kind() == ToolKind::WindowList || tool->kind() == ToolKind::Label)
            continue;
        QAction *entry = actionFor(tool);
        // popupMenu gives null for an unknown band name, which leaves the entry without a
        // sub-menu.
        if (!tool->popup().isEmpty())
            entry->setMenu(popupMenu(tool->popup()));
        menuBar->addAction(entry);
    }
}

void QtCommandBar::buildToolBar(CommandBand *band)
{
    auto *toolBar = new QToolBar(band->caption(), &window);
    toolBar->setObjectName(band->name());
    // A picture says what a tool is at a glance, its caption says it to everyone.
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    window.addToolBar(Qt::TopToolBarArea, toolBar);
    toolBars.insert(key(band->name()), toolBar);
    for (CommandTool *tool : band->tools()) {
        if (tool->kind() == ToolKind::WindowList)
            continue;
        // A label or combo sits in the toolbar through an action. Qt shows and hides such a widget
        // through that action, so the action goes into labelActions for sync to use.
        if (tool->kind() == ToolKind::Label || tool->kind() == ToolKind::ComboBox) {
            QWidget *widget = tool->kind() == ToolKind::Label
                                  ? static_cast<QWidget *>(labelFor(tool, toolBar))
                                  : comboFor(tool, toolBar);
            QAction *entry = toolBar->addWidget(widget);
            entry->setObjectName(tool->name());
            labelActions.insert(tool, entry);
            // labelFor and comboFor only register the tool, so the first sync happens here.
            sync(tool);
            continue;
        }
        QAction *entry = actionFor(tool);
        toolBar->addAction(entry);
        if (tool->popup().isEmpty())
            continue;
        // The arrow of a drop-down button opens its popup, the button itself is a command; a
        // sub-menu button only opens the popup.
        if (auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(entry))) {
            // A tool that a menu lists as well carries its popup on its action already; the
            // button shows that one rather than a menu of the action.
            QMenu *popup = popupMenu(tool->popup());
            if (entry->menu() != popup)
                button->setMenu(popup);
            // DropDown makes a split button; every other tool with a popup opens it at once.
            button->setPopupMode(tool->kind() == ToolKind::DropDown ? QToolButton::MenuButtonPopup
                                                                    : QToolButton::InstantPopup);
        }
    }
}

void QtCommandBar::buildStatusBar(CommandBand *band)
{
    statusPanes = window.statusBar();
    statusPanes->setObjectName(band->name());
    // When no tool stretches, the first label pane takes the spare width. For panes A, B and C
    // with no stretch set, only A gets factor 1. When any tool does stretch, only those tools
    // stretch.
    bool anyStretches = false;
    for (CommandTool *tool : band->tools())
        anyStretches = anyStretches || tool->stretches();
    bool first = true;
    for (CommandTool *tool : band->tools()) {
        // Buttons use the same shared action as the tool's other places, so a click goes through
        // bar.click as well.
        if (tool->kind() == ToolKind::Command) {
            // A button of the band, such as the steps through a list of days.
            auto *button = new QToolButton(statusPanes);
            button->setObjectName(tool->name());
            button->setAutoRaise(true);
            button->setDefaultAction(actionFor(tool));
            statusPanes->addWidget(button);
            statusButtons.insert(tool, button);
            sync(tool);
            continue;
        }
        if (tool->kind() != ToolKind::Label)
            continue;
        // A pane is a stack: its text label, or a widget of the program put in its place.
        auto *box = new QWidget(statusPanes);
        // The label becomes page 0 of the box's stacked layout; setPaneWidget later finds this
        // layout through the label's parent.
        auto *stack = new QStackedLayout(box);
        stack->addWidget(labelFor(tool, box, true));
        const bool stretches = anyStretches ? tool->stretches() : first;
        statusPanes->addWidget(box, stretches ? 1 : 0);
        // first is cleared only by label panes, so command buttons before them don't count as the
        // first pane.
        first = false;
        sync(tool);
    }
}

QMenu *QtCommandBar::popupMenu(const QString &bandName)
{
    if (QMenu *existing = menus.value(key(bandName)))
        return existing;
    CommandBand *band = bar.band(bandName);
    if (!band)
        return nullptr;
    // The window becomes the menu's parent, so it keeps the menu for as long as it lives.
    auto *popup = new QMenu(band->caption(), &window);
    popup->setObjectName(band->name());
    popup->setToolTipsVisible(bar.displayTooltips());
    // The menu is stored before it is filled, so a band whose tools point back to it, directly or
    // in a cycle, finds this menu instead of recursing without end.
    menus.insert(key(bandName), popup);
    fillMenu(popup, band);
    return popup;
}

void QtCommandBar::fillMenu(QMenu *popup, CommandBand *band)
{
    for (CommandTool *tool : band->tools()) {
        if (tool->kind() == ToolKind::WindowList) {
            // Marks where the entries of the open child windows go each time the menu opens.
            auto *place = popup->addAction(QString());
            // The hidden placeholder takes no room in the menu; it only marks the position.
            place->setVisible(false);
            connect(popup, &QMenu::aboutToShow, this,
                    [this, popup, place] { listWindows(popup, place); });
            continue;
        }
        QAction *entry = actionFor(tool);
        if (!tool->popup().isEmpty())
            entry->setMenu(popupMenu(tool->popup()));
        popup->addAction(entry);
    }
}

QAction *QtCommandBar::actionFor(CommandTool *tool)
{
    // One action per tool is shared by the menu bar, every toolbar, every popup and status
    // buttons, so a single sync updates all of them.
    if (QAction *existing = actions.value(tool))
        return existing;
    auto *entry = new QAction(&window);
    entry->setObjectName(tool->name());
    entry->setSeparator(tool->kind() == ToolKind::Separator);
    actions.insert(tool, entry);
    connect(entry, &QAction::triggered, this, [this, tool] {
        // Qt turns the check mark of a checkable action over by itself; the tool's state is
        // the one that counts, and its handler decides what changes.
        sync(tool);
        bar.click(tool);
    });
    // watch connects the tool's changed signal only once; sync then fills in the text, icon and
    // state.
    watch(tool);
    sync(tool);
    return entry;
}

QLabel *QtCommandBar::labelFor(CommandTool *tool, QWidget *parent, bool statusPane)
{
    // Only status panes get an ElidedLabel; toolbar labels keep their full text.
    QLabel *label = statusPane ? new ElidedLabel(parent) : new QLabel(parent);
    label->setObjectName(tool->name());
    label->setTextFormat(Qt::PlainText);   // database and file names are shown as they are
    // The filter turns a left-button release on the label into a click (see eventFilter).
    label->installEventFilter(this);
    // labels is a multi-hash because one tool may show as a label in several places.
    labels.insert(tool, label);
    watch(tool);
    return label;
}

QComboBox *QtCommandBar::comboFor(CommandTool *tool, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(tool->name());
    combo->setEditable(true);
    // Typed text is never added to the list; the list comes only from the tool's items.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combos.insert(tool, combo);
    // A pick from the list and a text typed and confirmed both count as a change.
    connect(combo, &QComboBox::textActivated, this, [this, tool](const QString &text) {
        bar.comboChange(tool->name(), text);
    });
    watch(tool);
    return combo;
}

void QtCommandBar::watch(CommandTool *tool)
{
    // A tool that appears in several places would otherwise get one connection per place and be
    // synced that many times per change.
    if (watchedTools.contains(tool))
        return;
    watchedTools.insert(tool);
    connect(tool, &CommandTool::changed, this, [this, tool] { sync(tool); });
}

void QtCommandBar::sync(CommandTool *tool)
{
    if (QAction *entry = actions.value(tool)) {
        entry->setText(tool->caption());
        entry->setToolTip(tool->tipText());
        // A valid swatch colour comes first, then a named theme icon, otherwise no icon.
        entry->setIcon(tool->swatch().isValid() ? swatchIcon(tool->swatch())
                       : tool->iconName().isEmpty() ? QIcon()
                                                    : IconTheme::icon(tool->iconName()));
        entry->setEnabled(tool->usable());
        entry->setVisible(tool->visible());
        // Only a checked tool is checkable, so that unchecked items show no empty check box.
        if (tool->checked()) {
            entry->setCheckable(true);
            entry->setChecked(true);
        } else {
            entry->setChecked(false);
            entry->setCheckable(false);
        }
    }
    const QList<QLabel *> shown = labels.values(tool);
    for (QLabel *label : shown) {
        label->setText(tool->caption());
        label->setToolTip(tool->tipText());
        label->setEnabled(tool->usable());
        // A status pane's label sits in a box whose parent is the status bar. Hiding the box hides
        // the pane and any widget hosted in it, and the status bar closes the gap. Toolbar labels
        // hide through labelActions instead.
        if (label->parentWidget() && label->parentWidget()->parentWidget() == statusPanes)
            label->parentWidget()->setVisible(tool->visible());
    }
    const QList<QAction *> entries = labelActions.values(tool);
    for (QAction *entry : entries) {
        entry->setVisible(tool->visible());
        entry->setEnabled(tool->usable());
    }
    const QList<QWidget *> buttons = statusButtons.values(tool);
    for (QWidget *button : buttons)
        button->setVisible(tool->visible());
    if (QComboBox *combo = combos.value(tool)) {
        // Clearing, refilling and setting the edit text would emit the combo's signals; blocking
        // them keeps these updates from reaching connected handlers.
        const QSignalBlocker quiet(combo);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        // Refilling only when the list differs avoids clearing it on every change of caption or
        // tip.
        if (shown != tool->items()) {
            combo->clear();
            combo->addItems(tool->items());
        }
        // The caption is the combo's text, and it is set after any refill because clear() empties
        // it.
        combo->setEditText(tool->caption());
        combo->setToolTip(tool->tipText());
        combo->setEnabled(tool->usable());
    }
}

void QtCommandBar::syncBand(CommandBand *band)
{
    switch (band->kind()) {
    case BandKind::MenuBar: window.menuBar()->setVisible(band->visible()); break;
    case BandKind::ToolBar:
        if (QToolBar *toolBar = toolBars.value(key(band->name())))
            toolBar->setVisible(band->visible());
        break;
    case BandKind::StatusBar:
        // statusPanes stays null until a status band has been built.
        if (statusPanes)
            statusPanes->setVisible(band->visible());
        break;
    case BandKind::Popup: break;
    }
}

void QtCommandBar::setPaneWidget(const QString &toolName, QWidget *widget)
{
    QLabel *label = pane(toolName);
    // A label outside a status pane, such as one on a toolbar, has no stacked layout, so nothing
    // happens.
    auto *stack = label && label->parentWidget()
                      ? qobject_cast<QStackedLayout *>(label->parentWidget()->layout())
                      : nullptr;
    if (!stack)
        return;
    // take removes the record; it goes back at the end only while a widget is shown.
    HostedWidget hosted = paneWidgets.take(label);
    // A QPointer that nulled itself because its widget was deleted skips this step.
    if (hosted.widget && hosted.widget != widget) {
        // The widget goes back to where it came from, a window again if it was one.
        stack->removeWidget(hosted.widget);
        hosted.widget->hide();
        hosted.widget->setParent(hosted.parent, hosted.flags);
    }
    if (!widget) {
        stack->setCurrentWidget(label);
        return;
    }
    // Passing the widget that is already shown keeps its first record, instead of recording the
    // pane's box as its home.
    if (hosted.widget != widget) {
        // The parent and flags are read before addWidget reparents the widget into the box.
        hosted = HostedWidget{widget, widget->parentWidget(), widget->windowFlags()};
        stack->addWidget(widget);
    }
    paneWidgets.insert(label, hosted);
    stack->setCurrentWidget(widget);
}

void QtCommandBar::setWindowListArea(QMdiArea *area) { windowArea = area; }

void QtCommandBar::listWindows(QMenu *popup, QAction *place)
{
    // operator[] creates the list on the first opening. The entries of the previous opening are
    // deleted before the list is rebuilt, so they never pile up.
    QList<QAction *> &entries = windowEntries[popup];
    qDeleteAll(entries);
    entries.clear();
    // Without an area the menu shows no window entries.
    if (!windowArea)
        return;
    const QList<QAction *> present = popup->actions();
    // With the actions [Cascade, placeholder, Close], before is Close and the entries go between.
    // When the placeholder is last, value() gives null and insertAction appends.
    QAction *before = present.value(present.indexOf(place) + 1, nullptr);
    const QList<QMdiSubWindow *> children = windowArea->subWindowList();
    for (int i = 0; i < children.size(); ++i) {
        // The QPointer makes a later trigger do nothing once the window is gone.
        QPointer<QMdiSubWindow> child = children[i];
        // For i = 0 and a window titled Report this gives "&1 Report", with 1 as the mnemonic.
        auto *entry = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(child->windowTitle()),
                                  popup);
        entry->setCheckable(true);
        // Only the active window carries a check mark.
        entry->setChecked(child == windowArea->activeSubWindow());
        connect(entry, &QAction::triggered, this, [this, child] {
            if (child && windowArea) {
                windowArea->setActiveSubWindow(child);
                // The chosen window may stand beyond the area's edges.
                MdiScrolling::bringIntoView(*windowArea, child);
            }
        });
        popup->insertAction(before, entry);
        entries.append(entry);
    }
}

bool QtCommandBar::eventFilter(QObject *watched, QEvent *event)
{
    // A release counts as a click only for the left button, inside the label, on a usable tool, so
    // dragging off the label cancels it.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *label = qobject_cast<QLabel *>(watched);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        CommandTool *tool = label ? labels.key(label) : nullptr;
        if (tool && tool->usable() && mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint()))
            bar.click(tool);
    }
    // The event is never swallowed; the label still gets it.
    return QObject::eventFilter(watched, event);
}
