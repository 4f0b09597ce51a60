/*
 * Builds the machine chooser and turns the tree's selected node into a machine number. The dialog
 * has a fixed size and is laid out in twips. Clicking, expanding or collapsing a node runs the
 * same evaluation. Only a node whose key parses to letter 'M' with a positive id is stored in
 * machineId and enables Send. Send accepts and keeps that number for MachineID(). Cancel and every
 * other way out go through reject(), which sets it back to 0.
 */
#include "instrument/forms/frmDRAVON_DBTree.h"

#include "platform/views/forms/keyed_tree_view.h"
#include "platform/windows/twips.h"
#include "reports/forms/machine_tree.h"
#include "shared/translation.h"
#include "shared/tree_node_key.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Converts the UTF-8 literal to a QString and passes it, with its message number, to the shared
// translation.
QString chooserText(int number, const char *english)
{
    return ModShare::TranslateMessage(QString::fromUtf8(english), number);
}

} // namespace

frmDRAVON_DBTree::frmDRAVON_DBTree(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmDRAVON_DBTree"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont face(QStringLiteral("Tahoma"));
    face.setPointSizeF(8.25);
    setFont(face);
    // The size cannot change, so the twip layout below always fits. The label spans 120 + 4470 =
    // 4590 of the 4710 twips, which leaves a 120-twip margin on each side. Cancel ends at the same
    // edge: 3135 + 1455 = 4590.
    setFixedSize(Twips::pixelsX(4710), Twips::pixelsY(6885));
    setWindowTitle(chooserText(378, "Databses structure"));

    Label1 = new QLabel(chooserText(8008, "Select the machine destination"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Twips::toPixels(120, 60, 4470, 255));
    tvTreeView = new KeyedTreeView(this);
    tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
    tvTreeView->setGeometry(Twips::toPixels(120, 360, 4470, 5880));
    Command1 = new QPushButton(chooserText(8007, "Send"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Twips::toPixels(1560, 6360, 1455, 435));
    Command2 = new QPushButton(chooserText(92, "Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(Twips::toPixels(3135, 6360, 1455, 435));
    // Cancel is the default button: Enter gives up as Escape does.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(true);
    Command2->setDefault(true);
    // Nothing is chosen until a machine is.
    Command1->setEnabled(false);

    // Expanding or collapsing runs the same evaluation as a click, so Send's state follows
    // whatever node FollowSelectedNode reports after each of them.
    connect(tvTreeView, &KeyedTreeView::nodeClicked, this, [this] { tvTreeView_NodeClick(); });
    connect(tvTreeView, &KeyedTreeView::nodeExpanded, this, [this] { tvTreeView_NodeClick(); });
    connect(tvTreeView, &KeyedTreeView::nodeCollapsed, this, [this] { tvTreeView_NodeClick(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    machineId = 0;
    // No node is selected when the tree is filled, so Send stays disabled until the first
    // evaluation finds a machine.
    Reports::FillMachineTree(*tvTreeView);
}

void frmDRAVON_DBTree::tvTreeView_NodeClick()
{
    // A key that fails to parse gives nullopt and counts as no machine. A key parsed as 'M' with
    // id 17 stores 17 and enables Send. 'M' with id 0, or any other letter, stores 0 and disables
    // Send.
    const QString key = Reports::FollowSelectedNode(*tvTreeView);
    const std::optional<modDatabase::TreeNodeKey> node = modDatabase::ParseTreeNodeKey(key);
    const bool machine = node && node->letter == QLatin1Char('M') && node->id > 0;
    machineId = machine ? node->id : 0;
    Command1->setEnabled(machine);
}

void frmDRAVON_DBTree::Command1_Click()
{
    // Hidden, not unloaded: the next "Send to database" offers the same tree and choice.
    accept();
}

void frmDRAVON_DBTree::Command2_Click()
{
    reject();
}

// Zeroing machineId here means Cancel, Escape and the close box all leave MachineID() at 0.
// accept() keeps the last choice.
void frmDRAVON_DBTree::reject()
{
    machineId = 0;
    QDialog::reject();
}
