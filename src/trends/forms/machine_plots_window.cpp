#include "trends/forms/machine_plots_window.h"

#include "hierarchy/database_edit_levels.h"
#include "hierarchy/tree_loading.h"
#include "measurements/directions_with_data.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/keyed_tree.h"
#include "platform/views/list_items.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms/mdi_scrolling.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/prompter.h"
#include "platform/windows/twips.h"
#include "shared/action_lock_wait.h"
#include "shared/busy_pointer.h"
#include "shared/forms/locked_reads.h"
#include "shared/forms/main_window_services.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "trends/forms/trend_window_life.h"
#include "trends/machine_names.h"
#include "trends/machine_plots_picker_layout.h"
#include "trends/trend_command_target.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

using ModShare::TranslateMessage;

const QString frmTrendSpecView::WindowName = QStringLiteral("frmTrendSpecView");

namespace {

// The width of the list, which the fill gives its first column 0.9 of.
constexpr double ListWidthTwips = 3435;
// What the plots leave free at the right of the child area, in twips.
constexpr double PlotRightMargin = 350;
// The widest the window grows for long machine names, a share of the main window's width.
constexpr double MostOfMainWindow = 0.9;

} // namespace

frmTrendSpecView::frmTrendSpecView(MainWindowServices &mainWindow, Trends::OpenPointTrend openPointTrend)
    : QDialog(&mainWindow.ownerWindow(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                                             | Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow), m_openPointTrend(std::move(openPointTrend))
{
    setObjectName(WindowName);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(Twips::pixelsX(6810), Twips::pixelsY(3570));

    tvTreeView = new KeyedTreeView(this);
    tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
    tvTreeView->setGeometry(Twips::toPixels(60, 60, 3015, 3315));
    // Long machine names show whole and scroll rather than being cut.
    tvTreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvTreeView->header()->setStretchLastSection(false);
    List2 = new ListItemsView(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setGeometry(Twips::toPixels(3180, 60, ListWidthTwips, 2715));
    m_items = new Trends::TrendItemList(List2);
    m_lockedReads = new LockedReads(*this);

    cmdShow = new QPushButton(this);
    cmdShow->setObjectName(QStringLiteral("cmdShow"));
    cmdShow->setGeometry(Twips::toPixels(3600, 3000, 915, 372));
    cmdShow->setAutoDefault(false);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(Twips::toPixels(5460, 3000, 852, 372));
    cmdCancel->setAutoDefault(false);
    // Enter and Escape both close the window.
    cmdCancel->setDefault(true);

    connect(cmdShow, &QPushButton::clicked, this, &frmTrendSpecView::cmdShow_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTrendSpecView::close);
    // Leaving the window reads nothing.
    m_lockedReads->passOver(cmdCancel);
    connect(tvTreeView, &KeyedTreeView::nodeClicked, this, &frmTrendSpecView::nodeClick);
    connect(tvTreeView, &KeyedTreeView::nodeExpanded, this, &frmTrendSpecView::nodeClick);
    connect(tvTreeView, &KeyedTreeView::nodeCollapsed, this, &frmTrendSpecView::nodeClick);
    connect(m_items, &Trends::TrendItemList::countChanged, this, &frmTrendSpecView::enableShow);
    Forms::add(this, WindowName);
}

frmTrendSpecView *frmTrendSpecView::ShowMachinePlots(MainWindowServices &mainWindow,
                                                     Trends::OpenPointTrend openPointTrend)
{
    for (QObject *loaded : Forms::byName(WindowName)) {
        auto *open = qobject_cast<frmTrendSpecView *>(loaded);
        if (open && &open->m_mainWindow == &mainWindow && open->isVisible()) {
            open->raise();
            open->activateWindow();
            open->setFocus();
            return open;
        }
    }
    auto *window = new frmTrendSpecView(mainWindow, std::move(openPointTrend));
    window->show();
    return window;
}

void frmTrendSpecView::showEvent(QShowEvent *event)
{
    if (!formLoaded) {
        formLoaded = true;
        Form_Load();
        // Centred on the main window, at the width the machine names gave it.
        const QWidget &owner = m_mainWindow.ownerWindow();
        move(owner.mapToGlobal(owner.rect().center()) - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

void frmTrendSpecView::Form_Load()
{
    QScopedValueRollback loading(isLoading, true);
    setWindowTitle(TranslateMessage(QStringLiteral("Trend View"), 251));
    cmdCancel->setText(TranslateMessage(QStringLiteral("Cancel"), 92));
    cmdShow->setText(TranslateMessage(QStringLiteral("Show"), 96));
    cmdShow->setEnabled(false);
    const Globals &g = globals();
    if (Connection *connection = openMainConnection()) {
        modDatabase::FillTreePlants(*connection, tvTreeView->tree(), g.ActiveDatabaseName, g.ActiveFilterID,
                                    g.ActiveFilterName, {});
        fitMachineNames(Trends::MachineNames(*connection));
    }
    tvTreeView->tree().setExpanded(QStringLiteral("R"), true);
    isBusy = false;
}

void frmTrendSpecView::fitMachineNames(const QStringList &names)
{
    // What a machine node needs: its place under the root and its plant, its picture, its
    // text and the item's margins around both, with one more for the laid-out text, which can
    // come out a pixel wider than its measured advance; the tree's frame and vertical scroll
    // bar beside.
    int widest = 0;
    for (const QString &name : names)
        widest = std::max(widest, tvTreeView->fontMetrics().horizontalAdvance(name));
    const int margin = tvTreeView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tvTreeView) + 1;
    const int picture = tvTreeView->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tvTreeView);
    const int wanted = 3 * tvTreeView->indentation() + picture + widest + 5 * margin
                       + tvTreeView->verticalScrollBar()->sizeHint().width() + 2 * tvTreeView->frameWidth();
    const int most = int(MostOfMainWindow * m_mainWindow.ownerWindow().width());
    const Trends::PickerWidths widths =
        Trends::PickerWidthsFor({width(), tvTreeView->width(), List2->width()}, wanted, most);
    const int treeGrows = widths.tree - tvTreeView->width();
    const int windowGrows = widths.window - width();
    if (windowGrows == 0)
        return;
    setFixedSize(widths.window, height());
    tvTreeView->resize(widths.tree, tvTreeView->height());
    List2->setGeometry(List2->x() + treeGrows, List2->y(), widths.list, List2->height());
    for (QPushButton *button : {cmdShow, cmdCancel})
        button->move(button->x() + windowGrows, button->y());
}

void frmTrendSpecView::reject()
{
    // Escape and the close box leave the window open while Show opens the plots.
    if (isBusy)
        return;
    QDialog::reject();
}

void frmTrendSpecView::closeEvent(QCloseEvent *event)
{
    if (isBusy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmTrendSpecView::enableShow() { cmdShow->setEnabled(m_items->count() > 0); }

void frmTrendSpecView::nodeClick()
{
    if (isLoading)
        return;
    KeyedTree &tree = tvTreeView->tree();
    const QString key = tree.selectedKey();
    // A level another program's lock kept from the tree is read here again, so that its
    // machines stay leaves.
    if (key != lastNodeKey || tree.isUnread(key)) {
        const DatabaseEdit::NodeKey node = DatabaseEdit::parseNodeKey(key);
        const std::int32_t filter = globals().ActiveFilterID;
        Connection *connection = openMainConnection();
        if (key.startsWith(QLatin1Char('M'))) {
            listMachine(node.id);
        } else if (connection && key.startsWith(QLatin1Char('I'))) {
            modDatabase::FillTreeMachines(*connection, tree, node.id, filter);
            // Machines are leaves here: their points are never shown.
            for (const QString &machine : tree.children(key))
                tree.setChildrenPending(machine, false);
        }
        lastNodeKey = key;
    }
    enableShow();
}

void frmTrendSpecView::listMachine(std::int32_t machineId)
{
    // The list shows the last machine clicked, or says why it could not.
    m_lockedReads->run(QStringLiteral("items"), [this, machineId] {
        Connection *connection = openMainConnection();
        const bool read = connection
                          && modDatabase::FillDirectionsWithData(*connection, List2->list(), ListWidthTwips,
                                                                 machineId, globals().ActiveFilterID);
        // Without a database the rows of the machine before are none of this one's.
        if (!connection)
            List2->list().clear();
        enableShow();
        return LockedReads::Refusal(connection, read);
    }, List2);
}

void frmTrendSpecView::closeEarlierPlots()
{
    const QList<QObject *> loaded = Forms::all();
    for (auto it = loaded.crbegin(); it != loaded.crend(); ++it) {
        const QString name = Forms::nameOf(*it);
        if (name.compare(TrendWindowLife::TrendWindowName, Qt::CaseInsensitive) != 0
            && name.compare(TrendWindowLife::METrendWindowName, Qt::CaseInsensitive) != 0)
            continue;
        auto *trend = dynamic_cast<TrendCommandTarget *>(*it);
        auto *window = qobject_cast<QWidget *>(*it);
        if (!trend || !window || !trend->IsTrendSpectrum())
            continue;
        if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            frame->close();
        else
            window->close();
    }
}

int frmTrendSpecView::openPlot(const QString &key, std::int32_t &count, int top, int width)
{
    const auto frameOf = [](QWidget *window) -> QWidget * {
        QWidget *parent = window->parentWidget();
        return qobject_cast<QMdiSubWindow *>(parent) ? parent : window;
    };
    const Trends::PrepareTrendWindow prepare = [&](QWidget *window) {
        if (auto *trend = dynamic_cast<TrendCommandTarget *>(window)) {
            trend->setIsTrendSpectrum(true);
            trend->setNrOrder(++count);
        }
        QWidget *frame = frameOf(window);
        frame->setGeometry(0, top, width, frame->sizeHint().height());
    };
    QWidget *window = Trends::OpenTrendItem(&m_mainWindow, key, prepare, m_openPointTrend);
    if (!window)
        return top;
    // The window keeps the height it took as it loaded; it stands at the left, at `top`.
    QWidget *frame = frameOf(window);
    frame->setGeometry(0, top, width, frame->height());
    emit plotOpened(window);
    return frame->y() + frame->height();
}

void frmTrendSpecView::tellLocked()
{
    const Connection *connection = globals().MainConnection.get();
    if (connection && connection->lastErrorIsLocked())
        prompter().message(connection->lastError(), MsgButtons::OK, MsgIcon::Exclamation, 1,
                           windowTitle());
}

void frmTrendSpecView::cmdShow_Click()
{
    if (isBusy)
        return;
    QPointer<frmTrendSpecView> self(this);
    {
        // The plots that open and become active leave the notes window's text alone meanwhile:
        // it is saved and read again once, by the window active at the end.
        QScopedValueRollback notesShown(globals().NotesWindowShown, false);
        cmdShow->setEnabled(false);
        isBusy = true;
        {
            BusyPointer hourglass;
            closeEarlierPlots();
        }
        // The keys are taken now: a change of the list while windows open changes nothing.
        const QStringList keys = m_items->keys();
        // The plots stand from the top of the area as it stands unscrolled.
        MdiScrolling::scrollToOrigin(m_mainWindow.childArea());
        const QWidget &area = *m_mainWindow.childArea().viewport();
        const int width = Twips::pixelsX(std::round(Twips::fromPixelsX(area.width()) - PlotRightMargin));
        int top = 0;
        std::int32_t count = 0;
        // A database another program holds locked costs the first plot the wait; the others
        // open without waiting, and the user is told once.
        ActionLockWait lockWait;
        for (const QString &key : keys) {
            BusyPointer hourglass;
            QCoreApplication::processEvents();
            if (!self)
                return;
            if (m_items->count() > 0)
                m_items->list().select(m_items->list().rowAt(0).key());
            top = openPlot(key, count, top, width);
            lockWait.afterStep();
            // The list empties as the windows open.
            m_items->remove(key);
        }
        if (lockWait.lockMet())
            tellLocked();
        if (CommandTool *tool = m_mainWindow.commandBar().tool(QStringLiteral("butWArrMachinePlots")))
            tool->setVisible(true);
        isBusy = false;
        enableShow();
    }
    close();
}
