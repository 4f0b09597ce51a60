// The machine plots window over a real database: picking a machine in its tree, the items
// listed, Show opening the plots numbered and stacked, the earlier plots closed, and the window
// refusing to close while it opens them.
#include "trends/forms/machine_plots_window.h"

#include "manualentry/forms/frmMETrend.h"
#include "measurements/measurement_fixture.h"
#include "notes_recorder.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms/mdi_scrolling.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/twips.h"
#include "shared/globals.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/main_commands.h"
#include "support/file_lock_holder.h"
#include "support/plain_main_window.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/user_events.h"
#include "support/window_clicks.h"
#include "trends/forms/frmTrend.h"
#include "trends/forms/trend_window_life.h"
#include "wait_noting_connection.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// A machine "Pump" with two measured directions on two points, one unmeasured direction and one
// manual-entry point, beside the fixture's machine "Fan" with its own measured direction.
class MachinePlotsTest : public MeasurementFixture {
protected:
    // Scripted answers to the messages the windows show: a message is announced with expectMessage
    // before the action that raises it, and verifyDone then checks that it came.
    ScopedPrompter prompts;
    std::unique_ptr<PlainMainWindow> main;
    // Ids filled in by SetUp; oil is the point stored with FlagKey '1', the manual-entry point
    // that Show hands to pointOpener instead of opening as a direction plot.
    int pump = 0, motorH = 0, motorV = 0, gearA = 0, oil = 0;
    // The point ids the opener from pointOpener was given, as text, in the order Show asked for
    // them.
    QStringList pointTrendsOpened;
    // Runs inside the opening of each manual-entry trend window, while Show is under way.
    std::function<void()> whileOpening;

    void SetUp() override
    {
        // The main connection is opened before any insert, so every row below goes through the
        // same connection the windows read from.
        MeasurementFixture::SetUp();
        openAsMainConnection();
        globals().ActiveDatabaseName = QStringLiteral("Plant data");

        // Gives the fixture's machine one measured direction, so a plant click lists a second
        // machine beside Pump.
        addData(directionId, {46000, 1});
        pump = insert("INSERT INTO Machine (PlantID, Name) VALUES (?, 'Pump')", {plantId});
        // TreeOrder 9, 10 and 11 set the order of Pump's items in the list: Motor, then Gear, then
        // Oil.
        const int motor = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) VALUES (?, 'Motor', '0', 9)",
                                 {pump});
        const int gear = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) VALUES (?, 'Gear', '0', 10)",
                                {pump});
        oil = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) VALUES (?, 'Oil', '1', 11)", {pump});
        motorH = insert("INSERT INTO Direction (PointID, Name) VALUES (?, 'H')", {motor});
        motorV = insert("INSERT INTO Direction (PointID, Name) VALUES (?, 'V')", {motor});
        gearA = insert("INSERT INTO Direction (PointID, Name) VALUES (?, 'A')", {gear});
        // Only motorH and gearA get values, three each; motorV stays unmeasured and is left out of
        // the list until a case adds data to it.
        for (int d : {motorH, gearA})
            for (int day = 0; day < 3; ++day)
                addData(d, {46000.0 + day, 1.5f + day});

        // The main window is shown and exposed before any view opens, so its child area has a real
        // size for the widths and heights checked later.
        main = std::make_unique<PlainMainWindow>();
        main->ownerWindow().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main->ownerWindow()));
    }

    void TearDown() override
    {
        // Machine plots windows still registered are deleted first, then the child windows are
        // closed; the posted deferred deletes run before the main window is reset, so no child is
        // deleted after the window that holds it.
        for (QObject *loaded : Forms::byName(frmTrendSpecView::WindowName))
            delete loaded;
        main->childArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        MeasurementFixture::TearDown();
    }

    Trends::OpenPointTrend pointOpener()
    {
        // Show calls this once for each manual-entry item. The whileOpening hook runs first,
        // inside Show, then the id is recorded and a frmMETrend opens, with Show's prepare step
        // applied before the point is set and drawn.
        return [this](MainWindowServices *mainWindow, std::int32_t pointId,
                      const Trends::PrepareTrendWindow &prepare) -> QWidget * {
            if (whileOpening)
                whileOpening();
            pointTrendsOpened << QString::number(pointId);
            return TrendWindowLife::Open(mainWindow, new frmMETrend(mainWindow), [&](frmMETrend &trend) {
                prepare(&trend);
                trend.setPointID(pointId);
                trend.RefreshDraw();
            });
        };
    }

    frmTrendSpecView *openView()
    {
        // A raw pointer is returned; callers keep it in a QPointer because Show closes and deletes
        // the window.
        frmTrendSpecView *view = frmTrendSpecView::ShowMachinePlots(*main, pointOpener());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        UserEvents::settle();
        return view;
    }

    static bool pickMachine(frmTrendSpecView *view, const QString &plantKey, int machine)
    {
        // The plant is clicked first so that its machine nodes exist; the && stops at a failed
        // plant click, and the machine is then not tried.
        return WindowClicks::clickNode(view->tvTreeView, plantKey)
               && WindowClicks::clickNode(view->tvTreeView, QStringLiteral("M%1").arg(machine));
    }

    QString plant() const { return QStringLiteral("I%1").arg(plantId); }

    // The machine plots loaded, in NrOrder order: "name NrOrder".
    struct Plot {
        QWidget *window;
        QWidget *frame;
        std::int32_t nrOrder;
    };
    // Scans every registered form and keeps only the widgets that are trend command targets
    // flagged as machine plots, so ordinary trend windows are skipped. They are sorted by NrOrder:
    // plots numbered 3, 1, 2 in the registry come back as 1, 2, 3.
    QList<Plot> plots() const
    {
        QList<Plot> found;
        for (QObject *loaded : Forms::all()) {
            auto *target = dynamic_cast<TrendCommandTarget *>(loaded);
            auto *window = qobject_cast<QWidget *>(loaded);
            if (target && window && target->IsTrendSpectrum())
                found.append({window, window->parentWidget(), target->NrOrder()});
        }
        std::sort(found.begin(), found.end(), [](const Plot &a, const Plot &b) { return a.nrOrder < b.nrOrder; });
        return found;
    }

    // Picks the machine "Pump" in a new machine plots window and clicks Show; the plots opened.
    QList<Plot> showPump()
    {
        // Each call opens a new machine plots window; the QPointer becomes null once Show has
        // closed it.
        QPointer<frmTrendSpecView> view = openView();
        EXPECT_TRUE(pickMachine(view, plant(), pump));
        EXPECT_TRUE(WindowClicks::click(view->cmdShow));
        // Deferred deletes run first so that the closed view is gone before the events settle and
        // the plots are gathered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UserEvents::settle();
        return plots();
    }
};

TEST_F(MachinePlotsTest, ShowOpensOnePlotPerItemNumberedAndStackedFromTheTopAndCloses)
{
    QPointer<frmTrendSpecView> view = openView();
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Trend View"));
    // Show stays disabled until a machine has filled the list.
    EXPECT_FALSE(view->cmdShow->isEnabled());
    ASSERT_TRUE(pickMachine(view, plant(), pump));
    EXPECT_EQ(view->items().keys(), (QStringList{QStringLiteral("D%1").arg(motorH), QStringLiteral("D%1").arg(gearA),
                                                 QStringLiteral("H%1").arg(oil)}))
        << "point order 9, 10, 11; the unmeasured direction is left out";
    EXPECT_TRUE(view->cmdShow->isEnabled());
    // The arrange tool is hidden here so that the final check shows Show making it visible again.
    main->commandBar().tool(QStringLiteral("butWArrMachinePlots"))->setVisible(false);

    ASSERT_TRUE(WindowClicks::click(view->cmdShow));
    // Deferred deletes run so the view, closed by Show, is deleted and the QPointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(view.isNull()) << "the machine plots window closes itself";
    const QList<Plot> opened = plots();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(static_cast<frmTrend *>(opened[0].window)->DirectionID, motorH);
    EXPECT_EQ(static_cast<frmTrend *>(opened[1].window)->DirectionID, gearA);
    EXPECT_EQ(pointTrendsOpened, QStringList{QString::number(oil)}) << "the manual-entry point as its own window";
    EXPECT_TRUE(dynamic_cast<frmMETrend *>(opened[2].window));
    // The expected width is the viewport's width in twips, less 350 twips, rounded and turned back
    // into pixels; if a pixel is 15 twips, 800 pixels give 12000 − 350 = 11650 twips, about 777
    // pixels.
    const int width = Twips::pixelsX(std::round(Twips::fromPixelsX(main->childArea().viewport()->width()) - 350));
    // top adds up the frame heights, so each frame must start exactly where the one above it ends,
    // from the top of the area down, numbered from 1.
    int top = 0;
    for (int i = 0; i < opened.size(); ++i) {
        EXPECT_EQ(opened[i].nrOrder, i + 1);
        EXPECT_EQ(opened[i].frame->geometry().topLeft(), QPoint(0, top)) << i;
        EXPECT_EQ(opened[i].frame->width(), width) << i;
        EXPECT_GT(opened[i].frame->height(), 0) << i;
        EXPECT_TRUE(opened[i].window->isVisible()) << i;
        top += opened[i].frame->height();
    }
    EXPECT_TRUE(main->commandBar().tool(QStringLiteral("butWArrMachinePlots"))->visible());
}

// Each plot's frame, title bar and all, is a third of the area high, so that the first three of
// the column stand whole in the area and the fourth begins below it, in the child areas of a
// small screen and a large one.
TEST_F(MachinePlotsTest, ShowStandsTheFirstThreePlotsWholeInTheArea)
{
    // With motorV measured too, Pump lists four items: three directions and the oil point.
    addData(motorV, {46000, 2});
    QMdiArea &area = main->childArea();
    MdiScrolling::showScrollBarsAsNeeded(area);
    // Two main window sizes, so the one-third rule is checked in a small child area and a large
    // one.
    for (const QSize screenArea : {QSize(1024, 668), QSize(1600, 890)}) {
        SCOPED_TRACE(screenArea.width());
        main->ownerWindow().resize(screenArea);
        UserEvents::settle();
        // A new view each round; Show closes the plots of the round before, so four plots are
        // found each time and not eight.
        const QList<Plot> opened = showPump();
        ASSERT_EQ(opened.size(), 4);
        const int viewHeight = area.viewport()->height();
        for (int i = 0; i < 3; ++i) {
            EXPECT_LE(opened[i].frame->geometry().bottom(), viewHeight - 1) << i;
            // Integer division: a 601-pixel viewport gives frames 200 high at 0, 200 and 400, the
            // third ending at 599, at most 600; the fourth then starts at 600, within the 599
            // allowed below.
            EXPECT_EQ(opened[i].frame->height(), viewHeight / 3) << i;
        }
        EXPECT_GE(opened[3].frame->y(), viewHeight - 2);
    }
}

TEST_F(MachinePlotsTest, LongMachineNamesShowWholeInTheTreeAndTheList)
{
    // Each case gives the main window's width, the machine name, and whether the tree node and the
    // list row stand whole inside their views or need scrolling.
    const struct {
        const char *what;
        int mainWidth;
        QString name;
        bool treeWhole;   // else the window stops growing and the tree scrolls
        bool listWhole;   // else the list scrolls
    } cases[] = {
        {"a long name: the window widens for it", 1200,
         QStringLiteral("Boiler feed water pump 3B, motor drive end and gearbox"), true, true},
        {"a name wider than the main window: the tree scrolls", 1200,
         QString(120, QChar(u'W')) + QStringLiteral(" fan"), false, false},
        {"sixty letters at a small screen: the tree takes the width", 1024,
         QStringLiteral("Boiler feed water pump 3B, motor drive end, gearbox and fans"), true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        main->ownerWindow().resize(c.mainWidth, 768);
        run("UPDATE Machine SET Name = ? WHERE MachineID = ?", {c.name, pump});
        QPointer<frmTrendSpecView> view = openView();
        // However long the name, the view never grows wider than the main window.
        EXPECT_LE(view->width(), main->ownerWindow().width());
        KeyedTreeView *tree = view->tvTreeView;
        ASSERT_TRUE(WindowClicks::clickNode(tree, plant()));
        const QString key = QStringLiteral("M%1").arg(pump);
        // Expands every node above the machine so that it has a place on screen.
        ASSERT_TRUE(WindowClicks::openAbove(tree, key));
        const QModelIndex node = tree->tree().indexOf(key);
        ASSERT_EQ(node.data().toString(), c.name);
        UserEvents::settle();

        // The node takes the whole name, not cut short.
        const QRect place = tree->visualRect(node);
        // The node's place must hold the small picture as well as the text, so the picture's width
        // is added to the text's width.
        const int picture = tree->style()->pixelMetric(QStyle::PM_SmallIconSize);
        EXPECT_GE(place.width(), tree->fontMetrics().horizontalAdvance(c.name) + picture);
        EXPECT_EQ(tree->viewport()->rect().contains(place), c.treeWhole);
        EXPECT_EQ(tree->horizontalScrollBar()->maximum() > 0, !c.treeWhole);

        // The list's paths begin with the machine's name: they show whole too, or scroll.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(place.left() + 30, place.center().y()));
        UserEvents::settle();
        ListItemsView *list = view->List2;
        const QModelIndex first = list->list().modelIndexOf(QStringLiteral("D%1").arg(motorH));
        ASSERT_TRUE(first.data().toString().startsWith(c.name));
        // The text is never cut short; listWhole only says whether the row stands inside the
        // viewport or the list must scroll to it.
        EXPECT_FALSE(list->textElided(first));
        EXPECT_EQ(list->viewport()->rect().contains(list->visualRect(first)), c.listWhole);
        // Each case closes its window and deletes it, so the next ShowMachinePlots opens a new one
        // instead of focusing the old one.
        view->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MachinePlotsTest, ShowClosesTheEarlierMachinePlotsAndLeavesOtherTrendWindows)
{
    // An earlier machine plot, numbered 1, an ordinary trend window on the same direction, and an
    // earlier manual-entry plot: Show must close both plots and leave the ordinary one open.
    QPointer<frmTrend> earlierPlot = Trends::OpenTrendWindow(main.get(), directionId);
    earlierPlot->setIsTrendSpectrum(true);
    earlierPlot->setNrOrder(1);
    QPointer<frmTrend> ordinary = Trends::OpenTrendWindow(main.get(), directionId);
    QPointer<frmMETrend> earlierPointPlot = METrendWindows::OpenMETrendWindow(main.get(), oil);
    earlierPointPlot->setIsTrendSpectrum(true);

    QPointer<frmTrendSpecView> view = openView();
    ASSERT_TRUE(pickMachine(view, plant(), pump));
    // Items removed by double-click are not opened.
    ASSERT_TRUE(UserEvents::doubleClick(view->List2, view->List2->list().modelIndexOf(QStringLiteral("D%1").arg(motorH))));
    ASSERT_TRUE(WindowClicks::click(view->cmdShow));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(earlierPlot.isNull());
    EXPECT_TRUE(earlierPointPlot.isNull()) << "manual-entry machine plots close too";
    ASSERT_FALSE(ordinary.isNull());
    EXPECT_FALSE(ordinary->IsTrendSpectrum());
    const QList<Plot> opened = plots();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(static_cast<frmTrend *>(opened[0].window)->DirectionID, gearA);
    EXPECT_EQ(opened[0].frame->y(), 0);
}

// With the child area scrolled down to a window far below, Show stands the plots from the top of
// the area as it stands unscrolled: nothing is left to scroll to above the first plot.
TEST_F(MachinePlotsTest, ShowAfterScrollingDownStandsThePlotsFromTheTopOfTheArea)
{
    QMdiArea &area = main->childArea();
    MdiScrolling::showScrollBarsAsNeeded(area);
    QPointer<frmTrend> below = Trends::OpenTrendWindow(main.get(), directionId);
    QWidget *belowFrame = below->parentWidget();
    // A window three viewport heights down gives the area room to scroll.
    belowFrame->move(0, 3 * area.viewport()->height());
    UserEvents::settle();
    QScrollBar *bar = area.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // The user pages down with clicks below the scroll bar's handle.
    for (int page = 0; page < 10 && bar->value() < bar->maximum(); ++page) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 20));
        UserEvents::settle();
    }
    ASSERT_GT(bar->value(), bar->minimum());

    const QList<Plot> opened = showPump();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0].frame->y(), 0);
    // Show scrolls the area back to the top while it stands the plots, and the window below keeps
    // its place in the area.
    EXPECT_EQ(bar->value(), bar->minimum()) << "the first plot stands at the top of the scrolled extent";
    EXPECT_EQ(belowFrame->y(), 3 * area.viewport()->height()) << "the window below is back where it was";
}

TEST_F(MachinePlotsTest, TheMachineListFollowsTheTreeAndTheFilter)
{
    QPointer<frmTrendSpecView> view = openView();
    ASSERT_TRUE(pickMachine(view, plant(), pump));
    // After gearA is removed, motorH and oil are left.
    ASSERT_TRUE(UserEvents::doubleClick(view->List2, view->List2->list().modelIndexOf(QStringLiteral("D%1").arg(gearA))));
    ASSERT_EQ(view->items().count(), 2);

    // The same machine again does not fill the list again; another machine replaces it.
    ASSERT_TRUE(WindowClicks::clickNode(view->tvTreeView, QStringLiteral("M%1").arg(pump)));
    EXPECT_EQ(view->items().count(), 2);
    ASSERT_TRUE(WindowClicks::clickNode(view->tvTreeView, QStringLiteral("M%1").arg(machineId)));
    EXPECT_EQ(view->items().keys(), QStringList{QStringLiteral("D%1").arg(directionId)});

    // Removing the last item disables Show.
    ASSERT_TRUE(UserEvents::doubleClick(view->List2, view->List2->list().modelIndexOf(QStringLiteral("D%1").arg(directionId))));
    EXPECT_EQ(view->items().count(), 0);
    EXPECT_FALSE(view->cmdShow->isEnabled());
    // The list keeps two columns after its last row is removed.
    EXPECT_TRUE(view->List2->list().columns().size() == 2);
}

TEST_F(MachinePlotsTest, AnActiveFilterListsOnlyTheDirectionsItsRouteIncludes)
{
    // A route that reaches Pump's Motor point and only its H direction; no RPoint row names Oil,
    // yet the oil point is still listed beside motorH.
    const int route = insert("INSERT INTO Route (RRName) VALUES ('R')");
    const int rplant = insert("INSERT INTO RPlant (RRID, PlantID, RFIndex) VALUES (?, ?, 1)", {route, plantId});
    const int rmachine =
        insert("INSERT INTO RMachine (RFID, MachineID, RMIndex, RMSpBoolean) VALUES (?, ?, 1, 1)", {rplant, pump});
    const int rpoint = insert("INSERT INTO RPoint (RMID, PointID, RPSpBoolean) VALUES (?, (SELECT PointID FROM "
                              "Direction WHERE DirectionID = ?), 1)",
                              {rmachine, motorH});
    insert("INSERT INTO RDirection (RPID, DirectionID, RDSpBoolean) VALUES (?, ?, 1)", {rpoint, motorH});
    globals().ActiveFilterID = route;
    globals().ActiveFilterName = QStringLiteral("R");

    QPointer<frmTrendSpecView> view = openView();
    ASSERT_TRUE(pickMachine(view, plant(), pump));
    EXPECT_EQ(view->items().keys(),
              (QStringList{QStringLiteral("D%1").arg(motorH), QStringLiteral("H%1").arg(oil)}));
    // The active filter is kept in globals, so it is cleared for the cases after this one.
    globals().ActiveFilterID = 0;
}

TEST_F(MachinePlotsTest, ClosingIsRefusedWhileShowOpensThePlots)
{
    QPointer<frmTrendSpecView> view = openView();
    ASSERT_TRUE(pickMachine(view, plant(), pump));
    bool openMeanwhile = false;
    // Runs while the oil point's window opens, in the middle of Show: Escape, Cancel and close are
    // all tried, and openMeanwhile records whether the view survived all three.
    whileOpening = [&] {
        QTest::keyClick(view, Qt::Key_Escape);
        WindowClicks::click(view->cmdCancel);
        view->close();
        openMeanwhile = view && view->isVisible();
    };
    ASSERT_TRUE(WindowClicks::click(view->cmdShow));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(openMeanwhile);
    EXPECT_EQ(plots().size(), 3) << "every item still opens";
    EXPECT_TRUE(view.isNull()) << "and the window closes at the end";
}

// Another program holds the database locked while Show opens the plots: the first plot waits
// for the lock; the others open without waiting, although events run between two plots, and the
// user is told once that the database is locked.
TEST_F(MachinePlotsTest, ShowOnALockedDatabaseWaitsOnceAndSaysSo)
{
    QPointer<frmTrendSpecView> view = openView();
    ASSERT_TRUE(pickMachine(view, plant(), pump));
    // Notes, for each statement sent while Show runs, whether it was allowed to wait for the lock.
    WaitNotingConnection database;
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(database.file()), QString());
    // Exactly one locked-database message, with the window's own title.
    prompts.expectMessage(database.lockedText(), MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
                          "Trend View");

    ASSERT_TRUE(WindowClicks::click(view->cmdShow));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    prompts.verifyDone();
    const QList<Plot> opened = plots();
    EXPECT_EQ(opened.size(), 3) << "every item still opens";
    const QList<bool> &mayWait = database.mayWait;
    ASSERT_FALSE(mayWait.isEmpty());
    // The first statement is the only one allowed to wait; every later one gives up at once.
    EXPECT_TRUE(mayWait.front()) << "the one wait";
    EXPECT_EQ(mayWait.count(true), 1) << "of " << mayWait.size() << " statements";
    // Each plot says in its window that the database is locked, and builds no title from names
    // it could not read.
    for (const Plot &plot : opened) {
        SCOPED_TRACE(plot.nrOrder);
        if (auto *trend = qobject_cast<frmTrend *>(plot.window)) {
            EXPECT_EQ(trend->lockedText(), database.lockedText());
            EXPECT_EQ(trend->windowTitle(), "Overall (not read: the database is locked)");
        } else if (auto *values = qobject_cast<frmMETrend *>(plot.window)) {
            EXPECT_EQ(values->lockedText(), database.lockedText());
            EXPECT_EQ(values->windowTitle(), "Trend (not read: the database is locked)");
        }
    }

    // The lock is released before the fixture's teardown uses the database file.
    ASSERT_TRUE(otherProgram.release());
}

TEST_F(MachinePlotsTest, EscapeOrEnterClosesTheWindowAndASecondShowOnlyFocusesTheFirst)
{
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        QPointer<frmTrendSpecView> view = openView();
        // A second ShowMachinePlots while the window is open returns that same window, and the
        // registry still holds only one.
        EXPECT_EQ(frmTrendSpecView::ShowMachinePlots(*main, pointOpener()), view.data());
        EXPECT_EQ(Forms::byName(frmTrendSpecView::WindowName).size(), 1);
        ASSERT_TRUE(pickMachine(view, plant(), pump));

        // The key goes to the tree; both Escape and Return close the window without opening any
        // plot.
        QTest::keyClick(view->tvTreeView, key);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(view.isNull()) << key;
        EXPECT_TRUE(plots().isEmpty()) << key << ": Cancel opens nothing";
    }
}

// A notes window that logs what the trend windows make it do.
class NotesLog : public NotesRecorder {
public:
    // Each call on the notes window from a trend window is recorded here, as "save" or "read".
    QStringList calls;
    void SaveContinutNotepad() override { calls << QStringLiteral("save"); }
    void RefaceNotepad() override { calls << QStringLiteral("read"); }
};

TEST_F(MachinePlotsTest, TheNotesWindowIsLeftAloneWhileThePlotsOpen)
{
    NotesLog notes;
    globals().NotesWindow = &notes;
    globals().NotesWindowShown = true;
    QPointer<frmTrendSpecView> view = openView();
    ASSERT_TRUE(pickMachine(view, plant(), pump));
    QStringList duringShow;
    // A snapshot taken while the oil point's window opens, after both direction plots are already
    // open.
    whileOpening = [&] { duringShow = notes.calls; };

    ASSERT_TRUE(WindowClicks::click(view->cmdShow));
    EXPECT_EQ(duringShow, QStringList()) << "the two trend windows opened before did not save or read the notes";
    EXPECT_EQ(plots().size(), 3);
    EXPECT_TRUE(globals().NotesWindowShown) << "restored after Show";
    // notes is local to this case, so the global pointer is cleared before it goes out of scope.
    globals().NotesWindow = nullptr;
}

// The main window's View command opens the machine plots window, and a second click finds it.
TEST_F(MachinePlotsTest, TheMainWindowsViewCommandShowsTheWindowOnce)
{
    // ServerConnected is set before the commands are installed and the command bar refreshed; the
    // View command is then checked to be usable.
    globals().ServerConnected = true;
    frmMain window;
    InstallMainCommands(window);
    window.refreshCommandBar();
    window.resize(1000, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(window.ABar2().tool(QStringLiteral("butVMachinePlots"))->usable());
    ASSERT_TRUE(WindowClicks::clickCommand(&window, window.ABar2View().action(QStringLiteral("butVMachinePlots"))));
    ASSERT_EQ(Forms::byName(frmTrendSpecView::WindowName).size(), 1);
    QPointer<QObject> first = Forms::byName(frmTrendSpecView::WindowName).first();
    // The machine plots window is parented to the main window itself, not placed in its child
    // area.
    EXPECT_EQ(qobject_cast<QWidget *>(first.data())->parentWidget(), &window) << "owned by the main window";
    ASSERT_TRUE(WindowClicks::clickCommand(&window, window.ABar2View().action(QStringLiteral("butVMachinePlots"))));
    // A second click finds the registered window instead of opening a new one.
    EXPECT_EQ(Forms::byName(frmTrendSpecView::WindowName), QList<QObject *>{first.data()});

    // Its Show opens the manual-entry point as a manual-entry trend window among the plots, and
    // the main window offers to arrange them.
    auto *view = qobject_cast<frmTrendSpecView *>(first.data());
    ASSERT_TRUE(pickMachine(view, plant(), pump));
    ASSERT_TRUE(WindowClicks::click(view->cmdShow));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    const QList<Plot> opened = plots();
    ASSERT_EQ(opened.size(), 3);
    auto *point = dynamic_cast<frmMETrend *>(opened[2].window);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->PointID(), oil);
    // The frame's parent is the child area's viewport, whose parent is the child area.
    EXPECT_EQ(opened[2].frame->parentWidget()->parentWidget(), window.MDIClient()) << "a child window";
    EXPECT_TRUE(window.ABar2().tool(QStringLiteral("butWArrMachinePlots"))->visible());
    // The main window is local here, so its children are closed and deleted before it goes.
    window.MDIClient()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program's end asked for while Show opens the plots: the machine plots window keeps it as
// the first of the windows asked to close and comes to the front, and no window closes, neither
// the trend window opened before it nor a plot; Show opens every plot and the next end closes
// them all.
TEST_F(MachinePlotsTest, TheProgramsEndWhileShowOpensThePlotsClosesNoWindow)
{
    globals().ServerConnected = true;
    frmMain window;
    InstallMainCommands(window);
    int ends = 0;
    // Counts the program's ends instead of quitting, so a request the main window refuses can be
    // told apart from one it carries out.
    window.hooks.EndProgram = [&ends] { ++ends; };
    window.refreshCommandBar();
    window.resize(1000, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QPointer<frmTrend> earlier = Trends::OpenTrendWindow(&window, directionId);
    ASSERT_TRUE(WindowClicks::clickCommand(&window, window.ABar2View().action(QStringLiteral("butVMachinePlots"))));
    QPointer<frmTrendSpecView> view =
        qobject_cast<frmTrendSpecView *>(Forms::byName(frmTrendSpecView::WindowName).value(0));
    ASSERT_TRUE(view);
    ASSERT_TRUE(pickMachine(view, plant(), pump));
    // The exit question is expected once and answered Yes each time the Exit command is clicked.
    const auto exitProgram = [&] {
        prompts.expectMessage(QStringLiteral("Exit this program?"), MsgButtons::YesNo, MsgIcon::Question,
                              1, MsgResult::Yes, QStringLiteral("Tavrel"));
        EXPECT_TRUE(WindowClicks::clickCommand(&window, window.ABar2View().action(QStringLiteral("butDExit"))));
        prompts.verifyDone();
    };

    bool askedWhileBusy = false;
    // The timer fires once the event loop runs inside Show, while the window reports itself busy:
    // the exit asked for then must not end the program, must not close the view, and must leave
    // the earlier trend window registered.
    QTimer::singleShot(0, view, [&] {
        askedWhileBusy = view->IsBusy();
        exitProgram();
        EXPECT_EQ(ends, 0) << "the program ended";
        EXPECT_TRUE(view && view->isVisible());
        EXPECT_TRUE(earlier && !Forms::nameOf(earlier).isEmpty()) << "the trend window closed";
    });
    ASSERT_TRUE(WindowClicks::click(view->cmdShow));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(askedWhileBusy);
    EXPECT_FALSE(earlier.isNull());
    EXPECT_EQ(plots().size(), 3) << "every item still opens";

    // With Show finished, the same exit now ends the program once, and after the deferred deletes
    // the earlier trend window and every plot are gone.
    exitProgram();
    EXPECT_EQ(ends, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(earlier.isNull());
    EXPECT_TRUE(plots().isEmpty());
}

} // namespace
