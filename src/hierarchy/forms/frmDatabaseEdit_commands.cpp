// Add, rename and delete of the tree items in the database editor.
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "shared/forms/frmEditItem.h"
#include "hierarchy/hierarchy_records.h"
#include "hierarchy/cascade_deletes.h"
#include "shared/name_entry.h"
#include "hierarchy/tree_loading.h"
#include "hierarchy/forms/frmNewPoint.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/windows/prompter.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "shared/refused_change.h"

#include <optional>

using DatabaseEdit::Level;

namespace {

QString msg(const char *english, int number)
{
    return ModShare::TranslateMessage(QString::fromLatin1(english), number);
}

// Adds the row under the selected level; newId is set when it was added.
modDatabase::HierarchyResult addRecord(Connection &connection, Level under,
                                       std::int32_t parentId, const QString &name,
                                       std::uint8_t pointKind, std::int32_t &newId)
{
    switch (under) {
    case Level::Root:
        return modDatabase::AddPlant(connection, name, newId);
    case Level::Plant:
        return modDatabase::AddMachine(connection, parentId, name, newId);
    case Level::Machine:
        return modDatabase::AddPoint(connection, parentId, name, newId, pointKind);
    case Level::VibrationPoint:
        return modDatabase::AddDirection(connection, parentId, name, newId);
    default:
        return {};
    }
}

modDatabase::HierarchyResult renameRecord(Connection &connection, Level level, std::int32_t id,
                                          const QString &name)
{
    switch (level) {
    case Level::Plant:
        return modDatabase::RenamePlant(connection, id, name);
    case Level::Machine:
        return modDatabase::RenameMachine(connection, id, name);
    case Level::VibrationPoint:
    case Level::ValuePoint:
        return modDatabase::RenamePoint(connection, id, name);
    case Level::Direction:
        return modDatabase::RenameDirection(connection, id, name);
    default:
        return {};   // the root's name is the database's, not a row's
    }
}

modDatabase::HierarchyResult deleteRecord(Connection &connection, Level level, std::int32_t id)
{
    switch (level) {
    case Level::Plant:
        return modDatabase::DeletePlant(connection, id);
    case Level::Machine:
        return modDatabase::DeleteMachine(connection, id);
    case Level::VibrationPoint:
    case Level::ValuePoint:
        return modDatabase::DeletePoint(connection, id);
    case Level::Direction:
        return modDatabase::DeleteDirection(connection, id);
    default:
        return {};
    }
}

// Add, rename and delete tell of a change the database refused in one way: a box titled with
// the command, the engine's reason below the sentence.
void reportRefused(const char *command, int number, const QString &reason)
{
    ModShare::ReportRefusedChange(reason, msg(command, number));
}

} // namespace

void frmDatabaseEdit::cmdAdd_Click()
{
    const DatabaseEdit::NodeKey node = selectedNode();
    const std::optional<DatabaseEdit::NewItem> item = DatabaseEdit::newItemUnder(node.level);
    Connection *connection = openMainConnection();
    if (item && connection) {
        QString name;
        std::uint8_t kind = 0;
        const QString defaultName = msg(item->english, item->message);
        if (node.level == Level::Machine) {
            frmNewPoint dialog(&services.ownerWindow());
            dialog.setEditString(defaultName);
            dialog.setNameLimit(NameEntry::HierarchyNameLength);
            dialog.exec();
            kind = dialog.TipPunct();
            name = dialog.RetValue();
        } else {
            name = frmEditItem::Ask(defaultName, &services.ownerWindow(),
                                   NameEntry::HierarchyNameLength);
        }
        std::int32_t id = 0;
        const modDatabase::HierarchyResult added =
            NameEntry::isCancelled(name)
                ? modDatabase::HierarchyResult{}
                : addRecord(*connection, node.level, node.id, name, kind, id);
        if (added) {
            const DatabaseEdit::NewItem made =
                node.level == Level::Machine ? DatabaseEdit::newPointOfKind(kind) : *item;
            const QString parentKey = selectedKey();
            tree().add(parentKey, made.letter + QString::number(id), name, made.picture);
            // The new node shows as the last child of the selected node; the panels stay as
            // they were.
            tree().select(parentKey);
            tree().setExpanded(parentKey, true);
        } else if (added.failed()) {
            // Nothing was added and the tree stays as it was; the user learns why.
            reportRefused("Add", 94, added.error);
        }
    }
    tvTreeView->setFocus();
}

void frmDatabaseEdit::cmdRename_Click()
{
    const QString key = selectedKey();
    const QString name = frmEditItem::Ask(tree().node(key).text(), &services.ownerWindow(),
                                          NameEntry::HierarchyNameLength);
    Connection *connection = openMainConnection();
    if (!NameEntry::isCancelled(name) && connection) {
        const DatabaseEdit::NodeKey node = selectedNode();
        const modDatabase::HierarchyResult renamed =
            renameRecord(*connection, node.level, node.id, name);
        // A refused rename leaves the node's text, as the row kept its name. The path line and
        // the machine panel name the item as the tree does from now on.
        if (renamed) {
            tree().setText(key, name);
            showSelectionNames();
        } else if (renamed.failed())
            reportRefused("Rename", 95, renamed.error);
    }
    tvTreeView->setFocus();
}

void frmDatabaseEdit::cmdDelete_Click()
{
    const QString pane = paneMarker();
    if (pane == QLatin1String("Tree")) {
        deleteTreeItem();
    } else if (pane == QLatin1String("List")) {
        // The list's items are those of the selected node's level.
        if (DatabaseEdit::ListContribution *list = contributed.list(selectedNode().level))
            list->deleteSelected(*this);
    }
}

std::optional<bool> frmDatabaseEdit::hasLowerLevels(const DatabaseEdit::NodeKey &node) const
{
    // Asked of the database, not of the loaded nodes: a plant or machine that was never
    // opened has no child nodes yet, but its rows are there all the same.
    Connection *connection = openMainConnection();
    if (node.level == Level::Other || !connection)
        return tree().childCount(selectedKey()) > 0;
    const bool lower = modDatabase::HasLowerLevels(*connection, selectedKey());
    if (lower && connection->lastErrorIsLocked())
        return std::nullopt;
    return lower;
}

void frmDatabaseEdit::deleteTreeItem()
{
    const QString key = selectedKey();
    const KeyedTreeNode current = tree().node(key);
    const QString parentKey = current.parentKey();
    const QString text = current.text();

    const MsgResult answer =
        prompter().message(msg("Delete item", 109) + QLatin1Char(' ') + text + QLatin1Char(' ')
                               + msg("from the database", 110) + QLatin1Char('?'),
                           MsgButtons::YesNo, MsgIcon::Exclamation, 1);
    if (answer == MsgResult::Yes) {
        const DatabaseEdit::NodeKey node = selectedNode();
        const std::optional<bool> lower = hasLowerLevels(node);
        Connection *connection = openMainConnection();
        if (!lower) {
            // The delete would meet the same lock; asking whether to delete the rows below
            // anyway would claim rows nobody could count.
            reportRefused("Delete", 75, connection ? connection->lastError() : QString());
            return;
        }
        if (*lower && !MsgHaveCildren())
            return;   // nothing deleted, the item stays selected
        const modDatabase::HierarchyResult deleted =
            connection ? deleteRecord(*connection, node.level, node.id)
                       : modDatabase::HierarchyResult{};
        if (deleted) {
            tree().remove(key);
        } else if (deleted.failed()) {
            // Nothing was deleted and the tree keeps the item; the user learns why.
            reportRefused("Delete", 75, deleted.error);
        }
    }
    if (!parentKey.isEmpty())
        tree().select(parentKey);
    tvTreeView_NodeClick(selectedKey());
    tvTreeView->setFocus();
}

bool frmDatabaseEdit::MsgHaveCildren()
{
    const QString question = msg("Do you want proceed anyway?", 113);
    const MsgResult first = prompter().message(
        msg("This item can't be deleted", 111) + QStringLiteral("\r\n")
            + msg("because there is still information at lower levels", 112) + QLatin1Char('!')
            + QStringLiteral("\r\n\r\n") + question,
        MsgButtons::YesNo, MsgIcon::Critical, 2);
    if (first != MsgResult::Yes)
        return false;
    return prompter().message(question, MsgButtons::YesNo, MsgIcon::Critical, 2,
                              msg("Delete", 75))
           == MsgResult::Yes;
}
