// Moves of the selected node among its siblings in the database editor, and the storing of the
// new order.
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "hierarchy/tree_order.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "shared/data_changes.h"
#include "shared/globals.h"
#include "shared/refused_change.h"
#include "shared/translation.h"

#include <QApplication>

void frmDatabaseEdit::cmdMoveUP_Click()
{
    moveSelectedNode(-1);
}

void frmDatabaseEdit::cmdMoveDOWN_Click()
{
    moveSelectedNode(+1);
}

void frmDatabaseEdit::moveSelectedNode(int step)
{
    if (!CtrlKeyDown)
        return;
    const QString key = selectedKey();
    const KeyedTreeNode node = tree().node(key);
    const QString parentKey = node.parentKey();
    // The root has no parent and no siblings; the first (last) node has no place above (below).
    const QStringList before = node.parent() ? tree().children(parentKey) : QStringList{};
    const std::optional<QStringList> after = modDatabase::MovedSiblingOrder(before, key, step);
    Connection *connection = openMainConnection();
    if (!after || !connection) {
        QApplication::beep();
        return;
    }
    // The node moves with everything below it, open or closed as it was, and stays selected;
    // the panels on the right go on showing it.
    tree().orderChildren(parentKey, *after);
    tree().ensureVisible(key);
    tvTreeView->setFocus();

    const modDatabase::HierarchyResult saved = modDatabase::SaveTreeOrder(*connection, tree());
    if (!saved.done) {
        // Nothing was stored: the tree shows the stored order again, and the user learns why.
        tree().orderChildren(parentKey, before);
        tree().ensureVisible(key);
        ModShare::ReportRefusedChange(saved.error, ModShare::TranslateMessage(
                                                       QStringLiteral("DataBase Edit"), 14));
        tvTreeView->setFocus();
        return;
    }
    // Every other tree of the whole database lists the level in its new order too.
    emit dataChanges().treeOrderChanged(*after);
}
