// The selection view's controls, loading, tree clicks, adding items and Show.
#include "trends/forms/frmViewLoad.h"

#include "database/connection/main_connection_reopen.h"
#include "hierarchy/tree_loading.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/keyed_tree.h"
#include "platform/views/list_items.h"
#include "platform/windows/forms/twips_placement.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/prompter.h"
#include "shared/busy_pointer.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/notepad_machine.h"
#include "shared/translation.h"
#include "shared/tree_node_key.h"
#include "trends/selection_view.h"
#include "trends/trend_command_target.h"
#include "trends/forms/trend_window_life.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

using ModShare::TranslateMessage;

namespace ViewLoadWindow {

const QString ViewLoadName = QStringLiteral("frmViewLoad");
// The inner area of the window, in twips: the list's right and lower edges and the status bar.
constexpr double ViewInnerWidth = 7875;
constexpr double ViewInnerHeight = 5580;
// The status bar is 5580 - 5310 = 270 twips high.
constexpr double StatusBarTop = 5310;

// A machine-plot window (a trend or manual-entry trend window marked as one) is open.
bool machinePlotsOpen()
{
    // Windows under either name that are not TrendCommandTarget are skipped; the first one marked
    // as a spectrum answers true.
    for (const QString &name :
         {TrendWindowLife::TrendWindowName, TrendWindowLife::METrendWindowName})
        for (QObject *window : Forms::byName(name))
            if (auto *trend = dynamic_cast<TrendCommandTarget *>(window);
                trend && trend->IsTrendSpectrum())
                return true;
    return false;
}

} // namespace ViewLoadWindow


// Order matters: the controls must exist before Form_Load fills them, and the window is registered
// under its name before loading, so loaded() finds it.
frmViewLoad::frmViewLoad(MainWindowServices &mainWindow, Openers openers)
    : QDialog(&mainWindow.ownerWindow(), Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                             | Qt::WindowCloseButtonHint
                                             | Qt::MSWindowsFixedSizeDialogHint),
      mainWindow(mainWindow), openers(std::move(openers))
{
    setObjectName(ViewLoadWindow::ViewLoadName);
    // Closing deletes the window, and its destructor deletes the collected list with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // The fixed size is the inner area: 7875 by 5580 twips, turned into pixels.
    setFixedSize(Twips::pixelsX(ViewLoadWindow::ViewInnerWidth),
                 Twips::pixelsY(ViewLoadWindow::ViewInnerHeight));
    buildControls();
    Forms::add(this, ViewLoadWindow::ViewLoadName);
    Form_Load();
}

void frmViewLoad::buildControls()
{
    tvTreeView = new KeyedTreeView(this);
    tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
    Twips::place(tvTreeView, 120, 60, 3855, 4455);
    // Long names scroll rather than being cut.
    tvTreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvTreeView->header()->setStretchLastSection(false);

    Label2 = Twips::placed<QLabel>(this, 4080, 120, 3795, 255);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont caption(QStringLiteral("Arial"));
    caption.setPointSizeF(7.5);
    caption.setBold(true);
    Label2->setFont(caption);
    QPalette blue = Label2->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label2->setPalette(blue);

    List2 = new ListItemsView(this);
    List2->setObjectName(QStringLiteral("List2"));
    Twips::place(List2, 4080, 420, 3795, 4875);
    // The item list is held by a raw pointer and deleted explicitly in the destructor.
    itemList = new Trends::TrendItemList(List2);

    Command2 = Twips::placed<QPushButton>(this, 528, 4800, 1332, 432);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    Command1 = Twips::placed<QPushButton>(this, 2184, 4800, 1332, 432);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Show is the default button, so Enter opens the trends once the button is enabled.
    Command1->setDefault(true);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    using namespace ViewLoadWindow;
    // The bar spans the whole width, from its top down to the window's lower edge.
    Twips::place(StatusBar1, 0, StatusBarTop, ViewInnerWidth, ViewInnerHeight - StatusBarTop);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setTextFormat(Qt::PlainText);
    // Stretch 1 lets the single panel take the bar's whole width for the node path.
    StatusBar1->addWidget(StatusPanel1, 1);

    // The drag label stands above everything and never takes the pointer's events.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Picture1->hide();
    Label6 = new QLabel(Picture1);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setTextFormat(Qt::PlainText);
    Label6->setAutoFillBackground(true);
    QPalette white = Label6->palette();
    white.setColor(QPalette::Window, Qt::white);
    Label6->setPalette(white);
    // The drag code enables the label only while the dragged node is over the list.
    Label6->setEnabled(false);
    Shape1 = new QFrame(Picture1);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    // Clicks, expands and collapses all go through NodeClick; its check of LastNodeKey keeps
    // repeated signals for one node from reading it again.
    connect(tvTreeView, &KeyedTreeView::nodeClicked, this, [this] { NodeClick(); });
    connect(tvTreeView, &KeyedTreeView::nodeExpanded, this, [this] { NodeClick(); });
    connect(tvTreeView, &KeyedTreeView::nodeCollapsed, this, [this] { NodeClick(); });
    // The Show button follows the list's count, whichever way items come or go.
    connect(itemList, &Trends::TrendItemList::countChanged, this, [this] { updateShowButton(); });
    // A tree filled anew (the root of a database another program held locked, read once the
    // lock is gone) has no node handled yet.
    connect(&tree(), &KeyedTree::cleared, this, [this] { LastNodeKey.clear(); });
    // The tree's viewport events feed the drag and double-click handling in eventFilter; the
    // list's viewport is watched for list drags.
    tvTreeView->viewport()->installEventFilter(this);
    List2->viewport()->installEventFilter(this);
}

frmViewLoad::~frmViewLoad()
{
    // The list's behaviour and this window stop watching the views before the views go: the
    // widgets send events while they are taken apart.
    tvTreeView->viewport()->removeEventFilter(this);
    List2->viewport()->removeEventFilter(this);
    // Deleted here, while List2, which it was built on, still exists.
    delete itemList;
}

KeyedTree &frmViewLoad::tree() const { return tvTreeView->tree(); }

frmViewLoad *frmViewLoad::loaded()
{
    return Forms::firstLoaded<frmViewLoad>(ViewLoadWindow::ViewLoadName);
}

frmViewLoad *frmViewLoad::ShowViewSelection(MainWindowServices &mainWindow, Openers openers)
{
    // A visible view is only brought to the front; the openers passed in are dropped and the view
    // keeps those it was made with. A loaded but hidden view is reused, recentred and shown.
    frmViewLoad *view = loaded();
    if (view && view->isVisible()) {
        view->raise();
        view->activateWindow();
        return view;
    }
    if (!view)
        view = new frmViewLoad(mainWindow, std::move(openers));
    // Centred each time it is shown, so a reused view comes back over the owner.
    view->centreOnOwner();
    view->show();
    view->raise();
    view->activateWindow();
    return view;
}

void frmViewLoad::centreOnOwner()
{
    const QWidget &owner = mainWindow.ownerWindow();
    const QRect area = owner.frameGeometry();
    // The owner's frame centre less half this window's size: a centre of (800, 450) and a view of
    // 525 by 372 pixels give (538, 264).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void frmViewLoad::Form_Load()
{
    setWindowTitle(TranslateMessage(QStringLiteral("View"), 21));
    Command2->setText(TranslateMessage(QStringLiteral("Exit"), 16));
    Command1->setText(TranslateMessage(QStringLiteral("Show"), 96));
    Label2->setText(TranslateMessage(QStringLiteral("Trends to show"), 222));

    ListItems &list = List2->list();
    list.setImageList(QStringLiteral("ImageListTree"));
    itemList->clear();
    list.clearColumns();
    // A single column as wide as the list's visible area, converted from pixels to twips.
    list.addColumn(TranslateMessage(QStringLiteral("List of selection"), 223),
                   Twips::fromPixelsX(List2->viewport()->width()));

    // Show stays off until an item is added; clearing LastNodeKey lets the first click on any node
    // be handled.
    Command1->setEnabled(false);
    LastNodeKey.clear();

    const Globals &g = globals();
    // Without an open main connection the tree is not filled.
    if (Connection *connection = openMainConnection())
        modDatabase::FillTreePlants(*connection, tree(), g.ActiveDatabaseName, g.ActiveFilterID,
                                    g.ActiveFilterName, ModShareConnection::ReopenMainConnection);
    // The plants show under the open root.
    tree().setExpanded(QStringLiteral("R"), true);
}

void frmViewLoad::NodeClick()
{
    const QString key = tree().selectedKey();
    // Both the press handler and the tree's signals call this for one click; only the first call
    // does the work.
    if (key == LastNodeKey)
        return;
    StatusPanel1->setText(tree().fullPath(key));
    // A key that does not parse, or a missing connection, reads nothing, though the key is still
    // remembered below.
    const std::optional<modDatabase::TreeNodeKey> node = modDatabase::ParseTreeNodeKey(key);
    Connection *connection = openMainConnection();
    if (node && connection) {
        const std::int32_t activeFilter = globals().ActiveFilterID;
        // The key's letter picks the read: 'M' fills the node's points and passes its id to the
        // picture window, 'I' fills its machines, 'S' reads its bearings; other letters read
        // nothing.
        switch (node->letter.unicode()) {
        case 'M':
            modDatabase::FillTreePoints(*connection, tree(), node->id, activeFilter);
            FollowMachinePicture(node->id);
            break;
        case 'I':
            modDatabase::FillTreeMachines(*connection, tree(), node->id, activeFilter);
            break;
        case 'S':
            // Another point's bearings never stand for this one's: a read that failed (or found
            // a bearing it could not read) leaves them unset and says so.
            pointBearings = {};
            // The read's result tells PointBearingsRead whether all bearings were read.
            pointBearingsRead = modDatabase::GetPointBearings(*connection, node->id, pointBearings);
            break;
        default:
            break;
        }
    }
    // Kept even when nothing was read, so the same node is not handled again until another node
    // is.
    LastNodeKey = key;
}

void frmViewLoad::FollowMachinePicture(std::int32_t machineId)
{
    // The picture window loads the machine's picture without showing itself.
    for (QObject *window : Forms::byName(QStringLiteral("frmPictView")))
        if (auto *picture = dynamic_cast<MachinePictureWindow *>(window)) {
            // Only the first window of that name that is a MachinePictureWindow takes the machine.
            picture->setNr(machineId);
            return;
        }
}

void frmViewLoad::AddSelectedNode()
{
    // With no node selected the node is empty and nothing is added, though the button is still
    // updated below.
    const KeyedTreeNode node = tree().node(tree().selectedKey());
    if (node) {
        const KeyedTreeNode parent = node.parent();
        // ItemOfNode gets the node's key, image and text and the texts of its parent and
        // grandparent; it yields nothing for nodes that are not trend items.
        const std::optional<SelectionView::NodeItem> item = SelectionView::ItemOfNode(
            {node.key(), node.image(), node.text(), parent.text(), parent.parent().text()});
        if (item
            && !itemList->add(Trends::TrendItem{item->key, item->text, 0, item->smallImage, {}}))
            prompter().message(TranslateMessage(QStringLiteral("This item is already added"), 224)
                               + QStringLiteral(" !"));
    }
    updateShowButton();
}

void frmViewLoad::updateShowButton()
{
    // Enabled only while the list holds at least one item.
    Command1->setEnabled(itemList->count() > 0);
}

void frmViewLoad::Command1_Click()
{
    // The busy pointer lasts until Command1_Click returns.
    const BusyPointer busy;
    ListItems &list = List2->list();
    const QStringList keys = itemList->keys();
    QList<int> images;
    // Keys and icons are parallel lists in list order, so ItemsToOpen can choose by each item's
    // icon.
    for (const QString &key : keys)
        images << list.row(key).smallIcon();
    for (const QString &key : SelectionView::ItemsToOpen(keys, images)) {
        Trends::OpenTrendItem(&mainWindow, key, {}, openers.openPointTrend);
        // Each opened item's icon changes to ShownItemImage.
        list.setSmallIcon(key, SelectionView::ShownItemImage);
    }
    // Back in front of the new windows.
    show();
    raise();
    activateWindow();
    // Tiling happens only when no window is marked as a machine plot, and only when a tiling
    // function was given.
    if (!ViewLoadWindow::machinePlotsOpen() && openers.tileHorizontally)
        openers.tileHorizontally();
}
