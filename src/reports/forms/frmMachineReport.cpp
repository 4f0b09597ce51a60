/*
 * Builds the machine description report window: a machine tree with Header, Print and Cancel
 * buttons. Header and Print are enabled only while the selected node's key starts with 'M', which
 * marks a machine. Header opens the description header design for that machine, and Print builds
 * the description report for it in the print preview. isLoading keeps the node handler idle until
 * the tree is filled, Enter and Escape are swallowed, and closing sets the global abort flag.
 */
#include "reports/forms/frmMachineReport.h"

#include "documents/forms/notepad_windows.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/windows/twips.h"
#include "reports/forms/machine_tree.h"
#include "reports/forms/report_buttons.h"
#include "reports/forms/report_window_fit.h"
#include "reports/machine_reports.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

using ModShare::TranslateMessage;

frmMachineReport::frmMachineReport(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMachineReport"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(TranslateMessage(QStringLiteral("Machine Description Report design"), 261));
    tree = new KeyedTreeView(this);
    tree->setObjectName(QStringLiteral("tvTreeView"));
    header = Reports::HeaderButton(this);
    print = Reports::PrintButton(this);
    cancel = Reports::CancelButton(this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {header, print, cancel})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tree, 1);
    layout->addLayout(buttons);
    Reports::FitReportWindow(*this, {tree}, QSize(Twips::pixelsX(3780), Twips::pixelsY(3360)));

    connect(tree, &KeyedTreeView::nodeClicked, this, [this] { tvTreeView_NodeClick(); });
    connect(tree, &KeyedTreeView::nodeExpanded, this, [this] { tvTreeView_NodeClick(); });
    connect(tree, &KeyedTreeView::nodeCollapsed, this, [this] { tvTreeView_NodeClick(); });
    connect(header, &QPushButton::clicked, this, &frmMachineReport::cmdHeader_Click);
    connect(print, &QPushButton::clicked, this, &frmMachineReport::CmdPrint_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // No node is selected yet, so both buttons start disabled; isLoading is cleared only after
    // FillMachineTree, so node signals raised while the tree fills change nothing.
    header->setEnabled(false);
    print->setEnabled(false);
    Reports::FillMachineTree(*tree);
    isLoading = false;
}

qint32 frmMachineReport::selectedMachine() const
{
    const QString key = tree->tree().selectedKey();
    // Returns 0 for a node that is not a machine; the buttons are disabled then, so the handlers
    // are normally given a real id.
    return key.startsWith(QLatin1Char('M')) ? Reports::NodeId(key) : 0;
}

void frmMachineReport::tvTreeView_NodeClick()
{
    if (isLoading)
        return;
    // FollowSelectedNode hands back the selected key, and its 'M' prefix decides both buttons.
    const bool machine = Reports::FollowSelectedNode(*tree).startsWith(QLatin1Char('M'));
    header->setEnabled(machine);
    print->setEnabled(machine);
}

void frmMachineReport::cmdHeader_Click()
{
    Notepad::EditMachineReportDesign(Reports::DescriptionHeader, selectedMachine(), this);
    // Focus goes back to the tree after the design editor closes.
    tree->setFocus();
}

void frmMachineReport::CmdPrint_Click()
{
    const qint32 machine = selectedMachine();
    // The id is captured by value at the click.
    Reports::PreviewFromBox(*this, [machine](RichTextDocument &box, Connection &connection) {
        Reports::BuildDescriptionReport(box, connection, machine);
    });
}

void frmMachineReport::keyPressEvent(QKeyEvent *event)
{
    // Neither Enter nor Escape closes this window.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter) {
        // Accepting and returning keeps QDialog::keyPressEvent from rejecting on Escape or
        // pressing the default button on Enter.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmMachineReport::done(int result)
{
    globals().AbortFlag = true;
    QDialog::done(result);
}
