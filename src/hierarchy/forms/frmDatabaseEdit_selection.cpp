// Node selection in the database editor: the buttons, panels and loads of the selected level.
#include "documents/machine_note.h"
#include "documents/machine_picture.h"
#include "hierarchy/fitted_font.h"
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "hierarchy/forms/setting_panel.h"
#include "hierarchy/tree_loading.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/image_list.h"
#include "platform/windows/forms/elided_label.h"
#include "shared/action_lock_wait.h"
#include "shared/globals.h"
#include "shared/notepad_machine.h"
#include "shared/translation.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <optional>

using DatabaseEdit::Level;

namespace {

void apply(QToolButton *button, const DatabaseEdit::ButtonState &state)
{
    if (state.picture)
        button->setIcon(ImageList::ImageListTree().icon(*state.picture));
    if (state.enabled)
        button->setEnabled(*state.enabled);
}

} // namespace

void frmDatabaseEdit::applyButtons(Level level)
{
    const DatabaseEdit::LevelButtons b = DatabaseEdit::buttonsFor(level);
    apply(cmdAdd, b.add);
    apply(cmdDelete, b.remove);
    apply(cmdRename, b.rename);
    apply(cmdShow, b.show);
    if (b.showFollowsList)
        cmdShow->setEnabled(lvListView->list().rowCount() > 0 && contributed.trendOpener(level));
    // A panel button works only where its panel can be made.
    const auto made = [this](DatabaseEdit::PanelKind kind) { return contributed.panel(kind) != nullptr; };
    const bool alarmPanelMade = made(level == Level::Direction ? DatabaseEdit::PanelKind::AlarmLimits
                                                               : DatabaseEdit::PanelKind::ManualEntrySettings);
    cmdSetAlarm->setEnabled(b.setAlarm && alarmPanelMade);
    cmdSetRoute->setEnabled(b.setRoute && made(DatabaseEdit::PanelKind::RouteSettings));
    const auto brought = [this](DatabaseEdit::Command command) {
        return contributed.command(command) != nullptr;
    };
    if (b.copyFromTemplate)
        cmdCopyFromTempl->setEnabled(*b.copyFromTemplate
                                     && brought(DatabaseEdit::Command::CopyFromTemplate));
    if (b.copyToTemplate)
        cmdCopyToTempl->setEnabled(*b.copyToTemplate && brought(DatabaseEdit::Command::CopyToTemplate));
}

QString frmDatabaseEdit::sizeText(std::int32_t bytes) const
{
    return QString::number(bytes) + QLatin1Char(' ')
           + ModShare::TranslateMessage(QStringLiteral("bytes"), 106);
}

void frmDatabaseEdit::followMachine(std::int32_t machineId)
{
    SelectedMachineID = machineId;
    modGeneral::SetNotepadMachine(SelectedMachineID, modGeneral::NoNoteDate);
}

void frmDatabaseEdit::showSelectionNames()
{
    const QString key = selectedKey();
    StatusPanel1->setText(tree().fullPath(key));
    const KeyedTreeNode current = tree().node(key);
    switch (selectedNode().level) {
    case Level::Machine:
        setMachineName(current.text());
        break;
    case Level::VibrationPoint:
        setMachineName(current.parent().text());
        break;
    default:
        break;   // the panel shows no machine
    }
}

void frmDatabaseEdit::setMachineName(const QString &name)
{
    // Below this size a bold name is no longer read at a glance.
    constexpr double SmallestPoints = 7.5;
    lblMachineName->setFont(FittedFont::fitting(machineNameFont(), {name},
                                                lblMachineName->contentsRect().size(),
                                                SmallestPoints));
    lblMachineName->setText(name);
    lblMachineName->setToolTip(lblMachineName->shownText() == name ? QString() : name);
}

void frmDatabaseEdit::showMachinePanel()
{
    Label4->setText(ModShare::TranslateMessage(QStringLiteral("Picture size"), 126)
                    + QLatin1Char(':'));
    fitLabel4();
    readMachinePanel();
    // The description window is another subsystem's; without it the button stays disabled.
    cmdDescription->setEnabled(dynamic_cast<NotepadMachineWindow *>(
                                   globals().DescriptionWindow.data())
                               && qobject_cast<QWidget *>(globals().DescriptionWindow.data()));
    cmdBrowse->show();
    cmdZoom->show();
    cmdZoom->setEnabled(contributed.command(DatabaseEdit::Command::ZoomPicture) != nullptr);
    picBear->show();
    Frame1->hide();
    Frame2->show();
    Frame3->show();
}

void frmDatabaseEdit::tvTreeView_NodeClick(const QString &nodeKey)
{
    Q_UNUSED(nodeKey);
    if (FormLoading)
        return;
    if (!storeNoteBeforeLeaving())
        return;
    const DatabaseEdit::NodeKey node = selectedNode();
    // The open panels that follow the selection store what they hold for their item first; one
    // the user keeps on its item keeps the window on it too, so that the tree, the list and the
    // panels show one item.
    // One action: a lock the panels' stores met keeps the reads after them from waiting again,
    // though the question lets events run.
    ActionLockWait lockWait;
    // Open while the panels move below, which take their answers from it.
    std::optional<PanelMove> move(std::in_place);
    const SettingPanel *kept = PanelMove::firstKeeping(panelsFollowing(node), node.id);
    lockWait.afterStep();
    if (kept) {
        // The move is over: going back is no move of the panels.
        move.reset();
        backToPanelItem(node.level, kept->itemId());
        return;
    }
    cmdShow->setProperty("Tag", QStringLiteral("Tree"));
    const QString key = selectedKey();
    shownKey = key;
    showSelectionNames();

    // Handles, not copies: the fills below add nodes, and the texts are read once they are in.
    const KeyedTreeNode current = tree().node(key);
    const KeyedTreeNode parent = current.parent();
    const auto idOf = [](const KeyedTreeNode &n) {
        return n ? DatabaseEdit::parseNodeKey(n.key()).id : 0;
    };
    Connection *connection = openMainConnection();

    switch (node.level) {
    case Level::Machine:
        applyButtons(node.level);
        if (connection)
            modDatabase::FillTreePoints(*connection, tree(), node.id, 0);
        followMachine(node.id);
        showMachinePanel();
        break;
    case Level::VibrationPoint:
        applyButtons(node.level);
        followMachine(idOf(parent));
        showMachinePanel();
        break;
    case Level::ValuePoint:
    case Level::Direction: {
        lvListView->list().clear();
        const bool direction = node.level == Level::Direction;
        fillList(node.level, node.id);
        applyButtons(node.level);
        const KeyedTreeNode machine = direction ? parent.parent() : parent;
        followMachine(idOf(machine));
        // Open panels follow the selection; the other kind's panel keeps its item.
        if (panelShown(DatabaseEdit::PanelKind::AlarmLimits)
            || panelShown(DatabaseEdit::PanelKind::ManualEntrySettings))
            cmdSetAlarm_Click();
        if (direction)
            followRoutePanel(node.id);
        Frame1->move(Frame3->pos());
        Frame1->show();
        Frame2->show();
        Frame3->hide();
        break;
    }
    case Level::Root:
        applyButtons(node.level);
        followNoMachine();
        break;
    case Level::Plant:
        for (QPushButton *button : {cmdSetAlarm, cmdSetRoute, cmdCopyFromTempl, cmdCopyToTempl})
            button->setEnabled(false);
        if (connection)
            modDatabase::FillTreeMachines(*connection, tree(), node.id, 0);
        applyButtons(node.level);
        followNoMachine();
        break;
    case Level::Other:
        followNoMachine();
        cmdSetAlarm->setEnabled(false);
        cmdSetRoute->setEnabled(false);
        break;
    }
}

void frmDatabaseEdit::backToPanelItem(Level level, std::int32_t itemId)
{
    // The panel kept the item it holds, whatever the window showed last (a machine clicked
    // between): the tree, the path, the list and the followed machine go back to that item. The
    // panel follows it already, so nothing is asked or stored on the way.
    QString key;
    for (const QString &candidate : tree().keys()) {
        const DatabaseEdit::NodeKey parsed = DatabaseEdit::parseNodeKey(candidate);
        if (parsed.level == level && parsed.id == itemId) {
            key = candidate;
            break;
        }
    }
    if (key.isEmpty() || key == shownKey) {
        // An item this tree does not hold (another window moved the panel) leaves the window on
        // what it shows.
        if (tree().contains(shownKey))
            tree().select(shownKey);
        return;
    }
    tree().select(key);
    tvTreeView_NodeClick(key);
}

void frmDatabaseEdit::followNoMachine()
{
    // Label2 shows where all three frames are hidden.
    followMachine(0);
    Frame1->hide();
    Frame2->hide();
    Frame3->hide();
}

void frmDatabaseEdit::RefillList(Level level)
{
    const DatabaseEdit::NodeKey node = selectedNode();
    if (node.level == level)
        fillList(level, node.id);
}

void frmDatabaseEdit::fillList(Level level, std::int32_t id)
{
    DatabaseEdit::ListContribution *list = contributed.list(level);
    if (!list)
        return;
    const bool read = list->fill(*this, id);
    // A fill that failed, or whose last statement met the lock, did not read the whole list:
    // the reason stands in its place, as it does for a lock.
    const Connection *connection = openMainConnection();
    listUnread = connection && (!read || connection->lastErrorIsLocked());
    lblListUnread->setText(listUnread ? connection->lastError() : QString());
    lblListUnread->setVisible(listUnread);
    lblListUnread->raise();
}
