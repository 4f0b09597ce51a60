/*
 * Builds the route-transfer window at a fixed twip geometry and runs it. On load it stamps the
 * transfer date, reads the units setting, narrows the window, connects to the instrument and fills
 * the route list. Reading a route goes through lockedReads, which shows a lock held elsewhere as a
 * refusal and reads again at the next click or key. UpDateStatistics then counts the route tree
 * into the info box and measurementCount. Load and unload each need a transfer slot and a main
 * connection, do nothing while session.TransferBusy, and pass a context to RouteLoad or
 * RouteUnload, which report back through the RouteTransferView overrides.
 */
#include "instrument/forms/frmRouteTransfer.h"

#include "instrument/forms/frmRouteTransferError.h"
#include "instrument/forms/frmRouteTransfer_texts.h"
#include "instrument/forms/instrument_pictures.h"
#include "instrument/forms/instrument_window.h"
#include "instrument/instrument_device.h"
#include "instrument/route_load.h"
#include "instrument/route_unload.h"
#include "measurements/alarm_band_refresh.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/icon_theme.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "platform/vb/vbformat.h"
#include "routes/forms/frmRouteEdit.h"
#include "reports/forms/print_transfer_report.h"
#include "routes/route_lists.h"
#include "shared/forms/locked_reads.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/progress_bar.h"
#include "shared/translation.h"
#include "shared/units.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <tuple>

namespace {

using RouteTransferWindow::namedFont;
using RouteTransferWindow::transferDevice;
using RouteTransferWindow::transferText;

// The base registers the window under this name, and loaded() and ShowTransfer_DR look it up by
// the same name, so all three must agree for there to be only one window.
const QString TransferWindowName = QStringLiteral("frmDRAVONTRansfer");
// Twips, converted through Twips::pixelsX. picInfo and tvRoute start at 7560 twips and end at 7560
// + 3675 = 11235, so only the wide width shows them whole and the narrow width cuts them off.
constexpr double NarrowWidth = 7620;
constexpr double WideWidth = 11385;
constexpr double DesignedHeight = 6390;
constexpr quint32 ProgressColour = 0xC00000;

} // namespace

frmRouteTransfer::frmRouteTransfer(MainWindowServices &mainWindow,
                                   modPrint::PointTransferReader &points)
    : Base(mainWindow, TransferWindowName), transferPoints(points)
{
    buildControls();
    registerWindow();
    // Created after buildControls, because passOver takes cmdAbort and cmdExit, which exist only
    // once the controls are built.
    lockedReads = new LockedReads(*this);
    // Stopping a transfer and leaving the window read nothing; nor does anything while a
    // transfer runs.
    lockedReads->passOver(cmdAbort);
    lockedReads->passOver(cmdExit);
    lockedReads->setAllowed([this] { return !session.TransferBusy; });
}

frmRouteTransfer *frmRouteTransfer::loaded()
{
    return InstrumentWindow::Loaded<frmRouteTransfer>(TransferWindowName);
}

frmRouteTransfer *frmRouteTransfer::ShowTransfer_DR(MainWindowServices &mainWindow,
                                                   modPrint::PointTransferReader &points)
{
    return showNamed<frmRouteTransfer>(TransferWindowName, mainWindow, points);
}

void frmRouteTransfer::buildControls()
{
    // Height is fixed here for good; showDetails later changes only the width.
    setFixedSize(Twips::pixelsX(NarrowWidth), Twips::pixelsY(DesignedHeight));
    // The designed face is Tahoma 8.25; its stand-ins are wider, so the captions get a size
    // that fits the designed buttons.
    setFont(namedFont("Tahoma", 7.5));
    Image3 = new QLabel(this);
    Image3->setGeometry(Twips::toPixels(360, 360, 2505, 4920));
    Image3->setScaledContents(true);
    // The pixmap is sized from the label, so the label's geometry has to be set first.
    Image3->setPixmap(InstrumentPictures::instrument(Image3->size()));
    picDR_LCD = new PictureBoxWidget(this);
    picDR_LCD->Move(840, 900, 1575, 945);
    picDR_LCD->picture().setBackColor(0x00C000);
    // A label that serves as a button: its clicks and hover reach balancingLabelEvent through
    // eventFilter.
    cmdShowBalancing = new QLabel(transferText(8013, "Show balancing"), this);
    cmdShowBalancing->setGeometry(Twips::toPixels(900, 4620, 1455, 375));
    cmdShowBalancing->setAlignment(Qt::AlignCenter);
    cmdShowBalancing->setStyleSheet(QStringLiteral("color: #FFFF00;"));
    cmdShowBalancing->setFont(namedFont("Arial", 8.25));
    cmdShowBalancing->setObjectName(QStringLiteral("cmdShowBalancing"));
    cmdShowBalancing->setCursor(Qt::PointingHandCursor);
    // Shown at the first handshake with the instrument.
    cmdShowBalancing->hide();
    picProg1 = new PictureBoxWidget(this);
    picProg1->Move(1680, 60, 3645, 255);

    // Every push button is placed in twips and parented to the window, so Qt deletes it with the
    // window.
    const auto button = [this](const QString &text, double l, double t, double w, double h) {
        auto *b = new QPushButton(text, this);
        b->setGeometry(Twips::toPixels(l, t, w, h));
        return b;
    };
    cmdUnLoad = button(QString(), 3120, 900, 1188, 480);
    // The instrument is on the left, the database on the right.
    cmdUnLoad->setIcon(IconTheme::icon(QStringLiteral("go-next")));
    cmdUnLoad->setToolTip(transferText(322, "Unload the selected measured route from Dravon to the database"));
    CmdLoad = button(QString(), 3120, 1500, 1188, 480);
    CmdLoad->setIcon(IconTheme::icon(QStringLiteral("go-previous")));
    CmdLoad->setToolTip(transferText(321, "Load the selected route from the database to Dravon"));
    Image1 = new QLabel(this);
    Image1->setGeometry(Twips::toPixels(3720, 180, 3330, 2745));
    Image1->setScaledContents(true);
    Image1->setPixmap(InstrumentPictures::routeDecoration(Image1->size()));
    // The pictures lie under the controls placed over them.
    Image1->lower();
    Image3->lower();
    Command1 = button(transferText(319, "Show details"), 6540, 2100, 945, 480);
    // Runs once Command1 exists and carries the window's font, because it measures both captions
    // in that font.
    fitDetailsButton();
    lvListRoute = new ListItemsView(this);
    lvListRoute->setGeometry(Twips::toPixels(3720, 2925, 3735, 2295));
    lvListRoute->setToolTip(transferText(324, "Route stored into database"));
    picInfo = new PictureBoxWidget(this);
    picInfo->Move(7560, 360, 3675, 1095);
    tvRoute = new KeyedTreeView(this);
    tvRoute->setGeometry(Twips::toPixels(7560, 1500, 3675, 3675));
    cmdOpen = button(transferText(470, "Connect"), 60, 5340, 975, 672);
    cmdTryAgain = button(transferText(471, "Try again"), 1140, 5340, 975, 672);
    cmdAbort = button(transferText(472, "Abort"), 2220, 5340, 975, 672);
    CmdSincroClock = button(transferText(473, "Set clock"), 3270, 5340, 975, 675);
    CmdSincroClock->setToolTip(QStringLiteral("Sincronizare ceasuri"));

    Check1 = new QCheckBox(transferText(32, "Update alarm status"), this);
    Check1->setGeometry(Twips::toPixels(4290, 5370, 2115, 285));
    ckAutoReport = new QCheckBox(transferText(280, "Automatic Alarm Report"), this);
    ckAutoReport->setGeometry(Twips::toPixels(4290, 5700, 2100, 300));
    // The tooltips repeat the captions, so a caption cut off by the fixed checkbox width can still
    // be read whole.
    Check1->setToolTip(Check1->text());
    ckAutoReport->setToolTip(ckAutoReport->text());
    cmdExit = button(transferText(325, "Terminate"), 6480, 5340, 945, 672);
    setWindowTitle(transferText(320, "Transfer from Dravon"));

    // With the window as context, each connection is dropped when the window is destroyed.
    connect(CmdLoad, &QPushButton::clicked, this, [this] { CmdLoad_Click(); });
    connect(cmdUnLoad, &QPushButton::clicked, this, [this] { cmdUnLoad_Click(); });
    connect(CmdSincroClock, &QPushButton::clicked, this, [this] { CmdSincroClock_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(lvListRoute, &ListItemsView::rowClicked, this, [this] { lvListRoute_Click(); });
    connect(lvListRoute, &ListItemsView::rowDoubleClicked, this, [this] { lvListRoute_DblClick(); });
    connect(lvListRoute, &ListItemsView::columnClicked, this,
            [this](int column) { lvListRoute_ColumnClick(column); });
    finishControls(Twips::pixelsX(WideWidth));
}

// transferDate is set before anything can unload, because every unload and the closing report use
// it. The route list is filled last, after connecting.
void frmRouteTransfer::Form_Load()
{
    transferDate = VB::now();
    metricUnits = ModShare::MetricUnits();
    showDetails(false);
    showAndConnect();
    fillRouteList(true);
}

void frmRouteTransfer::fillRouteList(bool showSelected)
{
    // A list another program's lock kept back says so, and is read again at the user's next
    // click or key in the window.
    lockedReads->run(QStringLiteral("routes"), [this, showSelected] {
        // A null connection leaves read false without FillRouteList being called, and Refusal
        // turns connection and result into the text that run shows; an empty text counts as
        // success here.
        Connection *connection = openMainConnection();
        // The first fill lets the window's events through between rows; a fill that comes again
        // at a click runs before the click itself and lets nothing through.
        const bool yieldEach = showSelected && !lockedReads->readingAgain();
        const bool read = connection
                          && modDatabase::FillRouteList(*connection, lvListRoute->list(),
                                                        modDatabase::RouteListKind::Routes,
                                                        yieldEach, 3735);
        const QString refusal = LockedReads::Refusal(connection, read);
        // On success the first fill shows the selected route as a click would. A failed fill, or a
        // refill, only re-derives the Load and details buttons, and not while a transfer holds
        // them off.
        if (showSelected && refusal.isEmpty())
            lvListRoute_Click();
        else if (!session.TransferBusy)
            setLoadEnabled();
        return refusal;
    }, lvListRoute);
}

void frmRouteTransfer::resetProgress()
{
    drawProgress(0, QStringLiteral("*"), false);
}

void frmRouteTransfer::drawProgress(float fraction, const QString &text, bool fromRight)
{
    ModShare::DrawProgressBar(picProg1->picture(), fraction, text, ProgressColour, fromRight);
    picProg1->update();
}

void frmRouteTransfer::setStatus(const QString &text)
{
    StatusPanel1->setText(text);
}

bool frmRouteTransfer::routeListHasRoutes() const
{
    return lvListRoute->list().rowCount() > 0;
}

void frmRouteTransfer::setLoadEnabled()
{
    // Loading and showing details both need a route, so both buttons follow whether the list has
    // rows.
    const bool on = routeListHasRoutes();
    CmdLoad->setEnabled(on);
    Command1->setEnabled(on);
}

void frmRouteTransfer::enableTransferControls(bool on)
{
    CmdSincroClock->setEnabled(on);
    // Switching on enables Load and details only when routes exist; switching off disables them
    // whatever the list holds.
    if (on) {
        setLoadEnabled();
    } else {
        CmdLoad->setEnabled(false);
        Command1->setEnabled(false);
    }
    cmdUnLoad->setEnabled(on);
    cmdShowBalancing->setEnabled(on);
}

void frmRouteTransfer::lvListRoute_Click()
{
    // With an empty list nothing is read, and the buttons that need a route are turned off.
    if (!routeListHasRoutes()) {
        CmdLoad->setEnabled(false);
        Command1->setEnabled(false);
        return;
    }
    // Zeroed first, so the previous route's count is never kept if the read does not reach
    // UpDateStatistics.
    measurementCount = 0;
    lockedReads->run(QStringLiteral("route"), [this] { return showSelectedRoute(); }, tvRoute);
    // A load must not start while another transfer runs.
    if (!session.TransferBusy)
        setLoadEnabled();
}

QString frmRouteTransfer::showSelectedRoute()
{
    const QStringList selected = lvListRoute->list().selectedKeys();
    // Falls back to the first listed key when nothing is selected. Keys carry one leading
    // character before the route id, so mid(1) of a key like "K17" gives 17.
    const QString key = selected.value(0, lvListRoute->list().keys().value(0));
    Connection *connection = openMainConnection();
    const bool read = connection
                      && modDatabase::FillRouteTree(*connection, tvRoute->tree(), key.mid(1).toInt(),
                                                    lvListRoute->list().row(key).text());
    const QString refusal = LockedReads::Refusal(connection, read);
    // Tells TransferROUTE2DR that an empty tree means unread, not empty.
    routeTreeLocked = !refusal.isEmpty();
    // What the lock kept back is not shown as a route without measurements.
    if (routeTreeLocked)
        tvRoute->tree().clear();
    UpDateStatistics();
    return refusal;
}

void frmRouteTransfer::UpDateStatistics()
{
    if (routeTreeLocked) {
        // Nothing was read to count; the note over the route tree says why.
        info.clear();
        measurementCount = 0;
        picInfo->picture().Cls();
        picInfo->update();
        return;
    }
    int machines = 0, vibration = 0, temperature = 0, speed = 0;
    const KeyedTree &tree = tvRoute->tree();
    // Nodes are counted by the first letter of their key: M for machines, D for vibration, T for
    // temperature, Z for speed. A node whose tag contains "Ex" is left out, except for machines.
    // For example, M1, D1, D2 (tagged "Ex") and T1 give 1 machine, 1 vibration, 1 temperature and
    // a count of 2.
    for (const QString &key : tree.keys()) {
        const QChar letter = key.isEmpty() ? QChar() : key.front();
        const bool included = !tree.node(key).tag().toString().contains(QLatin1String("Ex"));
        if (letter == QLatin1Char('M'))
            ++machines;
        else if (letter == QLatin1Char('D') && included)
            ++vibration;
        else if (letter == QLatin1Char('T') && included)
            ++temperature;
        else if (letter == QLatin1Char('Z') && included)
            ++speed;
    }
    // The empty entry gives a blank line between the machines and the measurements, both in info
    // (returned by infoText) and in the box.
    const QStringList lines{transferText(476, "Machines to measure") + QStringLiteral(" :") + QString::number(machines),
                            QString(),
                            transferText(477, "Vibration measurements") + QStringLiteral(" :") + QString::number(vibration),
                            transferText(478, "Temeprature measurement") + QStringLiteral(" :") + QString::number(temperature),
                            transferText(479, "Speed measurement") + QStringLiteral(" :") + QString::number(speed)};
    info = lines.join(QLatin1Char('\n'));
    PictureBox &box = picInfo->picture();
    box.Cls();
    for (const QString &line : lines)
        box.Print(line);
    picInfo->update();
    // Machines are not measurements, so they are not counted.
    measurementCount = vibration + temperature + speed;
}

void frmRouteTransfer::CmdLoad_Click()
{
    if (!routeListHasRoutes())
        return;
    // Unlike showSelectedRoute, loading takes only an explicit selection; with no row selected
    // nothing happens.
    const QString key = lvListRoute->list().selectedKeys().value(0);
    if (key.isEmpty())
        return;
    TransferROUTE2DR(key.mid(1).toInt(), lvListRoute->list().row(key).text());
}

void frmRouteTransfer::TransferROUTE2DR(std::int32_t routeId, const QString &routeName)
{
    Connection *connection = openMainConnection();
    InstrumentDevice::TransferSlot slot(transferDevice());
    // Nothing is reported when there is no transfer slot, no connection, or a transfer already
    // running.
    if (!slot || !connection || session.TransferBusy)
        return;
    if (routeTreeLocked) {
        // The items were never read: read them now, rather than load a route that seems empty.
        lvListRoute_Click();
        // Still locked after reading again: the connection's last error is shown and nothing is
        // loaded.
        if (routeTreeLocked) {
            showReport(connection->lastError());
            return;
        }
    }
    MainConnectionBusyScope busy;
    // Recounted just before loading, so measurementCount describes the tree that is about to be
    // loaded.
    UpDateStatistics();
    const InstrumentLink l = link();
    const Globals &g = globals();
    RouteLoad::LoadContext context{l, session, *this, *connection, metricUnits,
                                   g.ActiveRegisterID, g.ActiveDatabaseName};
    // The load tells its outcome itself, in the report it shows.
    std::ignore = RouteLoad::TransferROUTE2DR(context, routeId, routeName,
                                              RouteLoad::ItemsOfTree(tvRoute->tree()));
}

void frmRouteTransfer::cmdUnLoad_Click()
{
    TransferDR2ROUTE();
}

void frmRouteTransfer::TransferDR2ROUTE()
{
    Connection *connection = openMainConnection();
    InstrumentDevice::TransferSlot slot(transferDevice());
    if (!slot || !connection || session.TransferBusy)
        return;
    MainConnectionBusyScope busy;
    const InstrumentLink l = link();
    const Globals &g = globals();
    // The same transferDate for every unload of this window lets the closing report find all the
    // rows they filed.
    RouteUnload::UnloadContext context{l, session, *this, *connection, transferDate,
                                       g.ActiveRegisterID, g.ActiveDatabaseName, g.ActiveDatabaseFile};
    // The unload tells its outcome itself, in the report it shows.
    std::ignore = RouteUnload::TransferDR2ROUTE(context);
}

void frmRouteTransfer::CmdSincroClock_Click()
{
    InstrumentDevice::TransferSlot slot(transferDevice());
    if (!slot || session.TransferBusy)
        return;
    // Disabled while the clock is set. Set and Stopped enable it again; SendFailed and NoAnswer
    // leave it off and refresh the connection state instead, and NoAnswer refreshes the
    // missing-instrument state as well.
    CmdSincroClock->setEnabled(false);
    using InstrumentSession::ClockResult;
    switch (InstrumentSession::SetInstrumentClock(link(), session, QDateTime::currentDateTime())) {
    case ClockResult::Set:
    case ClockResult::Stopped:
        CmdSincroClock->setEnabled(true);
        break;
    case ClockResult::SendFailed:
        Refresh_NoUSB();
        break;
    case ClockResult::NoAnswer:
        Refresh_NoDRAVON();
        Refresh_NoUSB();
        break;
    }
}

void frmRouteTransfer::Command1_Click()
{
    // Toggles the details: any width below the wide one shows them, and the wide width hides them.
    showDetails(width() < Twips::pixelsX(WideWidth));
}

void frmRouteTransfer::fitDetailsButton()
{
    // The stand-in face writes the captions wider than the designed button: it grows to the left,
    // over the picture, as far as the longer caption needs, and keeps its right edge.
    const QFontMetrics metrics = Command1->fontMetrics();
    int text = 0;
    for (const QString &caption : {transferText(318, "Hide details"), transferText(319, "Show details")})
        text = std::max(text, metrics.horizontalAdvance(caption));
    QStyle *style = Command1->style();
    const int wanted = text + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, Command1)
                       + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Command1);
    const QRect designed = Twips::toPixels(6540, 2100, 945, 480);
    const int width = std::max(designed.width(), wanted);
    // The right edge is kept. For example, a designed span of x 436 to 498 (width 63) with wanted
    // 80 becomes x 419 and width 80, still ending at 498.
    Command1->setGeometry(designed.right() + 1 - width, designed.y(), width, designed.height());
}

void frmRouteTransfer::showDetails(bool shown)
{
    setFixedWidth(Twips::pixelsX(shown ? WideWidth : NarrowWidth));
    Command1->setText(shown ? transferText(318, "Hide details") : transferText(319, "Show details"));
    // Hidden, the details leave no sliver at the narrow window's edge.
    picInfo->setVisible(shown);
    tvRoute->setVisible(shown);
    // Inside an MDI subwindow the frame is resized to follow the new fixed width.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->adjustSize();
    // The part the window gains was never painted: paint it whole.
    update();
}

void frmRouteTransfer::lvListRoute_ColumnClick(int column)
{
    ListItems &list = lvListRoute->list();
    // The order flips on every click, whatever the column, so switching to a new column sorts it
    // opposite to the last order used.
    const Qt::SortOrder order =
        list.sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    list.setSort(column, order, true);
}

void frmRouteTransfer::lvListRoute_DblClick()
{
    const QString key = lvListRoute->list().selectedKeys().value(0);
    if (key.isEmpty())
        return;
    // The route type and id are set before UpdateRoute and ShowRouteEdit, which use them.
    frmRouteEdit::setTypeRoute(2);
    frmRouteEdit::setRouteID(key.mid(1).toInt());
    frmRouteEdit::UpdateRoute(services);
    frmRouteEdit::ShowRouteEdit(services);
    // The list is refilled to take up the edits; false means the route tree is not read again and
    // no click is simulated.
    fillRouteList(false);
}

void frmRouteTransfer::showBusyState()
{
    StatusPicture1->setPixmap(IconTheme::icon(QStringLiteral("emblem-important")).pixmap(16, 16));
    setStatus(transferText(329, "Busy to transfer") + QStringLiteral("..."));
    StatusPanel2->setText(transferText(330, "Abort with ESC key"));
    CmdLoad->setEnabled(false);
    Command1->setEnabled(false);
    cmdUnLoad->setEnabled(false);
    cmdShowBalancing->setEnabled(false);
    // During a transfer everything is off except Abort; with Exit disabled the window cannot be
    // left in the middle of a transfer.
    cmdExit->setEnabled(false);
    CmdSincroClock->setEnabled(false);
    cmdAbort->setEnabled(true);
}

void frmRouteTransfer::showReadyState()
{
    cmdExit->setEnabled(true);
    CmdSincroClock->setEnabled(true);
    cmdUnLoad->setEnabled(true);
    cmdShowBalancing->setEnabled(true);
    cmdAbort->setEnabled(false);
    // Load and details come back only when there are routes.
    setLoadEnabled();
    StatusPicture1->setPixmap(IconTheme::icon(QStringLiteral("emblem-important")).pixmap(16, 16));
    setStatus(transferText(349, "Ready to transfer"));
    StatusPanel2->clear();
}

void frmRouteTransfer::showFailedState()
{
    // After a failure only Exit is re-enabled; the other controls stay as the busy state left
    // them.
    cmdExit->setEnabled(true);
    StatusPanel2->clear();
}

void frmRouteTransfer::showReport(const QString &text)
{
    // No question and no Cancel; the answer is ignored.
    frmRouteTransferError::ShowReport(this, text, QString(), false);
}

bool frmRouteTransfer::askReport(const QString &text, const QString &question)
{
    // Anything but "CANCEL", in any case, counts as yes. Ok and Escape give "OK", which is true.
    // Cancel gives "Cancel" and closing the dialog by its frame leaves "CANCEL"; both upper-case
    // to "CANCEL" and give false.
    return frmRouteTransferError::ShowReport(this, text, question, true).toUpper()
           != QLatin1String("CANCEL");
}

void frmRouteTransfer::refreshAlarmStatus()
{
    // Under another program's lock the band says that the record was not read; its next
    // refresh reads it again.
    std::ignore = modONLINE::RefreshAlarmStatus(services.commandBar(), openMainConnection());
}

bool frmRouteTransfer::eventFilter(QObject *watched, QEvent *event)
{
    // The keys first: Esc is the stop request.
    const bool filtered = Base::eventFilter(watched, event);
    // The base's result is returned unchanged, so the label's events are only watched, not
    // consumed.
    if (watched == cmdShowBalancing)
        balancingLabelEvent(*event);
    return filtered;
}

void frmRouteTransfer::closing()
{
    Notice_DREnd();
    // The report of every row this window's unloads filed, also when there was none.
    if (ckAutoReport->isChecked())
        if (Connection *connection = openMainConnection())
            modPrint::PrintTransferReport(0, *connection, transferDate, transferPoints, {},
                                          &services.ownerWindow());
}
