/*
 * Builds the job report window: a machine tree beside a list of chosen machines, with buttons for
 * the header and body designs, a machine's notepad, printing and cancelling. A machine reaches the
 * list when it is double-clicked in the tree or dragged from the tree onto the list. Both paths
 * call tvTreeView_DblClick, which reads the tree's selected key, so a drop lists the selected
 * node. Each list item keeps its tree key under KeyRole, and the list's order is the report's
 * order. updateButtons runs after every add, removal or move, and closing the window sets the
 * global abort flag.
 */
#include "reports/forms/frmJobReport.h"

#include "documents/forms/frmNotePad.h"
#include "documents/forms/notepad_windows.h"
#include "documents/notepad_modes.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/windows/icon_theme.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "reports/forms/machine_tree.h"
#include "reports/forms/report_buttons.h"
#include "reports/forms/report_window_fit.h"
#include "reports/machine_reports.h"
#include "shared/globals.h"
#include "shared/notepad_machine.h"
#include "shared/translation.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

using ModShare::TranslateMessage;

namespace {

// Data role under which each list item keeps its tree node key; the duplicate check,
// listedMachines and the item click all read it back.
constexpr int KeyRole = Qt::UserRole;

// Rows no wider than the list, so that a path too long for it is cut (where the view's elide
// mode says) instead of running out of sight behind a scroll bar.
class ListWidthDelegate : public QStyledItemDelegate {
public:
    // The view is kept so that its viewport width can be read at every size request; it is also
    // the delegate's QObject parent, so the delegate goes with the view.
    explicit ListWidthDelegate(QListView *view) : QStyledItemDelegate(view), view(view) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Only the width is capped, and the height is kept. For example, a row whose text wants
        // 600 pixels in a 250-pixel viewport is hinted at 250, so the view elides its text instead
        // of scrolling.
        size.setWidth(std::min(size.width(), view->viewport()->width()));
        return size;
    }

private:
    QListView *view;
};

// The list of the report's machines: its items are reordered by dragging them, and a machine
// dragged from the tree is dropped at its end. Machines of one plant share the start of their
// paths: a path too long for the list loses its middle, so that the machine names at the end
// still tell the machines apart; the whole path is the item's tooltip.
class MachineList : public QListWidget {
public:
    // tree is compared with each drag's source to tell a machine coming from the tree apart from a
    // reorder inside the list; dropFromTree runs only for the first.
    MachineList(QWidget *tree, std::function<void()> dropFromTree, QWidget *parent)
        : QListWidget(parent), tree(tree), dropFromTree(std::move(dropFromTree))
    {
        // With a move as the default action, dragging inside the list reorders its items instead
        // of copying them.
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::MoveAction);
        setTextElideMode(Qt::ElideMiddle);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Adjust lays the rows out again whenever the list is resized, so the delegate's cap and
        // the elision follow the current width.
        setResizeMode(QListView::Adjust);
        setItemDelegate(new ListWidthDelegate(this));
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // Drags from the tree are accepted without looking at their data; any other source goes
        // through the base class's own checks.
        if (event->source() == tree)
            event->acceptProposedAction();
        else
            QListWidget::dragEnterEvent(event);
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (event->source() == tree)
            event->acceptProposedAction();
        else
            QListWidget::dragMoveEvent(event);
    }
    void dropEvent(QDropEvent *event) override
    {
        if (event->source() != tree) {
            QListWidget::dropEvent(event);
            return;
        }
        // A copy result keeps the tree, as the source of the drag, from taking its dragged row
        // away, as a view does after a move.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // The machine listed is the tree's selected node, not anything read from the drop's data.
        dropFromTree();
    }

private:
    QWidget *tree;
    std::function<void()> dropFromTree;
};

} // namespace

frmJobReport::frmJobReport(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmJobReport"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(TranslateMessage(QStringLiteral("Job Report design"), 276));
    // Translated once here and reused by every refusal in addMachine.
    alreadyInListText = TranslateMessage(QStringLiteral("This machine is already in list"), 277);

    tree = new KeyedTreeView(this);
    tree->setObjectName(QStringLiteral("tvTreeView"));
    tree->setDragEnabled(true);
    // The drop callback is the double-click handler, so a dropped node passes the same machine
    // test and duplicate refusal.
    list = new MachineList(tree, [this] { tvTreeView_DblClick(); }, this);
    list->setObjectName(QStringLiteral("List2"));
    list->setToolTip(TranslateMessage(QStringLiteral("Selected machines"), 279));
    header = Reports::HeaderButton(this);
    body = Reports::BodyButton(this);
    notePad = Reports::ReportButton(this, "cmdNotePad", "story-editor",
                                    TranslateMessage(QStringLiteral("Notepad"), 79),
                                    TranslateMessage(QStringLiteral("Show machine NotePad"), 278));
    print = Reports::PrintButton(this);
    cancel = Reports::CancelButton(this);
    // As the default button, Cancel is the one that Enter presses.
    cancel->setDefault(true);

    auto *views = new QHBoxLayout;
    views->addWidget(tree, 1);
    views->addWidget(list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {header, body, notePad, print, cancel})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(views, 1);
    layout->addLayout(buttons);
    Reports::FitReportWindow(*this, {tree, list}, QSize(Twips::pixelsX(6615), Twips::pixelsY(3360)));

    // Expanding and collapsing a node run the same follow-up as a click.
    connect(tree, &KeyedTreeView::nodeClicked, this, [this] { tvTreeView_NodeClick(); });
    connect(tree, &KeyedTreeView::nodeExpanded, this, [this] { tvTreeView_NodeClick(); });
    connect(tree, &KeyedTreeView::nodeCollapsed, this, [this] { tvTreeView_NodeClick(); });
    connect(tree, &QAbstractItemView::doubleClicked, this, [this] { tvTreeView_DblClick(); });
    connect(list, &QListWidget::itemClicked, this, [this] { List2_ItemClick(); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { List2_DblClick(); });
    // A drag reorder keeps the count but still emits rowsMoved, so the buttons are checked again.
    connect(list->model(), &QAbstractItemModel::rowsMoved, this, [this] { updateButtons(); });
    connect(header, &QPushButton::clicked, this, &frmJobReport::cmdHeader_Click);
    connect(body, &QPushButton::clicked, this, &frmJobReport::cmdBody_Click);
    connect(notePad, &QPushButton::clicked, this, &frmJobReport::cmdNotePad_Click);
    connect(print, &QPushButton::clicked, this, &frmJobReport::CmdPrint_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The list starts empty, so the buttons start disabled before the tree is filled.
    updateButtons();
    Reports::FillMachineTree(*tree);
}

void frmJobReport::updateButtons()
{
    // One listed machine enables all four buttons, even Header and Body, which take their machine
    // from the tree and not from the list.
    const bool any = list->count() > 0;
    for (QPushButton *button : {print, header, body, notePad})
        button->setEnabled(any);
}

// The key returned by FollowSelectedNode is not used here.
void frmJobReport::tvTreeView_NodeClick() { Reports::FollowSelectedNode(*tree); }

void frmJobReport::tvTreeView_DblClick()
{
    const QString key = tree->tree().selectedKey();
    // Only keys starting with 'M' are machines; other nodes are passed over without a message.
    if (key.startsWith(QLatin1Char('M')))
        addMachine(key);
    updateButtons();
}

void frmJobReport::addMachine(const QString &key)
{
    // A linear scan over the stored keys keeps each machine in the list at most once; a duplicate
    // shows the message with " !" and returns before any item is made.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(KeyRole).toString() == key) {
            MessageRequest already;
            already.text = alreadyInListText + QStringLiteral(" !");
            prompter().message(already);
            return;
        }
    // Giving the list as parent appends the item at its end. The text is the node's full path,
    // repeated as the tooltip because the view may elide its middle.
    auto *item = new QListWidgetItem(tree->tree().fullPath(key), list);
    item->setToolTip(item->text());
    item->setData(KeyRole, key);
    item->setIcon(IconTheme::icon(QStringLiteral("computer")));
    updateButtons();
}

QList<qint32> frmJobReport::listedMachines() const
{
    QList<qint32> ids;
    for (int i = 0; i < list->count(); ++i)
        ids.append(Reports::NodeId(list->item(i)->data(KeyRole).toString()));
    return ids;
}

QStringList frmJobReport::listedTexts() const
{
    // The display paths, in the same order as listedMachines.
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

void frmJobReport::List2_ItemClick()
{
    QListWidgetItem *item = list->currentItem();
    if (!item)
        return;
    const QString key = item->data(KeyRole).toString();
    // A click on the item whose key was passed last does nothing, so SetNotepadMachine is called
    // only when the clicked machine changes.
    if (key == lastItemKey)
        return;
    modGeneral::SetNotepadMachine(Reports::NodeId(key));
    lastItemKey = key;
}

void frmJobReport::List2_DblClick()
{
    // Deleting a QListWidgetItem takes it out of its list; the buttons are checked again
    // afterwards, and any notes window is closed.
    if (QListWidgetItem *item = list->currentItem())
        delete item;
    updateButtons();
    if (QWidget *notes = qobject_cast<QWidget *>(globals().NotesWindow.data()))
        notes->close();
}

qint32 frmJobReport::designMachine() const
{
    const QString key = tree->tree().selectedKey();
    // The design machine is the tree's selection, not the list's, and it is 0 when the selected
    // node is not a machine.
    return key.startsWith(QLatin1Char('M')) ? Reports::NodeId(key) : 0;
}

void frmJobReport::cmdHeader_Click()
{
    // The header and body designs use the same editor, told apart by JobHeader and JobBody.
    Notepad::EditMachineReportDesign(Reports::JobHeader, designMachine(), this);
}

void frmJobReport::cmdBody_Click()
{
    Notepad::EditMachineReportDesign(Reports::JobBody, designMachine(), this);
}

void frmJobReport::cmdNotePad_Click()
{
    Globals &g = globals();
    auto *notes = qobject_cast<frmNotePad *>(g.NotesWindow.data());
    QListWidgetItem *item = list->currentItem();
    // The notepad opens only when a notes window exists, a list item is current and no notes
    // window is already flagged as shown; the flag is set before the window is shown.
    if (!notes || !item || g.NotesWindowShown)
        return;
    g.NotesWindowShown = true;
    notes->setTypeContents(Notepad::DatedNotes);
    notes->setNrMach(Reports::NodeId(item->data(KeyRole).toString()));
    notes->RefaceNotepad();
    Notepad::ShowModal(*notes);
}

void frmJobReport::CmdPrint_Click()
{
    // The ids are taken at the click and captured by value, so the builder works on the list as it
    // was then.
    const QList<qint32> machines = listedMachines();
    Reports::PreviewFromBox(*this, [machines](RichTextDocument &box, Connection &connection) {
        Reports::BuildJobReport(box, connection, machines);
    });
}

void frmJobReport::done(int result)
{
    // Every way of closing the window reaches done, so the abort flag is set on each of them.
    globals().AbortFlag = true;
    QDialog::done(result);
}
