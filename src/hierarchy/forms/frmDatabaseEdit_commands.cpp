// Add, rename and delete of the tree items in the database editor.
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "shared/forms/frmEditItem.h"
#include "hierarchy/hierarchy_records.h"
#include "hierarchy/cascade_deletes.h"
#include "shared/name_entry.h"
#include "shared/offer_again.h"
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

// What an add or a rename came to. Nothing is changed after a refusal, and the tree stays as it
// was; the user learns why, and the dialog comes again with what was typed. A root (whose name is
// no row's) or a row gone meanwhile leaves nothing to store into.
OfferAgain::Store outcomeOf(const modDatabase::HierarchyResult &result, const char *command,
                            int number)
{
    if (result)
        return OfferAgain::Store::Done;
    if (!result.failed())
        return OfferAgain::Store::Gone;
    reportRefused(command, number, result.error);
    return OfferAgain::Store::Refused;
}

// What the add dialogs hand back: the name, and for a point its kind.
struct TypedItem {
    QString name;
    std::uint8_t kind = 0;
};

} // namespace

void frmDatabaseEdit::cmdAdd_Click()
{
    const DatabaseEdit::NodeKey node = selectedNode();
    const std::optional<DatabaseEdit::NewItem> item = DatabaseEdit::newItemUnder(node.level);
    if (!item || !openMainConnection()) {
        tvTreeView->setFocus();
        return;
    }
    const QString defaultName = msg(item->english, item->message);
    QWidget *owner = &services.ownerWindow();
    // A point is named in its own dialog, with its kind; the other levels in the name dialog.
    const auto ask = [&](const std::optional<TypedItem> &refused) -> std::optional<TypedItem> {
        if (node.level != Level::Machine) {
            const std::optional<QString> name = NameEntry::typedName(frmEditItem::Ask(
                defaultName, owner, NameEntry::HierarchyNameLength,
                refused ? std::optional<QString>(refused->name) : std::nullopt));
            return name ? std::optional<TypedItem>(TypedItem{*name}) : std::nullopt;
        }
        frmNewPoint dialog(owner);
        dialog.setEditString(defaultName);
        dialog.setNameLimit(NameEntry::HierarchyNameLength);
        if (refused)
            dialog.setTyped(refused->name, refused->kind);
        dialog.exec();
        const std::optional<QString> name = NameEntry::typedName(dialog.RetValue());
        return name ? std::optional<TypedItem>(TypedItem{*name, dialog.TipPunct()}) : std::nullopt;
    };
    std::int32_t id = 0;
    const auto add = [&](const TypedItem &typed) {
        Connection *connection = openMainConnection();
        if (!connection)
            return OfferAgain::Store::Gone;
        return outcomeOf(addRecord(*connection, node.level, node.id, typed.name, typed.kind, id),
                         "Add", 94);
    };
    if (const std::optional<TypedItem> added = OfferAgain::UntilStored<TypedItem>(ask, add)) {
        const DatabaseEdit::NewItem made =
            node.level == Level::Machine ? DatabaseEdit::newPointOfKind(added->kind) : *item;
        const QString parentKey = selectedKey();
        tree().add(parentKey, made.letter + QString::number(id), added->name, made.picture);
        // The new node shows as the last child of the selected node; the panels stay as they
        // were.
        tree().select(parentKey);
        tree().setExpanded(parentKey, true);
    }
    tvTreeView->setFocus();
}

void frmDatabaseEdit::cmdRename_Click()
{
    const QString key = selectedKey();
    const QString current = tree().node(key).text();
    const DatabaseEdit::NodeKey node = selectedNode();
    const auto ask = [&](const std::optional<QString> &refused) {
        return NameEntry::typedName(frmEditItem::Ask(current, &services.ownerWindow(),
                                                     NameEntry::HierarchyNameLength, refused));
    };
    const auto rename = [&](const QString &name) {
        Connection *connection = openMainConnection();
        if (!connection)
            return OfferAgain::Store::Gone;
        return outcomeOf(renameRecord(*connection, node.level, node.id, name), "Rename", 95);
    };
    // The path line and the machine panel name the item as the tree does from now on.
    if (const std::optional<QString> renamed = OfferAgain::UntilStored<QString>(ask, rename)) {
        tree().setText(key, *renamed);
        showSelectionNames();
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
