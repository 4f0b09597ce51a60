// The frame of the route editor: its controls, set-up, list of routes or filters and the
// commands on that list.
#include "platform/windows/forms/child_frame.h"
#include "routes/forms/frmRouteEdit.h"

#include "shared/forms/frmEditItem.h"
#include "shared/forms/locked_reads.h"
#include "shared/name_entry.h"
#include "shared/offer_again.h"
#include "hierarchy/tree_loading.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/icon_theme.h"
#include "platform/views/list_items.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "routes/forms/frmRouteTip.h"
#include "routes/forms/route_list_width.h"
#include "routes/route_counts.h"
#include "routes/route_deletes.h"
#include "routes/route_keys.h"
#include "routes/route_lists.h"
#include "shared/forms/main_window_services.h"
#include "shared/busy_pointer.h"
#include "shared/globals.h"
#include "shared/refused_change.h"
#include "shared/translation.h"
#include "platform/windows/forms/key_codes.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <optional>

using ModShare::TranslateMessage;

namespace {

// The editor registers under this name in Form_Load, and loaded() looks it up by the same name, so
// the two must match.
const QString WindowName = QStringLiteral("frmRouteEdit");
// The window's inner size in twips; the constructor fixes the widget at this size.
constexpr double InnerWidth = 9675;
constexpr double InnerHeight = 5625;
// The count labels in their frame (twips): the names from NameLeft, the counts from CountLeft,
// CountWidth wide, until a count needs more.
constexpr double NameLeft = 120;
constexpr double CountLeft = 1200;
constexpr double CountWidth = 360;

// Sets the object name and places the widget at a rectangle given in twips. It returns the widget
// with its own type, so each call can be assigned straight to a typed member.
template <typename W> W *placed(W *widget, const char *name, double left, double top,
                                double width, double height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(Twips::toPixels(left, top, width, height));
    return widget;
}

// A command with its picture above its caption; the theme's picture, or the style's.
QToolButton *pictureButton(QWidget *parent, const char *name, double left, double top,
                           double width, double height, const char *themeIcon,
                           QStyle::StandardPixmap fallback)
{
    auto *button = placed(new QToolButton(parent), name, left, top, width, height);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QIcon icon = IconTheme::icon(QString::fromLatin1(themeIcon));
    // A theme without the named icon gives a null icon, and then the style's standard picture is
    // used, so every button has a picture.
    button->setIcon(icon.isNull() ? parent->style()->standardIcon(fallback) : icon);
    return button;
}

} // namespace

// Dialogs opened by the editor are owned by the main window's owner window, not by the child
// window.
QWidget *frmRouteEdit::dialogOwner()
{
    return &m_mainWindow.ownerWindow();
}

frmRouteEdit::frmRouteEdit(MainWindowServices &mainWindow, QWidget *parent)
    : QWidget(parent), lockedReads(new LockedReads(*this)), m_mainWindow(mainWindow)
{
    setObjectName(WindowName);
    buildControls();
    // Leaving the window reads nothing.
    lockedReads->passOver(cmdExit);
    // The size is fixed because every control sits at a fixed twip position and would not follow a
    // resize.
    setFixedSize(Twips::pixelsX(InnerWidth), Twips::pixelsY(InnerHeight));
}

frmRouteEdit::~frmRouteEdit() = default;

// Creates the three columns (the route list, the database tree and the selected route's tree),
// then the command buttons, the count frame and the signal connections. Adding the event filters
// must stay the last step.
void frmRouteEdit::buildControls()
{
    Label9 = placed(new QLabel(this), "Label9", 120, 0, 2835, 240);
    lvRoute = placed(new ListItemsView(this), "lvRoute", 60, 240, 2895, 4455);
    // Single selection matches selectedRouteKey, which reads only the first selected key.
    lvRoute->setSelectionMode(QAbstractItemView::SingleSelection);
    Label10 = placed(new QLabel(this), "Label10", 3000, 0, 2895, 240);
    tvTreeView = placed(new KeyedTreeView(this), "tvTreeView", 3000, 240, 2895, 4455);
    Label11 = placed(new QLabel(this), "Label11", 5940, 0, 3675, 240);
    tvRoute = placed(new KeyedTreeView(this), "tvRoute", 5940, 240, 3675, 4455);
    // Long names scroll rather than being cut.
    for (KeyedTreeView *view : {tvTreeView, tvRoute}) {
        view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        view->header()->setStretchLastSection(false);
    }

    cmdAdd = pictureButton(this, "cmdAdd", 60, 4860, 825, 672, "list-add",
                           QStyle::SP_FileDialogNewFolder);
    cmdRename = pictureButton(this, "cmdRename", 1020, 4860, 825, 672, "edit-rename",
                              QStyle::SP_FileDialogDetailedView);
    cmdDelete = pictureButton(this, "cmdDelete", 1980, 4860, 825, 672, "edit-delete",
                              QStyle::SP_TrashIcon);
    cmdAddMachine = pictureButton(this, "cmdAddMachine", 5040, 4860, 825, 675, "go-next",
                                  QStyle::SP_ArrowRight);
    cmdRemove = pictureButton(this, "cmdRemove", 5940, 4860, 825, 675, "list-remove",
                              QStyle::SP_DialogDiscardButton);
    // Up and down are plain push buttons with a triangle character as their caption instead of a
    // picture.
    cmdUp = placed(new QPushButton(QStringLiteral("\u25B2"), this), "cmdUp", 6780, 4860, 195, 336);
    cmdDown = placed(new QPushButton(QStringLiteral("\u25BC"), this), "cmdDown", 6780, 5175, 195,
                     336);
    cmdExit = pictureButton(this, "cmdExit", 8700, 4860, 888, 672, "application-exit",
                            QStyle::SP_DialogCloseButton);

    Frame1 = placed(new QGroupBox(this), "Frame1", 7020, 4740, 1632, 795);
    // Three rows of counts in the frame's height.
    QFont small = font();
    small.setPixelSize(Twips::pixelsY(165));
    // A name label spans from NameLeft to CountLeft, 1080 twips wide. A count label is CountWidth
    // wide and right-aligned so its digits line up; fitCounts widens it later when needed.
    const auto countLabel = [&](const char *name, double left, double top, bool number) {
        auto *label = placed(new QLabel(Frame1), name, left, top,
                             number ? CountWidth : CountLeft - NameLeft, 195);
        label->setFont(small);
        if (number)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    // The rows at 180, 360 and 540 twips pair Label1 with Label3 (machines), Label5 with Label6
    // (points) and Label2 with Label4 (directions). UpDateStatistics and fitCounts rely on these
    // pairs.
    Label1 = countLabel("Label1", NameLeft, 180, false);
    Label3 = countLabel("Label3", CountLeft, 180, true);
    Label5 = countLabel("Label5", NameLeft, 360, false);
    Label6 = countLabel("Label6", CountLeft, 360, true);
    Label2 = countLabel("Label2", NameLeft, 540, false);
    Label4 = countLabel("Label4", CountLeft, 540, true);

    connect(cmdAdd, &QToolButton::clicked, this, &frmRouteEdit::cmdAdd_Click);
    connect(cmdRename, &QToolButton::clicked, this, &frmRouteEdit::cmdRename_Click);
    connect(cmdDelete, &QToolButton::clicked, this, &frmRouteEdit::cmdDelete_Click);
    connect(cmdAddMachine, &QToolButton::clicked, this, &frmRouteEdit::cmdAddMachine_Click);
    connect(cmdRemove, &QToolButton::clicked, this, &frmRouteEdit::cmdRemove_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmRouteEdit::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmRouteEdit::cmdDown_Click);
    connect(cmdExit, &QToolButton::clicked, this, &frmRouteEdit::cmdExit_Click);
    connect(lvRoute, &ListItemsView::rowClicked, this, [this] { lvRoute_Click(); });
    connect(tvTreeView, &KeyedTreeView::nodeClicked, this, &frmRouteEdit::tvTreeView_NodeClick);
    // Opening a plant by its arrow loads its machines as a click does.
    connect(tvTreeView, &KeyedTreeView::nodeExpanded, this, &frmRouteEdit::tvTreeView_NodeClick);
    connect(tvRoute, &KeyedTreeView::nodeClicked, this, &frmRouteEdit::tvRoute_NodeClick);
    connect(tvRoute, &QTreeView::doubleClicked, this, [this] { tvRoute_DblClick(); });

    // The window sees every key stroke first (Ctrl and Escape).
    installEventFilter(this);
    // Only children that exist at this point get the filter. Any widget created after this loop
    // would not pass its Ctrl or Escape keys to the window.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

// The list and the two trees are models held by their views; these accessors return references
// into them.
ListItems &frmRouteEdit::routeList() const { return lvRoute->list(); }
KeyedTree &frmRouteEdit::databaseTree() const { return tvTreeView->tree(); }
KeyedTree &frmRouteEdit::routeTree() const { return tvRoute->tree(); }

// The mode and the route id live in the globals, so they can be set before the editor exists and
// they outlast its closing.
std::uint8_t frmRouteEdit::TypeRoute() { return globals().RouteEditTypeRoute; }

void frmRouteEdit::setTypeRoute(std::uint8_t typeRoute)
{
    const bool changed = typeRoute != globals().RouteEditTypeRoute;
    globals().RouteEditTypeRoute = typeRoute;
    // Only a real change of type rebuilds an open editor. Setting the same type again keeps its
    // list and selection, and with no editor loaded only the global changes.
    if (frmRouteEdit *editor = loaded(); editor && changed)
        editor->applyMode();
}

std::int32_t frmRouteEdit::RouteID() { return globals().RouteEditRouteID; }
void frmRouteEdit::setRouteID(std::int32_t routeId) { globals().RouteEditRouteID = routeId; }

void frmRouteEdit::ResetState()
{
    // A default-constructed Globals supplies the starting values, so the reset does not repeat
    // those defaults here.
    const Globals fresh;
    globals().RouteEditTypeRoute = fresh.RouteEditTypeRoute;
    globals().RouteEditRouteID = fresh.RouteEditRouteID;
}

// Returns the first object registered under WindowName, or null when there is none. An object of
// another class under that name also gives null through qobject_cast.
frmRouteEdit *frmRouteEdit::loaded()
{
    const QList<QObject *> windows = Forms::byName(WindowName);
    return windows.isEmpty() ? nullptr : qobject_cast<frmRouteEdit *>(windows.first());
}

frmRouteEdit *frmRouteEdit::load(MainWindowServices &mainWindow)
{
    auto *editor = new frmRouteEdit(mainWindow);
    QMdiSubWindow *sub = mainWindow.childArea().addSubWindow(editor);
    // Closing deletes the subwindow, and the editor inside goes with it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A fixed border without minimise and maximise boxes.
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                        | Qt::MSWindowsFixedSizeDialogHint);
    // Load keeps the subwindow hidden, so UpdateRoute can prepare the editor without showing it;
    // ShowRouteEdit shows it.
    sub->hide();
    editor->Form_Load();
    return editor;
}

// Loads the editor if needed, without showing it. It then selects the route of RouteEditRouteID
// and shows that route's tree. An id of 0 stops right after loading.
void frmRouteEdit::UpdateRoute(MainWindowServices &mainWindow)
{
    frmRouteEdit *editor = loaded();
    if (!editor)
        editor = load(mainWindow);
    if (globals().RouteEditRouteID == 0)
        return;
    const QString key = RouteKeys::MakeListKey(globals().RouteEditRouteID);
    // A list that another program's lock kept empty is read for the entry asked for.
    if (editor->lockedReads->pending())
        editor->RefreshRouteList(key);
    // With an empty list there is nothing to select or show.
    if (editor->routeList().rowCount() == 0)
        return;
    // An id the list does not hold leaves the entry selected before.
    editor->selectRoute(key);
    // Shows the tree of whatever is now selected, as a click on the list would.
    editor->lvRoute_Click();
}

frmRouteEdit *frmRouteEdit::ShowRouteEdit(MainWindowServices &mainWindow)
{
    frmRouteEdit *editor = loaded();
    if (!editor)
        editor = load(mainWindow);
    // Both the frame and the editor are shown, because load left the frame hidden. Activating the
    // subwindow and then raising the frame brings it in front of the other child windows.
    editor->frame()->show();
    editor->show();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(editor->parentWidget()))
        sub->mdiArea()->setActiveSubWindow(sub);
    editor->frame()->raise();
    return editor;
}

// centreInMainWindow treats a result equal to the editor itself as having no separate frame.
QWidget *frmRouteEdit::frame()
{
    return ChildFrame::frameOf(this);
}

void frmRouteEdit::Form_Load()
{
    // From here on, loaded() finds this window.
    Forms::add(this, WindowName);
    // These captions do not change; Label9, Label11 and the window title depend on the mode and
    // are set in applyMode.
    Label10->setText(TranslateMessage(QStringLiteral("Database structure"), 378));
    cmdAdd->setText(TranslateMessage(QStringLiteral("Add"), 94));
    cmdRename->setText(TranslateMessage(QStringLiteral("Rename"), 95));
    cmdDelete->setText(TranslateMessage(QStringLiteral("Delete"), 75));
    cmdAddMachine->setText(TranslateMessage(QStringLiteral("Add"), 94));
    Label1->setText(TranslateMessage(QStringLiteral("Machines"), 310) + QLatin1Char(':'));
    Label5->setText(TranslateMessage(QStringLiteral("Points"), 380) + QLatin1Char(':'));
    Label2->setText(TranslateMessage(QStringLiteral("Directions"), 381) + QLatin1Char(':'));
    cmdExit->setText(TranslateMessage(QStringLiteral("Exit"), 16));
    centreInMainWindow();
    fillDatabaseTree();
    // applyMode comes last because it reads the route list, which needs the controls and captions
    // set above.
    applyMode();
}

void frmRouteEdit::fillDatabaseTree()
{
    // Its root says so itself when the database is locked; the tree is read again at the next
    // action.
    lockedReads->run(QStringLiteral("database"), [this] {
        // With no connection the lambda returns empty text, the same as a read that succeeded.
        Connection *connection = openMainConnection();
        if (!connection)
            return QString();
        // The whole database, never narrowed by the active filter.
        modDatabase::FillTreePlants(*connection, databaseTree(), globals().ActiveDatabaseName, 0,
                                    {}, {});
        // Only a locked database is handed back as refusal text; any other error returns empty.
        return connection->lastErrorIsLocked() ? connection->lastError() : QString();
    });
}

// Resets the editor to the mode in RouteEditTypeRoute: the caption, labels and help topic. It
// disables every command that needs a node chosen in the route tree, then rereads the list.
void frmRouteEdit::applyMode()
{
    mode = RouteEditor::ModeOf(globals().RouteEditTypeRoute);
    helpContextId = mode.helpTopic;
    setWindowTitle(mode.caption);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->setWindowTitle(mode.caption);
    Label9->setText(mode.listLabel);
    Label11->setText(mode.structureLabel);
    setRemoveFace(RouteElements::Face::Exclude);
    cmdRemove->setEnabled(false);
    cmdAddMachine->setEnabled(false);
    cmdUp->setEnabled(false);
    cmdDown->setEnabled(false);
    // The held-Ctrl state is cleared together with the commands that depend on a selection.
    CtrlHeld = false;
    RefreshRouteList();
}

void frmRouteEdit::centreInMainWindow()
{
    const QSize area = m_mainWindow.childArea().viewport()->size();
    QWidget *outer = frame();
    // Inside a frame, the larger of the frame's size hint and its current size is used, so a frame
    // not yet laid out still centres by its expected size.
    const QSize own = outer == this ? size() : outer->sizeHint().expandedTo(outer->size());
    // Each offset is clamped at 0, so a window larger than the area sits at the top-left corner.
    // For example, with an area 800 wide and a window 1000 wide, 400 - 500 = -100 becomes 0.
    outer->move(std::max(0, area.width() / 2 - own.width() / 2),
                std::max(0, area.height() / 2 - own.height() / 2));
}

// Rereads the list of the mode's kind. Only when the read was not refused does it select `key`, if
// one was given, and show the selected route.
void frmRouteEdit::RefreshRouteList(const QString &key)
{
    lockedReads->run(QStringLiteral("list"), [this, key] {
        Connection *connection = openMainConnection();
        const bool read = connection
                          && modDatabase::FillRouteList(*connection, routeList(), mode.listKind,
                                                        false, RouteListWidth::Of(*lvRoute));
        // Without a connection the list is emptied, so it shows no routes from a database that
        // cannot be reached.
        if (!connection)
            routeList().clear();
        // An empty list also empties the route tree and disables the tree, Rename and Delete, all
        // of which need a route.
        const bool any = routeList().rowCount() > 0;
        if (!any)
            routeTree().clear();
        tvRoute->setEnabled(any);
        cmdRename->setEnabled(any);
        cmdDelete->setEnabled(any);
        const QString refusal = LockedReads::Refusal(connection, read);
        if (refusal.isEmpty()) {
            if (!key.isEmpty())
                selectRoute(key);
            ShowSelectedRoute();
        }
        return refusal;
    }, lvRoute);
}

void frmRouteEdit::ShowSelectedRoute()
{
    // The tree shows its root selected, or nothing: there is nothing to remove.
    cmdRemove->setEnabled(false);
    shownRouteKey.clear();
    lockedReads->run(QStringLiteral("route"), [this] {
        Connection *connection = openMainConnection();
        // With no rows or no connection nothing is read, and `read` stays true, so only Refusal
        // decides the outcome.
        bool read = true;
        if (routeList().rowCount() > 0 && connection)
            read = modDatabase::FillRouteTree(*connection, routeTree(), selectedRouteId(),
                                              routeList().row(selectedRouteKey()).text());
        const QString refusal = LockedReads::Refusal(connection, read);
        // The counts are taken from the tree as it now is. On a refusal they are blanked just
        // below, after the tree is emptied.
        UpDateStatistics();
        // What the lock kept back is not shown as a route without entries, nor counted as none.
        if (!refusal.isEmpty()) {
            routeTree().clear();
            for (QLabel *count : {Label3, Label6, Label4})
                count->clear();
        }
        return refusal;
    }, tvRoute);
}

// Returns the first selected key, or empty text when nothing is selected.
QString frmRouteEdit::selectedRouteKey() const
{
    return routeList().selectedKeys().value(0);
}

// A key that does not parse, including empty text, gives 0, which every caller treats as no route
// selected.
std::int32_t frmRouteEdit::selectedRouteId() const
{
    return RouteKeys::ParseListKey(selectedRouteKey()).value_or(0);
}

// A key the list does not hold changes nothing and returns false. Otherwise that key becomes the
// only selection and the current row.
bool frmRouteEdit::selectRoute(const QString &key)
{
    if (routeList().indexOf(key) < 0)
        return false;
    routeList().clearSelection();
    routeList().select(key);
    lvRoute->setCurrentKey(key);
    return true;
}

void frmRouteEdit::UpDateStatistics()
{
    const RouteCounts::Counts counts = RouteCounts::Count(routeTree());
    Label3->setText(QString::number(counts.machines));
    Label6->setText(QString::number(counts.points));
    Label4->setText(QString::number(counts.directions));
    fitCounts();
}

// Widens all three count labels to the widest count, keeping their right edge fixed.
void frmRouteEdit::fitCounts()
{
    // The counts keep their right edge; they grow to the left, into the room of their names,
    // as far as the widest count needs, so that no digit is cut.
    const QRect usual = Twips::toPixels(CountLeft, 0, CountWidth, 0);
    const int right = usual.x() + usual.width();
    int widest = usual.width();
    for (QLabel *count : {Label3, Label6, Label4})
        widest = std::max(widest, count->fontMetrics().horizontalAdvance(count->text())
                                      + 2 * count->margin() + 2 * count->frameWidth() + 2);
    const int nameLeft = Twips::pixelsX(NameLeft);
    // The left edge never passes NameLeft, and the names take what remains, down to 0. For
    // example, with the right edge at 104 and names starting at 8, a count needing 40 gives left
    // 64: the counts are 40 wide and the names 56.
    const int left = std::max(nameLeft, right - widest);
    const std::pair<QLabel *, QLabel *> rows[] = {{Label1, Label3}, {Label5, Label6}, {Label2, Label4}};
    for (const auto &[name, count] : rows) {
        // All three rows use the same left edge, so the counts stay aligned.
        count->setGeometry(left, count->y(), right - left, count->height());
        name->setGeometry(nameLeft, name->y(), std::max(0, left - nameLeft), name->height());
    }
}

void frmRouteEdit::cmdAdd_Click()
{
    std::int32_t newId = 0;
    // The name that the last attempt refused, if any, is passed back to the dialog.
    const auto ask = [this](const std::optional<QString> &refused) {
        return NameEntry::typedName(frmRouteTip::Ask(mode.newName, dialogOwner(), refused));
    };
    const auto add = [this, &newId](const QString &name) {
        Connection *connection = openMainConnection();
        // With no connection the attempt ends as Gone, without a message.
        if (!connection)
            return OfferAgain::Store::Gone;
        // The busy pointer is held in an optional so it can be dropped before the message box
        // below.
        std::optional<BusyPointer> busy(std::in_place);
        // Only a result of 1 counts as added. AddRoute fills newId, which is used after
        // UntilStored succeeds.
        if (modDatabase::AddRoute(*connection, name, mode.kind, &newId) == 1)
            return OfferAgain::Store::Done;
        // The user learns why; the name as typed comes again, to try once more or to cancel.
        busy.reset();
        prompter().message(mode.notAdded + QStringLiteral("\r\n\r\n") + connection->lastError(),
                           MsgButtons::OK, MsgIcon::Exclamation, 1, windowTitle());
        return OfferAgain::Store::Refused;
    };
    // The new entry is found by its id, wherever the list puts it.
    if (OfferAgain::UntilStored<QString>(ask, add))
        RefreshRouteList(RouteKeys::MakeListKey(newId));
    // Focus returns to the list whether the add succeeded or was cancelled.
    lvRoute->setFocus();
}

void frmRouteEdit::cmdRename_Click()
{
    const QString key = selectedRouteKey();
    const std::int32_t routeId = selectedRouteId();
    // An id of 0 means no route is selected, or the key does not parse; focus goes back to the
    // list and nothing is asked.
    if (routeId == 0) {
        lvRoute->setFocus();
        return;
    }
    // The dialog opens with the current name already filled in.
    const QString current = routeList().row(key).text();
    const auto ask = [this, &current](const std::optional<QString> &refused) {
        return NameEntry::typedName(
            frmEditItem::Ask(current, dialogOwner(), NameEntry::HierarchyNameLength, refused));
    };
    const auto rename = [this, routeId](const QString &name) {
        Connection *connection = openMainConnection();
        if (!connection)
            return OfferAgain::Store::Gone;
        if (modDatabase::RenameRoute(*connection, routeId, name) == 1)
            return OfferAgain::Store::Done;
        // A route gone meanwhile gives no reason, and there is nothing left to rename.
        if (connection->lastError().isEmpty())
            return OfferAgain::Store::Gone;
        ModShare::ReportRefusedChange(connection->lastError(), windowTitle());
        return OfferAgain::Store::Refused;
    };
    if (const std::optional<QString> renamed = OfferAgain::UntilStored<QString>(ask, rename))
        routeList().setText(key, *renamed);
    lvRoute->setFocus();
}

void frmRouteEdit::cmdDelete_Click()
{
    const QString key = selectedRouteKey();
    const std::int32_t routeId = selectedRouteId();
    if (routeId == 0)
        return;
    const QString question =
        mode.deleteWord + QLatin1Char(' ') + routeList().row(key).text() + QStringLiteral(" ?");
    if (prompter().message(question, MsgButtons::YesNo, MsgIcon::Exclamation, 1)
        != MsgResult::Yes)
        return;
    Connection *connection = openMainConnection();
    if (!connection)
        return;
    // A failure with no error text closes silently; only a database error is shown to the user.
    if (!modDatabase::DeleteRoute(*connection, routeId)) {
        if (!connection->lastError().isEmpty())
            ModShare::ReportRefusedChange(connection->lastError(), windowTitle());
        return;
    }
    // The trees must not stay restricted by a filter that is gone.
    Globals &g = globals();
    if (g.ActiveFilterID == routeId) {
        g.ActiveFilterID = 0;
        // The main window's command bar is refreshed so that it reflects the cleared filter.
        m_mainWindow.refreshCommandBar();
    }
    RefreshRouteList();
}

void frmRouteEdit::lvRoute_Click()
{
    ShowSelectedRoute();
    cmdRemove->setEnabled(false);
    // Focus returns to the list after the selected route's tree is read.
    lvRoute->setFocus();
}

void frmRouteEdit::cmdExit_Click()
{
    // Closing the frame reaches closeEvent, which does the unloading.
    frame()->close();
}

void frmRouteEdit::closeEvent(QCloseEvent *event)
{
    // The editor never refuses its close; however it came (its Exit button, its frame, the
    // closing of every child window), the editor unloads once and its frame goes with it.
    ChildFrame::closeOnce(this, event, unloaded, [this] {
        Form_Unload();
        return true;
    });
}

void frmRouteEdit::Form_Unload()
{
    frame()->hide();
    // Pending events run so the hide takes effect before focus moves to the main window.
    QCoreApplication::processEvents();
    m_mainWindow.ownerWindow().setFocus();
}

bool frmRouteEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Auto-repeats are ignored, so holding Ctrl gives exactly one press and one release.
        if (key->key() == Qt::Key_Control && !key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress)
                Form_KeyDown(KeyCode::Ctrl, 2);
            else
                Form_KeyUp(KeyCode::Ctrl, 0);
        }
        // Escape closes the editor from whichever child has focus. The event is consumed, so no
        // child handles it as well.
        if (key->key() == Qt::Key_Escape && event->type() == QEvent::KeyPress) {
            cmdExit_Click();
            return true;
        }
    }
    // Every other event passes on unchanged.
    return QWidget::eventFilter(watched, event);
}
