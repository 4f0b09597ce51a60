/*
 * Lets the user open a transfer file, lists its records by date and destination, and files the
 * selected record into the database onto a node of the filter tree, either with the Transfer
 * button or by dragging the row from the list onto the tree. listFile keeps the file open through
 * an OpenedTransferFile and swaps it in only after its records were read and the file is still at
 * its path. fileSelectedOnto turns the node and its parent and grandparent into a target and hands
 * the record to TransferImport::FileRecord. The path lives in a function-static string and is
 * remembered in the settings. Closing detaches the file, prints the report when asked, and
 * refreshes the alarm status after a filing onto a direction.
 */
#include "instrument/forms/frmFileTransfer.h"

#include "instrument/transfer_file_attach.h"
#include "instrument/transfer_file_import.h"
#include "measurements/alarm_band_refresh.h"
#include "measurements/alarm_status.h"
#include "platform/system/settings.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/image_list.h"
#include "platform/views/keyed_tree.h"
#include "platform/views/list_items.h"
#include "platform/vb/vbformat.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "reports/forms/print_transfer_report.h"
#include "routes/active_filter_trees.h"
#include "shared/busy_pointer.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/translation.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <tuple>

using ModShare::TranslateMessage;

namespace {

// The name the window is registered under in Forms; loaded() looks the single window up by it.
const QString FileTransferWindowName = QStringLiteral("frmFileTransfer");
const QString SettingsApp = QStringLiteral("Tavrel");
const QString SettingsSection = QStringLiteral("FileTransfer");
const QString SettingsKey = QStringLiteral("FileName");

// The path the window's reads and deletes go to, shared by every opening of the window.
QString &transferFilePath()
{
    // Outlives every window: Form_Load clears it, and only a successful listFile sets it, so it
    // never names a file that failed to list.
    static QString path;
    return path;
}

QString titleText() { return TranslateMessage(QStringLiteral("Transfer"), 20); }

void tellFailure(const QString &text)
{
    prompter().message(MessageRequest{text, {}, MsgButtons::OK, MsgIcon::Exclamation, 1});
}

} // namespace

// Form_Load is not called here; ShowFileTransfer runs it once for a new window, after the controls
// exist.
frmFileTransfer::frmFileTransfer(MainWindowServices &mainWindow,
                                 modPrint::PointTransferReader &points)
    : QWidget(&mainWindow.ownerWindow(), Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                             | Qt::MSWindowsFixedSizeDialogHint),
      services(mainWindow), transferPoints(points)
{
    setObjectName(FileTransferWindowName);
    // With WA_DeleteOnClose the close that runs closeEvent also deletes the window, so the next
    // ShowFileTransfer builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    Forms::add(this, FileTransferWindowName);
}

frmFileTransfer::~frmFileTransfer() = default;

frmFileTransfer *frmFileTransfer::loaded()
{
    const QList<QObject *> windows = Forms::byName(FileTransferWindowName);
    // nullptr when no window is registered or the first one registered under the name is not a
    // frmFileTransfer.
    return windows.isEmpty() ? nullptr : dynamic_cast<frmFileTransfer *>(windows.front());
}

frmFileTransfer *frmFileTransfer::ShowFileTransfer(MainWindowServices &mainWindow,
                                                   modPrint::PointTransferReader &points)
{
    frmFileTransfer *window = loaded();
    // An open window is only brought to the front and keeps its list and file; only a new one
    // loads and is centred.
    if (!window) {
        window = new frmFileTransfer(mainWindow, points);
        window->Form_Load();
        // Centred on its owner.
        QWidget &owner = mainWindow.ownerWindow();
        // Moves the window's centre onto the owner's centre: an owner centred at (600, 400) and a
        // window 520 by 300 pixels give a top-left corner of about (341, 251).
        window->move(owner.geometry().center() - window->rect().center());
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QString frmFileTransfer::TransferFileName() { return transferFilePath(); }

ListItems &frmFileTransfer::list() { return lvListView->list(); }
KeyedTree &frmFileTransfer::tree() { return tvTreeView->tree(); }

void frmFileTransfer::buildControls()
{
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    lvListView = new ListItemsView(this);
    lvListView->setObjectName(QStringLiteral("lvListView"));
    tvTreeView = new KeyedTreeView(this);
    tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
    auto button = [this](const char *name) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    cmdDelete = button("cmdDelete");
    cmdShow = button("cmdShow");
    cmdFile = button("cmdFile");
    cmdTransfer = button("cmdTransfer");
    cmdExit = button("cmdExit");
    ckAutoReport = new QCheckBox(this);
    ckAutoReport->setObjectName(QStringLiteral("ckAutoReport"));
    ckAutoReport->setLayoutDirection(Qt::RightToLeft);   // the text left of the box

    // The drag label: a framed caption that follows the pointer while a record is dragged.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setBackgroundRole(QPalette::HighlightedText);
    Shape1 = new QFrame(Picture1);
    Shape1->setFrameShape(QFrame::Box);
    Label6 = new QLabel(Picture1);
    Label6->setTextFormat(Qt::PlainText);
    Label6->setAutoFillBackground(true);
    // Leaves room at the left of the caption; startDrag later moves it back to 0 once the drag
    // label is sized to its text.
    Label6->move(Twips::pixelsX(180), 0);
    Picture1->setGeometry(Twips::toPixels(3780, 3480, 792, 252));
    Picture1->hide();
    lblPromise = new QLabel(this);
    lblPromise->setObjectName(QStringLiteral("lblPromise"));
    lblPromise->setTextFormat(Qt::PlainText);
    lblPromise->setWordWrap(true);
    lblPromise->hide();
    // A first layout before the texts are set; Form_Load lays out again once the check box has its
    // caption, whose width decides where the box stands.
    placeControls(0);

    lvListView->list().setImageList(QStringLiteral("ImageListTree"));
    tvTreeView->tree().setImageList(QStringLiteral("ImageListTree"));
    // The viewport's mouse events go through eventFilter, which builds the drag of a record onto
    // the tree.
    lvListView->viewport()->installEventFilter(this);

    connect(cmdFile, &QPushButton::clicked, this, [this] { cmdFile_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdTransfer, &QPushButton::clicked, this, [this] { cmdTransfer_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
    // A click on a row and a change of selection by the user both re-check whether Transfer can be
    // used.
    connect(lvListView, &ListItemsView::rowClicked, this, [this](const QString &) { listClick(); });
    connect(lvListView, &ListItemsView::selectionChangedByUser, this,
            [this](const QStringList &) { listClick(); });
    // A click on a tree node, an expansion and a collapse all run nodeClick, which fills children
    // and sets Transfer.
    connect(tvTreeView, &KeyedTreeView::nodeClicked, this, [this](const QString &) { nodeClick(); });
    connect(tvTreeView, &KeyedTreeView::nodeExpanded, this, [this](const QString &) { nodeClick(); });
    connect(tvTreeView, &KeyedTreeView::nodeCollapsed, this, [this](const QString &) { nodeClick(); });
}

void frmFileTransfer::Form_Load()
{
    transferredCount = 0;
    // While set, nodeClick does nothing, so the tree can be filled without its clicks reaching the
    // Transfer button.
    isLoading = true;
    setWindowTitle(titleText());
    ckAutoReport->setText(TranslateMessage(QStringLiteral("Automatic Alarm Report"), 280));
    cmdDelete->setText(TranslateMessage(QStringLiteral("Delete"), 75));
    cmdFile->setText(TranslateMessage(QStringLiteral("File"), 185));
    cmdShow->setText(TranslateMessage(QStringLiteral("Show"), 96));
    cmdTransfer->setText(TranslateMessage(QStringLiteral("Transfer"), 20));
    cmdExit->setText(TranslateMessage(QStringLiteral("Exit"), 16));
    openedAt = VB::now();
    lastNodeKey.clear();

    list().clearColumns();
    list().addColumn(TranslateMessage(QStringLiteral("Date"), 197), 1440);
    list().addColumn(TranslateMessage(QStringLiteral("Destination"), 452), 1800);
    placeControls(0);

    // Cleared first so that a remembered file that no longer lists leaves no path behind.
    transferFilePath().clear();
    const QString remembered =
        Settings::GetSetting(SettingsApp, SettingsSection, SettingsKey, QString());
    // listFile runs only for a remembered path that is not blank and still exists; it reports its
    // own failure.
    const bool listed = !remembered.trimmed().isEmpty() && QFileInfo::exists(remembered)
                        && listFile(remembered);
    setListButtons(listed);
    // Stays off until listClick has weighed the selected record against the selected tree node.
    cmdTransfer->setEnabled(false);
    ActiveFilter::FillTreePlants(tree());
    if (list().rowCount() > 0)
        listClick();
    isLoading = false;
}

bool frmFileTransfer::listFile(const QString &path)
{
    QString why;
    // The file is held open before it is read, so the check after the read can tell whether it was
    // replaced meanwhile.
    auto held = modDatabaseDAO::OpenedTransferFile::open(path, &why);
    if (!held) {
        tellFailure(why);
        return false;
    }
    const auto listing = modDatabaseDAO::ReadTransferFileRecords(path);
    // On either failure the file listed before stays attached and listed, with its path unchanged.
    if (!listing.opened || !held->stillAtPath()) {
        tellFailure(listing.opened ? QStringLiteral("The transfer file \"%1\" was replaced while "
                                                    "it was read: choose it again.")
                                         .arg(QDir::toNativeSeparators(path))
                                   : listing.error);
        return false;
    }
    // The numbers of the records belong to this file from now on.
    detachListedFile();
    transferFile = std::move(held);
    transferFilePath() = path;
    showFileCaption();
    showPromise();
    list().clear();
    for (const auto &item : listing.items) {
        list().add(item.key, VB::formatDate(item.measDate, QString()), item.icon);
        list().setSubItem(item.key, 1, item.destination);
    }
    // The first row is selected so that Delete, Show and Transfer act on a record at once.
    if (list().rowCount() > 0)
        list().select(list().rowAt(0).key());
    // The list may widen to show its rows, which moves the tree and the right-hand controls.
    fitListToRows();
    return true;
}

// The controls stand at fixed twip positions; the widening in pixels widens the list and shifts
// the tree, the Exit button and the check box right by the same amount.
void frmFileTransfer::placeControls(int widening)
{
    this->widening = widening;
    const int x = widening;
    // The promise stands under the buttons, over the window's width, and the window grows by it.
    const int designedHeight = Twips::pixelsY(4095);
    const QRect promise(Twips::pixelsX(60), designedHeight, Twips::pixelsX(7620) + x, 0);
    // A hidden promise takes no height, so the window keeps its designed height.
    const int promiseHeight = lblPromise->isHidden() ? 0 : lblPromise->heightForWidth(promise.width());
    lblPromise->setGeometry(promise.adjusted(0, 0, 0, promiseHeight));
    setFixedSize(Twips::pixelsX(7740) + x,
                 designedHeight + (promiseHeight > 0 ? promiseHeight + Twips::pixelsY(60) : 0));
    lvListView->setGeometry(Twips::toPixels(60, 60, 3495, 3195).adjusted(0, 0, x, 0));
    tvTreeView->setGeometry(Twips::toPixels(3660, 60, 3975, 3195).translated(x, 0));
    const struct {
        QPushButton *button;
        double left, width;
        bool right;   // stands right of the list, and moves with its right edge
    } buttons[] = {{cmdDelete, 60, 828, false}, {cmdShow, 900, 828, false},
                   {cmdFile, 1740, 828, false}, {cmdTransfer, 2760, 828, false},
                   {cmdExit, 6720, 945, true}};
    for (const auto &b : buttons)
        b.button->setGeometry(Twips::toPixels(b.left, 3360, b.width, 672).translated(b.right ? x : 0, 0));
    // The caption stands left of the box: a caption wider than the place grows to the left.
    const QRect place = Twips::toPixels(4080, 3780, 2424, 276).translated(x, 0);
    // The box's right edge is kept: a place 160 pixels wide and a caption needing 200 give a box
    // that starts 40 pixels further left.
    const int width = std::max(place.width(), ckAutoReport->sizeHint().width());
    ckAutoReport->setGeometry(place.right() + 1 - width, place.y(), width, place.height());
}

void frmFileTransfer::fitListToRows()
{
    const QScreen *screen = this->screen();
    // Computed from the width the rows want, the designed list and window widths and the screen's
    // available width, which is 0 when the window has no screen yet.
    const int widening = TransferImport::ListWidening(
        lvListView->wantedWidth(), Twips::pixelsX(3495), Twips::pixelsX(7740),
        screen ? screen->availableGeometry().width() : 0);
    placeControls(widening);
}

void frmFileTransfer::showPromise()
{
    Connection *connection = openMainConnection();
    // Without an open connection the promise is hidden; it shows only when the files are not
    // imported in one transaction.
    const bool apart = connection && TransferImport::FilesInOneTransaction(*connection) == false;
    // Nothing changes when the visibility already matches, which spares a layout on each filing.
    if (apart == !lblPromise->isHidden())
        return;
    lblPromise->setText(TransferImport::StoredThenRemovedText());
    lblPromise->setVisible(apart);
    placeControls(widening);
}

void frmFileTransfer::detachListedFile()
{
    // A clean-up: a file the detach leaves attached goes when the connection closes.
    if (Connection *connection = openMainConnection(); connection && transferFile)
        std::ignore = TransferImport::DetachTransferFiles(*connection);
}

void frmFileTransfer::showFileCaption()
{
    setWindowTitle(titleText() + QStringLiteral(": ") + QDir::toNativeSeparators(transferFilePath()));
}

void frmFileTransfer::setListButtons(bool on)
{
    cmdDelete->setEnabled(on);
    cmdShow->setEnabled(on);
}

QString frmFileTransfer::selectedRecordKey() const
{
    const QStringList keys = lvListView->list().selectedKeys();
    // The first selected key, or empty with no selection; ParseKey then gives no record.
    return keys.isEmpty() ? QString() : keys.front();
}

std::optional<modDatabaseDAO::TransferKind> frmFileTransfer::selectedKind() const
{
    const auto parsed = TransferFile::ParseKey(selectedRecordKey());
    if (!parsed)
        return std::nullopt;
    return parsed->kind;
}

void frmFileTransfer::cmdFile_Click()
{
    FileRequest request;
    request.filter = TranslateMessage(QStringLiteral("Transfer file"), 282) + QStringLiteral(" (*.tr3)|*.tr3");
    request.filterIndex = 1;
    request.fileMustExist = true;
    const auto chosen = prompter().openFile(request);
    if (!chosen)
        return;
    QString path = chosen->trimmed();
    // The extension is compared without regard to case: "data" becomes "data.tr3", "DATA.TR3"
    // stays as it is, so the existence check below covers the added name.
    if (path.right(4).toUpper() != QStringLiteral(".TR3"))
        path += QStringLiteral(".tr3");
    if (!QFileInfo::exists(path) || !listFile(path))
        return;
    // Remembered only once the file has listed, so a bad choice never replaces the setting.
    Settings::SaveSetting(SettingsApp, SettingsSection, SettingsKey, path);
    setListButtons(true);
}

void frmFileTransfer::listClick()
{
    if (list().rowCount() == 0)
        return;
    BusyPointer busy;
    const auto kind = selectedKind();
    // The Show button takes the small icon of the selected row.
    cmdShow->setIcon(ImageList::ImageListTree().icon(list().row(selectedRecordKey()).smallIcon()));
    const QString node = tree().selectedKey();
    // A key that does not parse disables Transfer; a note may go onto nodes starting with 'M', 'S'
    // or 'D', any other kind only onto 'D'.
    if (!kind) {
        cmdTransfer->setEnabled(false);
    } else if (TransferFile::IsNote(*kind)) {
        cmdTransfer->setEnabled(node.startsWith(QLatin1Char('M')) || node.startsWith(QLatin1Char('S'))
                                || node.startsWith(QLatin1Char('D')));
    } else {
        cmdTransfer->setEnabled(node.startsWith(QLatin1Char('D')));
    }
}

void frmFileTransfer::nodeClick()
{
    const QString key = tree().selectedKey();
    // A repeated click on the same node does nothing, so the children of a node are filled only
    // once per selection.
    if (isLoading || key == lastNodeKey || key.isEmpty())
        return;
    const QChar letter = key.at(0);
    bool ok = false;
    // Without a number after the letter the Transfer button is still set, but no children are
    // filled.
    const qint32 id = key.mid(1).toInt(&ok);
    const auto kind = selectedKind();
    // True only with rows listed and a selected record that parses as a note.
    const bool noteSelected = list().rowCount() > 0 && kind && TransferFile::IsNote(*kind);
    if (letter == QLatin1Char('M')) {
        cmdTransfer->setEnabled(noteSelected);
        if (ok)
            ActiveFilter::FillTreePoints(tree(), id);
    } else if (letter == QLatin1Char('S')) {
        cmdTransfer->setEnabled(noteSelected);
    } else if (letter == QLatin1Char('D')) {
        cmdTransfer->setEnabled(true);
    } else if (letter == QLatin1Char('I')) {
        cmdTransfer->setEnabled(false);
        if (ok)
            ActiveFilter::FillTreeMachines(tree(), id);
    } else {
        cmdTransfer->setEnabled(false);
    }
    lastNodeKey = key;
}

void frmFileTransfer::cmdDelete_Click()
{
    const QString key = selectedRecordKey();
    const auto parsed = TransferFile::ParseKey(key);
    // Nothing happens on an empty list or a selection whose key does not parse.
    if (list().rowCount() == 0 || !parsed)
        return;
    const MsgResult answer = prompter().message(MessageRequest{
        TranslateMessage(QStringLiteral("Delete this measurement"), 281) + QStringLiteral("' ?"), {},
        MsgButtons::YesNo, MsgIcon::Exclamation, 1});
    if (answer != MsgResult::Yes)
        return;
    QString why;
    if (!transferFile)
        return;
    // No answer means failure and shows the reason; an answer of false means nothing was deleted
    // and the row stays, silently.
    const auto deleted = modDatabaseDAO::DeleteTransferFileRecord(
        transferFile->connection(), transferFile->table(), *parsed, &why);
    if (!deleted) {
        tellFailure(why);
        return;
    }
    if (!*deleted)
        return;
    removeListed(key);
    // removeListed turns the list buttons off on an empty list; with rows left they stay on.
    if (list().rowCount() > 0)
        setListButtons(true);
}

void frmFileTransfer::removeListed(const QString &key)
{
    // The position is 1-based, as PositionAfterRemoval takes it: removing the third row of five
    // gives 3 with four rows left, and the row chosen is read back with minus one.
    const int position = list().indexOf(key) + 1;
    list().remove(key);
    list().clearSelection();
    if (const auto next = TransferImport::PositionAfterRemoval(position, list().rowCount()))
        list().select(list().rowAt(*next - 1).key());
    if (list().rowCount() == 0) {
        setListButtons(false);
        cmdTransfer->setEnabled(false);
    }
}

void frmFileTransfer::cmdTransfer_Click()
{
    if (list().rowCount() == 0)
        return;
    BusyPointer busy;
    fileSelectedOnto(tree().selectedKey());
}

void frmFileTransfer::fileSelectedOnto(const QString &nodeKey)
{
    const QString key = selectedRecordKey();
    const auto parsed = TransferFile::ParseKey(key);
    Connection *connection = openMainConnection();
    // Any missing piece ends the filing silently: the record stays listed.
    if (!parsed || !connection || !transferFile || nodeKey.isEmpty())
        return;
    const QString parent = tree().node(nodeKey).parentKey();
    // A node without a parent gives an empty grandparent rather than a lookup of an empty key.
    const QString grandparent = parent.isEmpty() ? QString() : tree().node(parent).parentKey();
    const auto target = TransferImport::TargetOf(parsed->kind, nodeKey, parent, grandparent);
    if (!target)
        return;
    // The main connection is marked busy for the whole filing.
    MainConnectionBusyScope busyConnection;
    const TransferImport::Result result =
        TransferImport::FileRecord(*connection, *transferFile, *parsed, *target, openedAt);
    // Re-checked after each filing so the note matches the connection's present answer.
    showPromise();
    switch (result.outcome) {
    case TransferImport::Outcome::Filed:
        // Only a target with a direction counts; a count above zero makes closing refresh the
        // alarm status.
        if (target->direction)
            ++transferredCount;
        removeListed(key);
        break;
    case TransferImport::Outcome::NotRemoved:
        // Stored in the database, so it counts, but its row stays listed because the file still
        // holds it.
        if (target->direction)
            ++transferredCount;
        tellFailure(QStringLiteral("The record is stored, but it could not be removed from the "
                                   "transfer file: %1").arg(result.error));
        break;
    case TransferImport::Outcome::NotTaken:
    // Nothing was stored, so nothing counts and the row stays listed.
    case TransferImport::Outcome::NotStored:
        tellFailure(QStringLiteral("The record could not be stored; it stays in the transfer "
                                   "file: %1").arg(result.error));
        break;
    case TransferImport::Outcome::NotRead:
        tellFailure(QStringLiteral("The record could not be read from the transfer file: %1")
                        .arg(result.error));
        break;
    }
}

bool frmFileTransfer::eventFilter(QObject *watched, QEvent *event)
{
    // Only the list viewport is watched; events for anything else go to the default handling.
    if (watched != lvListView->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Press and release return false so the list still selects and clicks; the move handler
        // keeps moves from the list during a left-button press.
        return listMousePress(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return listMouseMove(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return listMouseRelease(static_cast<QMouseEvent *>(event));
    default:
        return false;
    }
}

bool frmFileTransfer::listMousePress(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        leftPressed = true;
        pressPoint = event->position().toPoint();
    }
    // The press selects the item under the pointer first; a drag carries that item.
    dragActive = !lvListView->keyAt(pressPoint).isEmpty() || !selectedRecordKey().isEmpty();
    return false;
}

bool frmFileTransfer::listMouseMove(QMouseEvent *event)
{
    // Moves without the left button pressed go to the list untouched.
    if (!leftPressed || !(event->buttons() & Qt::LeftButton))
        return false;
    if (!dragging) {
        // Until the pointer has moved the platform's drag distance, moves are kept from the list
        // and no drag starts.
        if (!dragActive || selectedRecordKey().isEmpty())
            return true;
        if ((event->position().toPoint() - pressPoint).manhattanLength()
            < QApplication::startDragDistance())
            return true;
        startDrag();
    }
    dragOver(event->globalPosition().toPoint());
    return true;
}

bool frmFileTransfer::listMouseRelease(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        leftPressed = false;
    // Only a release inside the list's viewport scrolls a row into view.
    if (lvListView->viewport()->rect().contains(event->position().toPoint()))
        showRowBeside(event->position().toPoint());
    // A release with no drag is a plain click, left to the list.
    if (!dragging)
        return false;
    const QPoint at = event->globalPosition().toPoint();
    // A drop counts only over the tree's viewport and only when the press could start a drag.
    if (dragActive && overTree(at)) {
        dragActive = false;
        const QString node = tvTreeView->keyAt(tvTreeView->viewport()->mapFromGlobal(at));
        if (!node.isEmpty()) {
            const auto kind = selectedKind();
            // A measurement dropped onto a direction selects that direction first.
            if (kind && !TransferFile::IsNote(*kind) && node.startsWith(QLatin1Char('D'))
                && TransferImport::TargetOf(*kind, node, {}, {}))
                tree().select(node);
            BusyPointer busy;
            fileSelectedOnto(node);
        }
    }
    // Every drag ends here, dropped onto a node or not, so the label hides and the cursor resets.
    endDrag();
    return true;
}

void frmFileTransfer::showRowBeside(const QPoint &viewportPoint)
{
    const int hit = list().indexOf(lvListView->keyAt(viewportPoint));
    const bool lowerHalf = viewportPoint.y() > lvListView->viewport()->height() / 2;
    // The hit row, the row count and which half of the viewport was released in decide the row to
    // bring into view, if any.
    const auto row = TransferImport::RowToShowAfterMouseUp(hit, list().rowCount(), lowerHalf);
    if (!row)
        return;
    // After the list has taken the release itself, so that a click still lands on the row
    // that was pressed.
    const QString key = list().rowAt(*row).key();
    QMetaObject::invokeMethod(
        lvListView,
        [view = QPointer<ListItemsView>(lvListView), key] {
            // The QPointer and the key check skip the scroll when the list is gone or the row was
            // removed in between.
            if (view && view->list().indexOf(key) >= 0)
                view->scrollTo(view->list().modelIndexOf(key));
        },
        Qt::QueuedConnection);
}

void frmFileTransfer::startDrag()
{
    dragging = true;
    Label6->setEnabled(true);
    Label6->setText(list().row(selectedRecordKey()).text());
    Label6->adjustSize();
    Label6->move(0, 0);
    // Two pixels larger than the caption to leave a one-pixel frame each side.
    Picture1->resize(Label6->width() + 2, Label6->height() + 2);
    Shape1->setGeometry(Picture1->rect());
    Label6->raise();
    // The label trails the pointer by a tenth of its size: a caption 80 by 20 pixels gives an
    // offset of 8 by 2.
    dragOffset = QPointF(Picture1->contentsRect().width() / 10.0,
                         Picture1->contentsRect().height() / 10.0);
}

bool frmFileTransfer::overTree(const QPoint &globalPos) const
{
    // False while the tree is hidden, whatever the point.
    return tvTreeView->isVisible()
        && tvTreeView->viewport()->rect().contains(tvTreeView->viewport()->mapFromGlobal(globalPos));
}

void frmFileTransfer::dragOver(const QPoint &globalPos)
{
    const QPoint local = mapFromGlobal(globalPos);
    QWidget *viewport = lvListView->viewport();
    // Outside the window the label hides and the cursor forbids a drop.
    if (!rect().contains(local)) {
        Picture1->hide();
        viewport->setCursor(Qt::ForbiddenCursor);
        return;
    }
    const bool onTree = dragActive && overTree(globalPos);
    // A point on the window's left or top edge leaves the label where it is.
    if (local.x() != 0 && local.y() != 0)
        Picture1->move((QPointF(local) + dragOffset).toPoint());
    Picture1->show();
    Picture1->raise();
    // Greyed only over the tree when the press could not start a drag.
    Label6->setEnabled(onTree || !overTree(globalPos));
    viewport->setCursor(onTree ? Qt::DragCopyCursor : Qt::ForbiddenCursor);
}

void frmFileTransfer::endDrag()
{
    dragging = false;
    dragActive = false;
    Picture1->hide();
    Label6->setEnabled(false);
    lvListView->viewport()->unsetCursor();
}

void frmFileTransfer::closeEvent(QCloseEvent *event)
{
    // The window is unregistered after the unload so that loaded() no longer returns a window that
    // is closing.
    Form_Unload();
    Forms::remove(this);
    event->accept();
}

void frmFileTransfer::Form_Unload()
{
    // Detaching needs the held file, so it runs before the file is released.
    detachListedFile();
    transferFile.reset();
    Connection *connection = openMainConnection();
    // Without a connection neither the report nor the alarm refresh runs.
    if (!connection)
        return;
    if (ckAutoReport->isChecked()) {
        // The window is hidden before the report is printed.
        hide();
        // The report covers what happened since the window opened.
        modPrint::PrintTransferReport(0, *connection, openedAt, transferPoints, {},
                                      &services.ownerWindow());
    }
    if (transferredCount >= 1) {
        // A refusal is shown, but the refresh below runs all the same.
        if (!modONLINE::SetAlarmStatusMustUpdate(*connection))
            prompter().message(modONLINE::AlarmStatusRefusal(*connection), MsgButtons::OK,
                               MsgIcon::Exclamation);
        // Under another program's lock the band says that the record was not read; its next
        // refresh reads it again.
        std::ignore = modONLINE::RefreshAlarmStatus(services.commandBar(), connection);
    }
}
