// The setting panels that the database editor opens beside itself for the selected item.
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "hierarchy/forms/setting_panel.h"
#include "platform/windows/forms/child_frame.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/windows/twips.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

using DatabaseEdit::Level;
using DatabaseEdit::PanelKind;

using ChildFrame::frameOf;

SettingPanel *frmDatabaseEdit::panel(PanelKind kind)
{
    QPointer<QWidget> &slot = kind == PanelKind::AlarmLimits     ? alarmPanel
                              : kind == PanelKind::RouteSettings ? routePanel
                                                                 : manualEntryPanel;
    if (!slot) {
        // A panel closed by its own Cancel button is made again, hidden.
        DatabaseEdit::PanelContribution *contribution = contributed.panel(kind);
        if (!contribution)
            return nullptr;
        SettingPanel *made = contribution->makePanel(services);
        if (!made || !made->panelWindow())
            return nullptr;
        QWidget *window = made->panelWindow();
        // A panel that another window opened already keeps its frame.
        const bool framed = qobject_cast<QMdiSubWindow *>(window->parentWidget()) != nullptr;
        if (!framed) {
            // A child window with a fixed border and no minimise or maximise button.
            QMdiSubWindow *sub = services.childArea().addSubWindow(
                window, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                            | Qt::MSWindowsFixedSizeDialogHint);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->hide();
        }
        slot = window;
    }
    return dynamic_cast<SettingPanel *>(slot.data());
}

bool frmDatabaseEdit::panelShown(PanelKind kind)
{
    const QPointer<QWidget> &slot = kind == PanelKind::AlarmLimits     ? alarmPanel
                                    : kind == PanelKind::RouteSettings ? routePanel
                                                                       : manualEntryPanel;
    // Shown by the editor, whether or not the main window is on the screen yet.
    return slot && !frameOf(slot)->isHidden();
}

void frmDatabaseEdit::showPanel(PanelKind kind, SettingPanel &settings, bool place)
{
    QWidget *window = settings.panelWindow();
    QWidget *panelFrame = frameOf(window);
    if (place) {
        QWidget *editorFrame = frame();
        const QScreen *screen = QGuiApplication::primaryScreen();
        DatabaseEdit::PanelGeometry g;
        g.editorLeft = Twips::fromPixelsX(editorFrame->x());
        g.editorTop = Twips::fromPixelsY(editorFrame->y());
        g.editorWidth = Twips::fromPixelsX(editorFrame->width());
        g.titleHeight = Twips::fromPixelsY(editorFrame->height() - height());
        g.panelWidth = Twips::fromPixelsX(panelFrame->width());
        g.screenWidth = screen ? Twips::fromPixelsX(screen->geometry().width()) : 0;
        g.mainInnerWidth = Twips::fromPixelsX(services.childArea().viewport()->width());
        g.panelHeight = Twips::fromPixelsY(panelFrame->height());
        g.mainInnerHeight = Twips::fromPixelsY(services.childArea().viewport()->height());
        const DatabaseEdit::PanelPlacement p = DatabaseEdit::placeBeside(kind, g);
        editorFrame->move(Twips::pixelsX(p.editorLeft), editorFrame->y());
        panelFrame->move(Twips::pixelsX(p.panelTopLeft.x()), Twips::pixelsY(p.panelTopLeft.y()));
    }
    panelFrame->show();
    window->show();
    panelFrame->raise();
}

void frmDatabaseEdit::cmdSetRoute_Click()
{
    const DatabaseEdit::NodeKey node = selectedNode();
    if (node.level != Level::Direction)
        return;
    if (panelShown(PanelKind::RouteSettings)) {
        frameOf(routePanel)->raise();
        return;
    }
    SettingPanel *route = panel(PanelKind::RouteSettings);
    if (!route)
        return;
    // A panel that is not shown holds no edits to keep.
    if (route->setItemId(node.id))
        route->UpdateControls();
    showPanel(PanelKind::RouteSettings, *route, true);
}

void frmDatabaseEdit::followRoutePanel(std::int32_t directionId)
{
    if (!panelShown(PanelKind::RouteSettings))
        return;
    // A panel that keeps its direction's edits the database refused stays on that direction.
    auto *route = dynamic_cast<SettingPanel *>(routePanel.data());
    if (route && route->setItemId(directionId))
        route->UpdateControls();
}

void frmDatabaseEdit::cmdSetAlarm_Click()
{
    const DatabaseEdit::NodeKey node = selectedNode();
    PanelKind kind;
    if (node.level == Level::Direction)
        kind = PanelKind::AlarmLimits;
    else if (node.level == Level::ValuePoint)
        kind = PanelKind::ManualEntrySettings;
    else
        return;
    const bool wasShown = panelShown(kind);
    SettingPanel *settings = panel(kind);
    if (!settings)
        return;
    if (!settings->setItemId(node.id)) {
        // The panel keeps its item with the edits the database refused: it names and reads
        // nothing of the selected one, and comes to the front as it is.
        showPanel(kind, *settings, !wasShown);
        return;
    }
    if (kind == PanelKind::ManualEntrySettings) {
        // The point's path: plant, machine and point as the tree names them.
        const KeyedTreeNode point = tree().node(selectedKey());
        const KeyedTreeNode machine = point.parent();
        settings->UpDateStatusBar(machine.parent().text() + QLatin1Char('\\') + machine.text()
                                  + QLatin1Char('\\') + point.text());
    }
    settings->UpdateControls();
    showPanel(kind, *settings, !wasShown);
}

QList<SettingPanel *> frmDatabaseEdit::panelsFollowing(const DatabaseEdit::NodeKey &node)
{
    // A panel that is not shown holds no edits, and the alarm panel that an open manual-entry
    // panel brings up for a direction is a new one: neither has anything to keep.
    QList<PanelKind> kinds;
    if (node.level == Level::Direction)
        kinds = {PanelKind::AlarmLimits, PanelKind::RouteSettings};
    else if (node.level == Level::ValuePoint)
        kinds = {PanelKind::ManualEntrySettings};
    QList<SettingPanel *> following;
    for (const PanelKind kind : kinds)
        if (panelShown(kind))
            if (SettingPanel *shown = panel(kind))
                following.append(shown);
    return following;
}

QList<QPointer<QObject>> frmDatabaseEdit::closedWithEditor() const
{
    QList<QPointer<QObject>> windows;
    // Form_Unload closes the description window first, then the panels.
    windows.append(globals().DescriptionWindow.data());
    for (const QPointer<QWidget> &slot : {alarmPanel, routePanel, manualEntryPanel})
        if (slot)
            windows.append(slot.data());
    return windows;
}

void frmDatabaseEdit::unloadPanels()
{
    // The editor closes after its panels; one that still refuses (a database change or a
    // window destroyed without closing) goes on without the editor.
    for (QPointer<QWidget> *slot : {&alarmPanel, &routePanel, &manualEntryPanel}) {
        if (*slot)
            frameOf(*slot)->close();
        *slot = nullptr;
    }
}
