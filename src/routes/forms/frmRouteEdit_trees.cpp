// The route editor's two trees: the database tree that plants and machines are added from, the
// route tree with its setting panels, and the commands on the route's elements.
#include "hierarchy/forms/frmAlarmSetting.h"
#include "hierarchy/tree_loading.h"
#include "manualentry/forms/frmMESetting.h"
#include "platform/windows/forms/child_frame.h"
#include "shared/tree_node_key.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/icon_theme.h"
#include "platform/views/list_items.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/busy_pointer.h"
#include "routes/forms/frmRouteEdit.h"
#include "routes/forms/frmRouteSetting.h"
#include "routes/route_entries.h"
#include "routes/route_keys.h"
#include "routes/route_lists.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/refused_change.h"
#include "shared/translation.h"
#include "platform/windows/forms/key_codes.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <optional>

using ModShare::TranslateMessage;
using RouteElements::Face;

namespace {

using ChildFrame::frameOf;

bool isOpen(QWidget *window)
{
    return window && !frameOf(window)->isHidden();
}

// The loaded panel of a kind, whoever opened it; null when none is loaded.
template <typename Panel> Panel *loadedPanel(const char *name)
{
    return Forms::firstLoaded<Panel>(QString::fromLatin1(name));
}

// The loaded panel of a kind, or a new one in the main window, hidden.
template <typename Panel> Panel *panel(MainWindowServices &mainWindow, const char *name)
{
    if (Panel *open = loadedPanel<Panel>(name))
        return open;
    auto *made = new Panel(mainWindow);
    QMdiSubWindow *sub = mainWindow.childArea().addSubWindow(made);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->hide();
    return made;
}

void showPanel(QWidget *window)
{
    QWidget *frame = frameOf(window);
    frame->show();
    window->show();
    frame->raise();
}

} // namespace

void frmRouteEdit::tvTreeView_NodeClick(const QString &key)
{
    if (routeList().rowCount() == 0) {
        cmdAddMachine->setEnabled(false);
        return;
    }
    cmdAddMachine->setEnabled(true);
    const auto node = modDatabase::ParseTreeNodeKey(key);
    if (!node || node->letter != QLatin1Char('I'))
        return;
    // The machines load into the selected node; an arrow click may not have selected it.
    databaseTree().select(key);
    const bool firstLoad = databaseTree().childCount(key) == 0;
    if (Connection *connection = openMainConnection())
        modDatabase::FillTreeMachines(*connection, databaseTree(), node->id, 0);
    // Machines loaded by this click are shown.
    if (firstLoad && databaseTree().childCount(key) > 0)
        databaseTree().setExpanded(key, true);
    // Points and directions are never shown here: a machine does not open.
    for (const QString &machine : databaseTree().children(key))
        databaseTree().setChildrenPending(machine, false);
}

void frmRouteEdit::cmdAddMachine_Click()
{
    const std::int32_t routeId = selectedRouteId();
    Connection *connection = openMainConnection();
    if (databaseTree().count() < 2 || routeList().rowCount() == 0 || routeId == 0 || !connection)
        return;
    std::optional<BusyPointer> busy(std::in_place);
    const KeyedTreeNode selected = databaseTree().node(databaseTree().selectedKey());
    const auto node = modDatabase::ParseTreeNodeKey(selected.key());
    std::int32_t plantEntryId = 0;
    QString plantText;
    bool refused = false;
    if (node && node->letter == QLatin1Char('I')) {
        refused = !modDatabase::AddPlantToRoute(*connection, routeId, node->id, plantEntryId,
                                                mode.includeManualEntry);
        plantText = selected.text();
    } else if (node && node->letter == QLatin1Char('M')) {
        const KeyedTreeNode plant = selected.parent();
        const auto plantKey = modDatabase::ParseTreeNodeKey(plant.key());
        // No new entry and a reason: the engine refused (a machine already in the route leaves
        // no reason, and its message was shown).
        if (plantKey && plantKey->letter == QLatin1Char('I'))
            refused = modDatabase::AddMachineToRoute(*connection, routeId, node->id, plantKey->id,
                                                     true, plantEntryId, mode.includeManualEntry)
                          == 0
                      && !connection->lastError().isEmpty();
        plantText = plant.text();
    }
    if (refused) {
        // Nothing was added and the route stays as it was; the user learns why.
        busy.reset();
        ModShare::ReportRefusedChange(connection->lastError(), windowTitle());
        return;
    }
    if (!modDatabase::FillRouteTreeMachines(*connection, routeTree(), plantEntryId, plantText)) {
        // The entries were added but could not be read back: the route is read again whole,
        // and a lock that keeps it back is told in its place.
        busy.reset();
        ShowSelectedRoute();
        return;
    }
    // The root of a route that has entries now shows so.
    if (routeTree().childCount(QStringLiteral("R")) > 0)
        routeTree().setImage(QStringLiteral("R"), RouteKeys::Image::RouteRow);
    UpDateStatistics();
}

void frmRouteEdit::tvRoute_NodeClick(const QString &key)
{
    followNode(key, false);
}

void frmRouteEdit::tvRoute_DblClick()
{
    followNode(routeTree().selectedKey(), true);
}

void frmRouteEdit::followNode(const QString &key, bool open)
{
    const KeyedTreeNode node = routeTree().node(key);
    const auto parsed = RouteKeys::ParseTreeKey(key);
    const auto tag = RouteKeys::ParseTag(node.tag());
    std::optional<std::int32_t> keptItem;
    if (parsed && tag && parsed->letter == QLatin1Char('D'))
        keptItem = followDirection(key, tag->id, open);
    else if (parsed && tag && isValuePoint(parsed->letter))
        keptItem = followValuePoint(key, tag->id, open);
    if (keptItem) {
        // The tree goes back to the item the panel kept, whatever was shown last (a machine
        // clicked between); one this route does not hold leaves the tree on what it showed.
        QString back = keyOfItem(key, *keptItem);
        if (back.isEmpty())
            back = shownRouteKey;
        if (!back.isEmpty() && routeTree().contains(back)) {
            routeTree().select(back);
            showRouteNode(back);
        }
        return;
    }
    showRouteNode(key);
}

QString frmRouteEdit::keyOfItem(const QString &like, std::int32_t itemId) const
{
    // The item is of the kind the clicked node is of: a direction, or a value point (one
    // settings window follows every kind of them).
    const auto clicked = RouteKeys::ParseTreeKey(like);
    for (const QString &candidate : routeTree().keys()) {
        const auto parsed = RouteKeys::ParseTreeKey(candidate);
        const auto tag = RouteKeys::ParseTag(routeTree().node(candidate).tag());
        if (!clicked || !parsed || !tag || tag->id != itemId)
            continue;
        const bool sameKind = clicked->letter == QLatin1Char('D')
                                  ? parsed->letter == QLatin1Char('D')
                                  : isValuePoint(parsed->letter);
        if (sameKind)
            return candidate;
    }
    return {};
}

void frmRouteEdit::showRouteNode(const QString &key)
{
    const KeyedTreeNode node = routeTree().node(key);
    shownRouteKey = key;
    if (const auto state = RouteElements::StateAfterClick(key, node.image())) {
        cmdRemove->setEnabled(state->enabled);
        setRemoveFace(state->face);
    }
}

bool frmRouteEdit::isValuePoint(QChar letter)
{
    return letter == QLatin1Char('H') || letter == QLatin1Char('T') || letter == QLatin1Char('Z');
}

std::optional<std::int32_t> frmRouteEdit::followValuePoint(const QString &key,
                                                             std::int32_t pointId, bool open)
{
    // The one settings window of manual-entry, temperature and speed points, which the database
    // editor may have open already.
    frmMESetting *settings = open ? panel<frmMESetting>(mainWindow(), "frmMESetting")
                                  : loadedPanel<frmMESetting>("frmMESetting");
    if (!settings || !(open || isOpen(settings)))
        return std::nullopt;
    // Another point first stores the pending edits of the one shown; a window that keeps the
    // edits the database refused stays on its point, named and read as it is.
    if (!settings->setPointID(pointId)) {
        if (open)
            showPanel(settings);
        return settings->PointID();
    }
    // The point's path as the route names it: plant, machine and point.
    const KeyedTreeNode point = routeTree().node(key);
    const KeyedTreeNode machine = point.parent();
    settings->UpDateStatusBar(machine.parent().text() + QLatin1Char('\\') + machine.text()
                              + QLatin1Char('\\') + point.text());
    settings->UpdateControls();
    if (open)
        showPanel(settings);
    return std::nullopt;
}

std::optional<std::int32_t> frmRouteEdit::followDirection(const QString &key, std::int32_t directionId, bool open)
{
    // The direction's path as the route names it, below the route itself: what a panel that
    // cannot read the direction names it by.
    QStringList names;
    for (KeyedTreeNode node = routeTree().node(key); node && node.key() != QLatin1String("R");
         node = node.parent())
        names.prepend(node.text());
    const QString path = names.join(QLatin1Char('\\'));
    frmAlarmSetting *alarm = open ? panel<frmAlarmSetting>(mainWindow(), "frmAlarmSetting")
                                  : loadedPanel<frmAlarmSetting>("frmAlarmSetting");
    frmRouteSetting *route = open ? panel<frmRouteSetting>(mainWindow(), "frmRouteSetting")
                                  : loadedPanel<frmRouteSetting>("frmRouteSetting");
    QList<DirectionSettingPanel *> following;
    for (DirectionSettingPanel *shown : {static_cast<DirectionSettingPanel *>(alarm),
                                         static_cast<DirectionSettingPanel *>(route)})
        if (shown && (open || isOpen(shown)))
            following.append(shown);
    // Both panels store what they hold for their direction first; one the user keeps on it
    // (edits the database refused) keeps both there, named and read as they are.
    const PanelMove move;
    const SettingPanel *kept =
        PanelMove::firstKeeping(QList<SettingPanel *>(following.begin(), following.end()), directionId);
    if (!kept) {
        for (DirectionSettingPanel *settings : following) {
            if (settings->setDirectionID(directionId)) {
                settings->setTreePath(path);
                settings->UpdateControls();
            }
        }
    }
    if (open) {
        showPanel(alarm);
        showPanel(route);
        // Over the alarm panel, offset down and to the right.
        const QPoint offset(Twips::pixelsX(300), Twips::pixelsY(300));
        frameOf(route)->move(frameOf(alarm)->pos() + offset);
    }
    return kept ? std::optional<std::int32_t>(kept->itemId()) : std::nullopt;
}

void frmRouteEdit::setRemoveFace(Face face)
{
    switch (face) {
    case Face::Remove:
        cmdRemove->setText(TranslateMessage(QStringLiteral("Remove"), 241));
        break;
    case Face::Exclude:
        cmdRemove->setText(TranslateMessage(QStringLiteral("Exclude"), 379));
        break;
    case Face::Include:
        cmdRemove->setText(TranslateMessage(QStringLiteral("Include"), 388));
        break;
    }
    const QIcon icon = IconTheme::icon(face == Face::Include ? QStringLiteral("list-add")
                                                             : QStringLiteral("list-remove"));
    cmdRemove->setIcon(!icon.isNull() ? icon
                                      : style()->standardIcon(face == Face::Include
                                                                  ? QStyle::SP_DialogApplyButton
                                                                  : QStyle::SP_DialogDiscardButton));
    cmdRemove->setProperty("face", int(face));
}

void frmRouteEdit::cmdRemove_Click()
{
    const QString key = routeTree().selectedKey();
    const auto parsed = RouteKeys::ParseTreeKey(key);
    Connection *connection = openMainConnection();
    if (parsed && connection) {
        const QChar letter = parsed->letter;
        if (letter == QLatin1Char('F') || letter == QLatin1Char('M')) {
            const QString question =
                letter == QLatin1Char('F')
                    ? TranslateMessage(QStringLiteral("Remove this department"), 386)
                    : TranslateMessage(QStringLiteral("Remove this machine"), 387);
            if (prompter().message(question + QLatin1Char('?'), MsgButtons::YesNo,
                                   MsgIcon::Exclamation, 1)
                == MsgResult::Yes) {
                if (RouteElements::RemoveEntry(*connection, routeTree(), key)) {
                    // The selection is gone with the entry: nothing is left to remove.
                    cmdRemove->setEnabled(false);
                } else if (!connection->lastError().isEmpty()) {
                    // The entry stays in the tree as it stays in the route.
                    ModShare::ReportRefusedChange(connection->lastError(), windowTitle());
                }
            }
        } else if (const auto toggled = RouteElements::Toggle(*connection, routeTree(), key)) {
            setRemoveFace(toggled->face);
        }
    }
    UpDateStatistics();
}

void frmRouteEdit::cmdUp_Click() { moveSelected(-1); }
void frmRouteEdit::cmdDown_Click() { moveSelected(+1); }

void frmRouteEdit::moveSelected(int step)
{
    if (!CtrlHeld)
        return;
    Connection *connection = openMainConnection();
    QString failure;
    if (!connection || !RouteElements::MoveSelected(*connection, routeTree(), step, &failure)) {
        if (failure.isEmpty()) {
            QApplication::beep();
            return;
        }
        // The tree shows the route as it is stored again, and the user learns why.
        ShowSelectedRoute();
        ModShare::ReportRefusedChange(failure, windowTitle());
        return;
    }
    tvRoute->setFocus();
}

void frmRouteEdit::Form_KeyDown(int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != KeyCode::Ctrl || routeTree().count() <= 1)
        return;
    CtrlHeld = true;
    cmdUp->setEnabled(true);
    cmdDown->setEnabled(true);
}

void frmRouteEdit::Form_KeyUp(int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != KeyCode::Ctrl)
        return;
    CtrlHeld = false;
    cmdUp->setEnabled(false);
    cmdDown->setEnabled(false);
}
