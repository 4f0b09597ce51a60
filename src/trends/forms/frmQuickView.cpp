#include "trends/forms/frmQuickView.h"

#include "documents/forms/frmNotePad.h"
#include "documents/notepad_modes.h"
#include "hierarchy/tree_loading.h"
#include "platform/system/settings.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms/child_frame.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/twips.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/quick_view_flag.h"
#include "shared/translation.h"
#include "shared/tree_node_key.h"
#include "trends/forms/frmTrend.h"
#include "trends/forms/trend_window_life.h"
#include "trends/point_trend_target.h"
#include "trends/trend_caption.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <optional>

const QString frmQuickView::WindowName = QStringLiteral("frmQuickView");

namespace {

const QString SettingsApp = QStringLiteral("Tavrel");
const QString Section = QStringLiteral("QuickView");
const QString NotesKey = QStringLiteral("frmNotePad");
// "frmQuickViewLeft" holds this while the positions were never stored.
const QString NeverStored = QStringLiteral("9999");
const QString ArrangeTool = QStringLiteral("butWArrQuickView");

// The keys of the stored places, left, top, width and height.
const std::array<QString, 4> QuickViewKeys = {
    QStringLiteral("frmQuickViewLeft"), QStringLiteral("frmQuickViewTop"),
    QStringLiteral("frmQuickViewWidth"), QStringLiteral("frmQuickViewHeight")};
const std::array<QString, 4> TrendKeys = {
    QStringLiteral("frmQTrendLeft"), QStringLiteral("frmQTrendTop"),
    QStringLiteral("frmQTrendWidth"), QStringLiteral("frmQTrendHeight")};

// The frame a child window has in the main window's child area (the window itself when it
// stands alone).
QWidget *frame(QWidget *window)
{
    return window ? ChildFrame::frameOf(window) : nullptr;
}

// A sizable frame with a title and a close button, without the minimise and maximise buttons.
// The title is given again, as the frame takes it from the window.
void giveToolFrame(QWidget *window)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    if (!sub)
        return;
    const QString title = window->windowTitle();
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setWindowTitle(title);
}

// A stored place in twips: missing values read as 0; nullopt when one of them holds anything
// but a number (or one too large to be a place on any screen) or the size is none, so that the
// caller can fall back to the first arrangement rather than put a window nowhere.
std::optional<QRectF> storedPlace(const std::array<QString, 4> &keys)
{
    std::array<double, 4> values{};
    for (size_t i = 0; i < keys.size(); ++i) {
        bool ok = false;
        const QString text = Settings::GetSetting(SettingsApp, Section, keys[i], QStringLiteral("0"));
        values[i] = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(values[i]) || std::abs(values[i]) > 1.0e7)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRectF(values[0], values[1], values[2], values[3]);
}

void storePlace(const std::array<QString, 4> &keys, const QRect &pixels)
{
    const std::array<double, 4> twips = {
        Twips::fromPixelsX(pixels.x()), Twips::fromPixelsY(pixels.y()),
        Twips::fromPixelsX(pixels.width()), Twips::fromPixelsY(pixels.height())};
    for (size_t i = 0; i < keys.size(); ++i)
        Settings::SaveSetting(SettingsApp, Section, keys[i], QString::number(std::lround(twips[i])));
}

void placeFrame(QWidget *window, double left, double top, double width, double height)
{
    if (QWidget *outer = frame(window))
        outer->setGeometry(Twips::toPixels(left, top, width, height));
}

frmNotePad *notesWindow()
{
    return qobject_cast<frmNotePad *>(globals().NotesWindow.data());
}

} // namespace

frmQuickView *frmQuickView::loaded()
{
    return Forms::firstLoaded<frmQuickView>(WindowName);
}

frmQuickView *frmQuickView::ShowQuickView(MainWindowServices &mainWindow,
                                          const PointTrendMaker &makePointTrend)
{
    if (frmQuickView *open = loaded()) {
        TrendWindowLife::BringForward(open);
        open->focusBack();
        return open;
    }
    auto *quick = new frmQuickView(mainWindow, makePointTrend);
    quick->Form_Load();
    return quick;
}

void frmQuickView::ArrangeQuickView()
{
    if (frmQuickView *open = loaded())
        open->QuickWindowArrange();
}

frmQuickView::frmQuickView(MainWindowServices &mainWindow, const PointTrendMaker &makePointTrend)
    : services(mainWindow)
{
    setObjectName(WindowName);
    tvTreeView = new KeyedTreeView(this);
    tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
    // The tree always fills the window.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tvTreeView);
    connect(tvTreeView, &KeyedTreeView::nodeClicked, this, [this] { tvTreeView_NodeClick(); });
    connect(tvTreeView, &KeyedTreeView::nodeExpanded, this, [this] { tvTreeView_NodeClick(); });
    connect(tvTreeView, &KeyedTreeView::nodeCollapsed, this, [this] { tvTreeView_NodeClick(); });
    tvTreeView->installEventFilter(this);

    QMdiSubWindow *sub = services.childArea().addSubWindow(this);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    Forms::add(this, WindowName);

    // The two trend windows, made with the quick view and closed with it.
    auto *trendWindow = new frmTrend(&services);
    trend = trendWindow;
    TrendWindowLife::Place(&services, trendWindow, [trendWindow] { trendWindow->Form_Activate(); });
    if (makePointTrend)
        meTrend = makePointTrend(services);
    if (meTrend) {
        QWidget *window = meTrend;
        TrendWindowLife::Place(&services, window, [window] {
            if (auto *target = dynamic_cast<PointTrendTarget *>(window))
                target->Form_Activate();
        });
    }
}

frmQuickView::~frmQuickView() = default;

frmTrend *frmQuickView::trendWindow() const
{
    return qobject_cast<frmTrend *>(trend.data());
}

PointTrendTarget *frmQuickView::pointTrend() const
{
    return dynamic_cast<PointTrendTarget *>(meTrend.data());
}

void frmQuickView::Form_Load()
{
    setWindowTitle(ModShare::TranslateMessage(QStringLiteral("Quick View"), 39));
    busy = true;
    machineId = 0;
    keyHeld = false;
    cursorDate = TrendCursor::NoCursorDate;
    lastKey.clear();

    setArrangeToolVisible(true);

    giveToolFrame(this);
    for (QWidget *window : {trend.data(), meTrend.data()}) {
        if (!window)
            continue;
        giveToolFrame(window);
        if (auto *flag = dynamic_cast<QuickViewFlag *>(window))
            flag->setIsQuickView(true);
    }

    const QString left = Settings::GetSetting(SettingsApp, Section, QuickViewKeys[0], NeverStored);
    if (left.trimmed() == NeverStored || !restorePositions())
        QuickWindowArrangeFirstTime();

    // The manual-entry trend window takes the trend window's place, hidden until a point is
    // clicked.
    if (QWidget *outer = frame(meTrend)) {
        if (QWidget *trendFrame = frame(trend))
            outer->setGeometry(trendFrame->geometry());
        outer->hide();
    }

    frame(this)->show();
    show();
    // The windows are laid out before the tree fills; the quick view may be closed meanwhile
    // (all windows closed by a command that the events run).
    const QPointer<frmQuickView> self(this);
    QCoreApplication::processEvents();
    if (!self || unloaded)
        return;
    if (QWidget *trendFrame = frame(trend)) {
        trendFrame->show();
        trend->show();
    }

    FillQuickTree();

    if (Settings::GetSetting(SettingsApp, Section, NotesKey, QStringLiteral("1")) == QStringLiteral("1")) {
        if (frmNotePad *notes = notesWindow()) {
            notes->setTypeContents(Notepad::DatedNotes);
            notes->show();
            notes->setNrMach(0);
            notes->RefaceNotepad();
        }
    }
    busy = false;
    focusBack();
}

bool frmQuickView::restorePositions()
{
    const std::optional<QRectF> quick = storedPlace(QuickViewKeys);
    const std::optional<QRectF> trendPlace = storedPlace(TrendKeys);
    if (!quick || !trendPlace)
        return false;
    placeFrame(this, quick->x(), quick->y(), quick->width(), quick->height());
    placeFrame(trend, trendPlace->x(), trendPlace->y(), trendPlace->width(), trendPlace->height());
    return true;
}

void frmQuickView::FillQuickTree()
{
    busy = true;
    const Globals &g = globals();
    if (Connection *connection = openMainConnection())
        modDatabase::FillTreePlants(*connection, tvTreeView->tree(), g.ActiveDatabaseName,
                                    g.ActiveFilterID, g.ActiveFilterName, {});
    tvTreeView->tree().setExpanded(QStringLiteral("R"), true);
    busy = false;
}

void frmQuickView::QuickWindowArrangeFirstTime()
{
    Settings::SaveSetting(SettingsApp, Section, NotesKey, QStringLiteral("1"));
    const QSize area = services.childArea().viewport()->size();
    const double width = Twips::fromPixelsX(area.width());
    const double height = Twips::fromPixelsY(area.height());
    arrangeWindows(width, height);
    // The notes window is loaded (not shown) so that it takes the place given here.
    if (frmNotePad *notes = notesWindow()) {
        notes->ensureLoaded();
        placeNotesWindow(width, height);
    }
}

void frmQuickView::QuickWindowArrange()
{
    const QSize area = services.childArea().viewport()->size();
    const double width = Twips::fromPixelsX(area.width());
    const double height = Twips::fromPixelsY(area.height());
    arrangeWindows(width, height);
    if (globals().NotesWindowShown)
        placeNotesWindow(width, height);
    focusBack();
}

void frmQuickView::arrangeWindows(double areaWidth, double areaHeight)
{
    placeFrame(this, 0, 0, areaWidth / 2, areaHeight / 2);
    for (QWidget *window : {trend.data(), meTrend.data()})
        placeFrame(window, 0, areaHeight / 2, areaWidth - 60, areaHeight / 2 - 60);
}

void frmQuickView::placeNotesWindow(double areaWidth, double areaHeight)
{
    frmNotePad *notes = notesWindow();
    QWidget *outer = frame(this);
    if (!notes || !outer)
        return;
    // Right of the quick view's frame on the screen, level with it, and as high as it with its
    // own frame and title bar: it ends where the trend window's title begins.
    const QPoint screen = outer->mapToGlobal(QPoint(0, 0));
    notes->move(screen.x() + outer->width(), screen.y());
    notes->resize(Twips::pixelsX(areaWidth / 2 - 60),
                  Twips::pixelsY(areaHeight / 2) - frameHeight(*notes, services.ownerWindow()));
}

int frmQuickView::frameHeight(const QWidget &window, const QWidget &mainWindow)
{
    // A window's frame is known once it shows; until then the main window's stands for it.
    const auto extra = [](const QWidget &w) { return w.frameGeometry().height() - w.height(); };
    if (window.isVisible() && extra(window) > 0)
        return extra(window);
    return std::max(0, extra(mainWindow));
}

void frmQuickView::Refresh_Notepad()
{
    modGeneral::SetNotepadMachine(machineId);
}

void frmQuickView::showTrendWindow()
{
    if (QWidget *outer = frame(trend); outer && !outer->isVisible()) {
        outer->show();
        trend->show();
    }
    if (QWidget *outer = frame(meTrend); outer && outer->isVisible())
        outer->hide();
}

void frmQuickView::emptyTrend()
{
    if (frmTrend *window = trendWindow()) {
        window->DirectionID = 0;
        window->RefreshTREND();
    }
}

void frmQuickView::tvTreeView_NodeClick()
{
    KeyedTree &tree = tvTreeView->tree();
    const QString key = tree.selectedKey();
    if (busy || keyHeld || key == lastKey) {
        focusBack();
        return;
    }
    const std::optional<modDatabase::TreeNodeKey> node = modDatabase::ParseTreeNodeKey(key);
    // The machine of a point is the node above it.
    const auto parentId = [&tree, &key] {
        const auto parent = modDatabase::ParseTreeNodeKey(tree.node(key).parent().key());
        return parent ? parent->id : 0;
    };
    frmTrend *trendView = trendWindow();
    const QChar letter = node ? node->letter : QChar();
    if (letter == u'R' || letter == u'I' || letter == u'M' || letter == u'S') {
        showTrendWindow();
        machineId = 0;
        if (letter == u'I') {
            if (Connection *connection = openMainConnection())
                modDatabase::FillTreeMachines(*connection, tree, node->id, globals().ActiveFilterID);
        } else if (letter == u'M') {
            machineId = node->id;
            if (Connection *connection = openMainConnection())
                modDatabase::FillTreePoints(*connection, tree, node->id, globals().ActiveFilterID);
        } else if (letter == u'S') {
            machineId = parentId();
        }
        emptyTrend();
        Refresh_Notepad();
    } else if (letter == u'H' || letter == u'T' || letter == u'Z') {
        if (QWidget *outer = frame(trend))
            outer->hide();
        if (QWidget *outer = frame(meTrend); outer && !outer->isVisible()) {
            outer->show();
            meTrend->show();
        }
        if (trendView)
            cursorDate = trendView->CursorDate();
        if (PointTrendTarget *values = pointTrend()) {
            values->setPointID(node->id);
            values->RefreshDraw();
            values->setCursorDate(cursorDate);
        }
        emptyTrend();
        machineId = parentId();
        Refresh_Notepad();
    } else if (letter == u'D' && trendView) {
        showTrendWindow();
        cursorDate = trendView->CursorDate();
        trendView->DirectionID = node->id;
        trendView->RefreshTREND();
        // A trend that could not be read keeps the remembered date and leaves the notes.
        if (trendView->TrendLoaded()) {
            trendView->setCursorDate(cursorDate);
            trendView->Refresh_Notepad();
        }
    }
    lastKey = key;
    focusBack();
}

bool frmQuickView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tvTreeView) {
        switch (event->type()) {
        case QEvent::KeyPress:
            tvTreeView_KeyDown();
            break;
        case QEvent::KeyRelease:
            // A held key repeats as pairs of release and press: only the last release counts.
            if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
                tvTreeView_KeyUp();
            break;
        case QEvent::FocusOut:
            // A key released elsewhere would leave the tree ignoring every click.
            keyHeld = false;
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmQuickView::tvTreeView_KeyDown()
{
    keyHeld = true;
}

void frmQuickView::tvTreeView_KeyUp()
{
    keyHeld = false;
    tvTreeView_NodeClick();
}

void frmQuickView::focusBack()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->mdiArea()
        && sub->mdiArea()->activeSubWindow() != sub)
        sub->mdiArea()->setActiveSubWindow(sub);
    tvTreeView->setFocus();
}

void frmQuickView::setArrangeToolVisible(bool visible)
{
    if (CommandTool *tool = services.commandBar().tool(ArrangeTool))
        tool->setVisible(visible);
}

void frmQuickView::closeEvent(QCloseEvent *event)
{
    ChildFrame::closeOnce(this, event, unloaded, [this] {
        Form_Unload();
        return true;
    });
}

void frmQuickView::storePositions()
{
    if (QWidget *outer = frame(this))
        storePlace(QuickViewKeys, outer->geometry());
    if (QWidget *outer = frame(trend))
        storePlace(TrendKeys, outer->geometry());
    Settings::SaveSetting(SettingsApp, Section, NotesKey,
                          globals().NotesWindowShown ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmQuickView::Form_Unload()
{
    storePositions();
    setArrangeToolVisible(false);
    for (QWidget *window : {trend.data(), meTrend.data()})
        if (auto *flag = dynamic_cast<QuickViewFlag *>(window))
            flag->setIsQuickView(false);
    if (trend)
        trend->close();
    if (frmNotePad *notes = notesWindow(); notes && notes->isLoaded())
        notes->close();
    if (meTrend)
        meTrend->close();
}
