// The database editor's tree popup (a band of the main command bar) and its tree events.
#include "hierarchy/forms/frmDatabaseEdit.h"
#include "platform/windows/command_bar.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/windows/forms/key_codes.h"
#include "shared/forms/main_window_services.h"

#include <QCursor>

namespace {

constexpr int RightButton = 2;
constexpr int CtrlOnly = 2;

} // namespace

void frmDatabaseEdit::tvTreeView_MouseDown(int Button, int Shift, const QPoint &position)
{
    Q_UNUSED(Shift);
    if (Button != RightButton)
        return;
    // Empty space leaves the selection as it is.
    if (const QString key = tvTreeView->keyAt(position); !key.isEmpty())
        tree().select(key);
    tvTreeView_NodeClick(selectedKey());
    CommandBar &bar = services.commandBar();
    const DatabaseEdit::NodeKey node = selectedNode();
    // Paste needs a remembered machine.
    const auto items = DatabaseEdit::popupFor(node.level, CopiedMachineID != 0,
                                              lvListView->list().rowCount() > 0);
    if (items) {
        const std::pair<const char *, bool> states[] = {
            {"butTVCopy", items->copy},
            {"butTVPaste", items->paste},
            {"butTVAdd", items->add},
            {"butTVDelete", items->remove},
            {"butTVRename", items->rename},
            {"butTVShow", items->show},
            {"butTVCopyToTemplate", items->copyToTemplate},
            {"butTVCopyFromTemplate", items->copyFromTemplate},
        };
        for (const auto &[name, enabled] : states)
            if (CommandTool *tool = bar.tool(QString::fromLatin1(name)))
                tool->setEnabled(enabled);
    }
    bar.ShowPopup(QStringLiteral("popTreeView"), QCursor::pos());
}

void frmDatabaseEdit::tvTreeView_Collapse(const QString &nodeKey)
{
    tvTreeView_NodeClick(nodeKey);
}

void frmDatabaseEdit::tvTreeView_Expand(const QString &nodeKey)
{
    tvTreeView_NodeClick(nodeKey);
}

bool frmDatabaseEdit::tvTreeView_KeyDown(int KeyCode, int Shift)
{
    if (Shift != CtrlOnly)
        return false;
    if (KeyCode == KeyCode::Up)
        cmdMoveUP_Click();
    else if (KeyCode == KeyCode::Down)
        cmdMoveDOWN_Click();
    else
        return false;
    // The tree would take Ctrl with an arrow for a move of its current node and so carry the
    // selection away from the node that moved.
    return true;
}

void frmDatabaseEdit::cmdShow_Click()
{
    // The trend window of the selected direction or point, from the subsystem that has it.
    const DatabaseEdit::NodeKey node = selectedNode();
    if (DatabaseEdit::TrendOpener *opener = contributed.trendOpener(node.level))
        opener->showTrend(*this, node.id);
}

void frmDatabaseEdit::mnuCopy_Click()
{
    const QString key = selectedKey();
    if (!key.startsWith(QLatin1Char('M')))
        return;
    CopiedMachineID = key.mid(1).toInt();
    CopiedMachineName = tree().node(key).text();
}
