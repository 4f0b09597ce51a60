#include "trends/forms/frmTrend.h"

#include "fake_trend_source.h"
#include "notes_recorder.h"
#include "platform/sql/lock_wait.h"
#include "platform/views/picture_box.h"
#include "platform/vb/vbformat.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "platform/windows/twips.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shared/notepad_machine.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/main_commands.h"
#include "support/locale_guard.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/user_events.h"
#include "support/window_clicks.h"
#include "trends_in_main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A measurement of a fake direction.
TrendRecord recordAt(double date, float value, qint32 dataId, bool baseline = false)
{
    TrendRecord r;
    r.MeasDate = date;
    r.Value = value;
    r.DataID = dataId;
    r.Baseline = baseline;
    return r;
}

// A direction of machine `machine` and point `point` with overall values on the given dates.
std::shared_ptr<FakeTrendSource> directionOf(qint32 machine, qint32 point, const QList<double> &dates,
                                             qint32 firstDataId = 100)
{
    auto source = std::make_shared<FakeTrendSource>();
    source->path.MachineID = machine;
    source->path.PointID = point;
    source->stored.OverallTrend = QVector<TrendRecord>(1);
    for (int i = 0; i < dates.size(); ++i) {
        source->stored.OverallTrend.push_back(recordAt(dates[i], float(i + 1), firstDataId + i));
        source->stored.OverallMax = std::max(source->stored.OverallMax, float(i + 1));
    }
    source->stored.OverallCount = qint32(dates.size());
    source->stored.UnitName = "mm/s";
    source->stored.DetectorName = "RMS";
    return source;
}

// A point of the plot picture given in twips, in the picture's pixels.
QPoint pixelsOf(double xTwips, double yTwips) { return {Twips::pixelsX(xTwips), Twips::pixelsY(yTwips)}; }

// The pointer moved over a widget with no button down, as the window system reports it.
void hover(QWidget *widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}


// Trend windows on their own, each over its own fake direction.
class TrendPointerTest : public EnglishLocaleTest {
protected:
    std::vector<std::unique_ptr<frmTrend>> windows;

    frmTrend *open(std::shared_ptr<FakeTrendSource> source, QSize size = {900, 400})
    {
        windows.push_back(std::make_unique<frmTrend>(nullptr, std::move(source)));
        frmTrend *w = windows.back().get();
        w->resize(size);
        w->DirectionID = 7;
        w->RefreshTREND();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    static QWidget *plot(frmTrend *w) { return w->pictureWidget(); }
    static double cursorX(frmTrend *w)
    {
        return w->cursorLine()->geometry().center().x() * Twips::perPixelX();
    }
    // A left click on the bare plot at x (twips), low in the plot area.
    static void clickPlot(frmTrend *w, double xTwips, Qt::MouseButton button = Qt::LeftButton)
    {
        const TrendPlot::Geometry &g = w->lastGeometry();
        const QPoint at = pixelsOf(xTwips, g.bottom() - 200);
        ASSERT_EQ(plot(w)->childAt(at), nullptr) << "a control lies over the plot there";
        QTest::mouseClick(plot(w), button, {}, at);
    }
};

TEST_F(TrendPointerTest, ClickOnThePlotPlacesTheCursorAndTheNotesFollow)
{
    NotesRecorder notes;
    globals().NotesWindow = &notes;
    frmTrend *w = open(directionOf(2, 3, {46000, 46001, 46002, 46003}));
    const TrendPlot::Geometry g = w->lastGeometry();
    const double slot = 1 / double(g.PointsPerTwip);
    const struct {
        const char *where;
        double x;
        qint32 position;
    } cases[] = {
        {"a quarter into slot 2", g.MarginLeft + 2.25 * slot, 2},
        {"just before the third slot boundary", g.MarginLeft + 2.8 * slot, 3},
        {"left of the plot area", 30, 1},
        {"right of the last measurement", g.right() + 100, 4},
        {"the first slot's left half", g.MarginLeft + 0.2 * slot, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        notes.machine = 0;
        clickPlot(w, c.x);
        EXPECT_EQ(w->trendState().CursorIndexRMS, c.position);
        EXPECT_EQ(w->CursorDataID(), 100 + c.position - 1);
        EXPECT_NEAR(cursorX(w), g.x(c.position), 30);
        EXPECT_TRUE(w->cursorLine()->isVisible());
        EXPECT_EQ(notes.machine, 2);
        EXPECT_DOUBLE_EQ(notes.date, 46000 + c.position - 1);
    }
}

TEST_F(TrendPointerTest, ANarrowWindowTakesClicksInItsMarginsAtTheNearerEnd)
{
    // 24 measurements on the narrow plot area of a window too narrow for the lines table: a
    // click in a margin beside it is many slots beyond either end.
    QList<double> dates;
    for (int i = 0; i < 24; ++i)
        dates << 46000 + i;
    frmTrend *w = open(directionOf(2, 3, dates), {180, 300});
    ASSERT_TRUE(plot(w)->isVisible());
    ASSERT_FALSE(w->lastGeometry().linesTable);
    const struct {
        int x;
        qint32 position;
    } cases[] = {{plot(w)->width() - 2, 24}, {1, 1}, {plot(w)->width() - 2, 24}};
    for (const auto &c : cases) {
        QTest::mouseClick(plot(w), Qt::LeftButton, {}, QPoint(c.x, plot(w)->height() - 10));
        EXPECT_EQ(w->trendState().CursorIndexRMS, c.position) << c.x;
        EXPECT_EQ(w->CursorDataID(), 100 + c.position - 1) << c.x;
    }
}

TEST_F(TrendPointerTest, AnEmptySeriesKeepsNoCursorAndIsNeverRead)
{
    frmTrend *w = open(directionOf(2, 3, {46000, 46001, 46002}));
    // The bearing-condition button on the toolbar: that measure has no measurements.
    auto *button = qobject_cast<QToolButton *>(w->toolbar()->widgetForAction(w->toolbar()->actions()[1]));
    ASSERT_TRUE(WindowClicks::click(button));
    ASSERT_EQ(w->TypeGrafic(), 2);
    EXPECT_FALSE(plot(w)->isVisible());
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right}) {
        QTest::keyClick(w, key);
        EXPECT_EQ(w->trendState().CursorIndexBC, 0);
        EXPECT_EQ(w->CursorDataID(), 102);
        EXPECT_DOUBLE_EQ(w->CursorDate(), 46002);
    }
    // Back on the overall measure the cursor stands where it was.
    ASSERT_TRUE(WindowClicks::click(
        qobject_cast<QToolButton *>(w->toolbar()->widgetForAction(w->toolbar()->actions()[0]))));
    EXPECT_EQ(w->trendState().CursorIndexRMS, 3);
    EXPECT_TRUE(plot(w)->isVisible());
}

TEST_F(TrendPointerTest, SynchronisedCursorsFollowByLinkLevel)
{
    // The clicked window shows machine 2, point 3; its second measurement is dated 46001.
    const struct {
        const char *sync;   // null: never stored
        const char *level;
        bool samePoint, sameMachine, otherMachine;
    } cases[] = {
        {"1", "0", true, true, true},     {"1", "1", true, true, false},
        {"1", "2", true, false, false},   {"1", "5", false, false, false},
        {"1", "x", true, true, false},    // unreadable: the level in use (1) stays
        {"0", "0", false, false, false},  {nullptr, "0", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.sync ? c.sync : "missing") + " level " + c.level);
        windows.clear();
        globals().LinkLevel = 1;
        Settings::SaveSetting("Tavrel", "Trend", "LevelSincro", c.level);
        if (c.sync)
            Settings::SaveSetting("Tavrel", "Trend", "SincroCursor", c.sync);
        else
            Settings::DeleteSetting("Tavrel", "Trend", "SincroCursor");
        frmTrend *clicked = open(directionOf(2, 3, {46000, 46001, 46002, 46003}));
        // Another direction of the point has a measurement of the same date.
        frmTrend *samePoint = open(directionOf(2, 3, {45999, 46001, 46001.5, 46003}));
        // Another point of the machine: 46000 and 46002 are as near, the newer wins.
        frmTrend *sameMachine = open(directionOf(2, 4, {46000, 46002, 46004}));
        // Another machine: the nearest measurement.
        frmTrend *otherMachine = open(directionOf(5, 6, {46000.9, 46001.2, 46005}));

        QTest::mouseClick(clicked->markerControls()[1], Qt::LeftButton);
        EXPECT_EQ(clicked->trendState().CursorIndexRMS, 2);
        EXPECT_EQ(samePoint->trendState().CursorIndexRMS, c.samePoint ? 2 : 4);
        EXPECT_EQ(sameMachine->trendState().CursorIndexRMS, c.sameMachine ? 2 : 3);
        EXPECT_EQ(otherMachine->trendState().CursorIndexRMS, c.otherMachine ? 1 : 3);
        const bool readable = QString(c.level) != "x";
        EXPECT_EQ(globals().LinkLevel, readable ? QString(c.level).toInt() : 1);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

// "Same cursor" while another program holds the database locked: the clicked window's read of
// its spectrum waits for the lock; the windows that follow its cursor, visited with events run in
// between, do not wait again.
TEST_F(TrendPointerTest, WindowsFollowingTheCursorDoNotWaitAgainForALock)
{
    Settings::SaveSetting("Tavrel", "Trend", "SincroCursor", "1");
    std::vector<std::shared_ptr<FakeTrendSource>> sources;
    std::vector<frmTrend *> shown;
    for (int i = 0; i < 3; ++i) {
        sources.push_back(directionOf(2, 3, {46000, 46001, 46002}));
        shown.push_back(open(sources.back()));
    }
    QList<bool> mayWait;
    for (const auto &source : sources)
        source->onReadSpectrum = [&mayWait] {
            mayWait << LockWait::WaitAllowed();
            LockWait::NoteLockFailure();   // as a read that gave up on the lock does
        };
    clickPlot(shown.front(), shown.front()->lastGeometry().x(1));
    EXPECT_EQ(shown.back()->trendState().CursorIndexRMS, 1) << "the others follow";
    ASSERT_GE(mayWait.size(), 3);
    EXPECT_TRUE(mayWait.front()) << "the one wait";
    EXPECT_EQ(mayWait.count(true), 1) << "of " << mayWait.size() << " reads";
}

// "Same cursor" under the lock, an arrow key on a window whose notes show: the key's press reads
// the spectrum under the cursor and waits; its release, though the event loop ran before it as on
// a screen, visits the other windows with events run in between and has the notes read, and none
// of that waits again.
TEST_F(TrendPointerTest, AnArrowKeyWhoseReleaseSynchronisesAndReadsTheNotesWaitsOnce)
{
    Settings::SaveSetting("Tavrel", "Trend", "SincroCursor", "1");
    // Other machines' windows are visited, and do not follow.
    Settings::SaveSetting("Tavrel", "Trend", "LevelSincro", "1");
    QList<bool> mayWait;
    const auto lockedRead = [&mayWait] {
        mayWait << LockWait::WaitAllowed();
        LockWait::NoteLockFailure();   // as a read that gave up on the lock does
    };
    std::vector<frmTrend *> shown;
    for (qint32 machine : {2, 5, 6}) {
        auto source = directionOf(machine, 3, {46000, 46001, 46002});
        source->onReadSpectrum = lockedRead;
        shown.push_back(open(source));
    }
    NotesRecorder notes;
    notes.onReface = lockedRead;
    globals().NotesWindow = &notes;
    globals().NotesWindowShown = true;
    const auto noNotes = qScopeGuard([] {
        globals().NotesWindowShown = false;
        globals().NotesWindow = nullptr;
    });
    frmTrend *w = shown.front();
    UserEvents::settle();
    mayWait.clear();

    QTest::keyPress(w, Qt::Key_Left);
    UserEvents::settle();
    QTest::keyRelease(w, Qt::Key_Left);
    UserEvents::settle();
    EXPECT_EQ(w->trendState().CursorIndexRMS, 2);
    EXPECT_EQ(notes.machine, 2) << "the notes followed";
    ASSERT_GE(mayWait.size(), 2);
    EXPECT_TRUE(mayWait.front()) << "the one wait";
    EXPECT_EQ(mayWait.count(true), 1) << "of " << mayWait.size() << " reads";
}

TEST_F(TrendPointerTest, SynchronisingYieldsPerWindowWithTheHourglassAndPassesClosedWindows)
{
    Settings::SaveSetting("Tavrel", "Trend", "SincroCursor", "1");
    frmTrend *clicked = open(directionOf(2, 3, {46000, 46001, 46002}));
    frmTrend *first = open(directionOf(2, 3, {46000, 46001, 46002}));
    QPointer<frmTrend> closing = new frmTrend(nullptr, directionOf(2, 3, {46000, 46001, 46002}));
    closing->DirectionID = 7;
    closing->RefreshTREND();
    frmTrend *last = open(directionOf(2, 3, {46000, 46001, 46002}));
    // Windows that show nothing keep the date for later but show no cursor: one whose direction
    // failed to load, one showing a measure value that is none of the three.
    auto missing = directionOf(2, 3, {46000});
    missing->directionId = 99;
    frmTrend *unloaded = open(missing);
    frmTrend *noMeasure = open(directionOf(2, 3, {46000, 46001, 46002}));
    noMeasure->setTypeGrafic(4);

    // While the windows are visited, events run: the pointer shows the hourglass, and a window
    // closes and goes away.
    std::optional<Qt::CursorShape> shape;
    QTimer::singleShot(0, [&] {
        if (const QCursor *cursor = QGuiApplication::overrideCursor())
            shape = cursor->shape();
        delete closing.data();
    });
    clickPlot(clicked, clicked->lastGeometry().x(1));
    EXPECT_EQ(shape, Qt::WaitCursor);
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(first->trendState().CursorIndexRMS, 1);
    EXPECT_EQ(last->trendState().CursorIndexRMS, 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    for (frmTrend *w : {unloaded, noMeasure})
        EXPECT_DOUBLE_EQ(w->CursorDate(), 46000);
    EXPECT_FALSE(unloaded->cursorLine()->isVisible());
    EXPECT_EQ(noMeasure->trendState().CursorIndexRMS, 3);
}

TEST_F(TrendPointerTest, MarkerTooltipShowsDateValueAndBaselineAndStaysOnThePlot)
{
    auto source = directionOf(2, 3, {46000.25, 46001.5, 46002.75});
    source->stored.OverallTrend[2].Baseline = true;
    frmTrend *w = open(source);
    QLabel *tip = w->markerTip();
    ASSERT_TRUE(tip);
    const auto markers = w->markerControls();
    ASSERT_EQ(markers.size(), 3);
    const auto when = [](double date) {
        return VB::formatDate(date, "Long Date") + ' ' + VB::formatDate(date, "Long Time");
    };

    hover(markers[0], markers[0]->rect().center());
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), when(46000.25) + "\r\nOverall = 1.000 mm/s");
    const QPoint expected = markers[0]->geometry().bottomRight() + QPoint(1, 1) + pixelsOf(100, 100);
    EXPECT_NEAR(tip->x(), expected.x(), 1);
    EXPECT_NEAR(tip->y(), expected.y(), 1);

    hover(markers[1], markers[1]->rect().center());
    EXPECT_EQ(tip->text(), when(46001.5) + "\r\nOverall = 2.000 mm/s\r\nBaseLine");

    // The newest marker stands near the right: its tooltip is pulled back within the plot's width.
    hover(markers[2], markers[2]->rect().center());
    const TrendPlot::Geometry &g = w->lastGeometry();
    EXPECT_LE((tip->x() + tip->width()) * Twips::perPixelX(), g.PlotWidth + 15);
    EXPECT_LT(tip->x(), markers[2]->x());

    // Over the bare plot it goes.
    hover(plot(w), pixelsOf(g.MarginLeft + 10, g.bottom() - 10));
    EXPECT_FALSE(tip->isVisible());

    // A redraw takes its markers away, and with them the tooltip of a marker that is gone.
    hover(markers[0], markers[0]->rect().center());
    ASSERT_TRUE(tip->isVisible());
    QAction *bearing = w->toolbar()->actions()[1];
    QTest::mouseClick(w->toolbar()->widgetForAction(bearing), Qt::LeftButton);
    ASSERT_EQ(w->TypeGrafic(), 2);
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(TrendPointerTest, MarkerClicksPlaceTheCursorInEitherMode)
{
    Settings::SaveSetting("Tavrel", "Trend", "SincroCursor", "1");
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden editing" : "normal");
        windows.clear();
        globals().HiddenEditMode = hidden;
        frmTrend *w = open(directionOf(2, 3, {46000.5, 46001, 46002}));
        frmTrend *other = open(directionOf(2, 3, {46000.5, 46001, 46002}));
        QTest::mouseClick(w->markerControls()[0], Qt::LeftButton);
        EXPECT_EQ(w->trendState().CursorIndexRMS, 1);
        EXPECT_EQ(other->trendState().CursorIndexRMS, 1);
        EXPECT_NEAR(cursorX(w), w->lastGeometry().x(1), 30);
        if (hidden) {
            EXPECT_EQ(w->hiddenModeControl(2)->property("text").toString(),
                      VB::formatDate(46000.5, "Short Date"));
            EXPECT_EQ(w->hiddenModeControl(3)->property("text").toString(), "12:00:00");
        }

        // Outside hidden editing a press on a marker let go elsewhere is no click (in hidden
        // editing the press starts a drag of the marker, which places the cursor itself).
        if (!hidden) {
            QLabel *marker = w->markerControls()[1];
            QTest::mousePress(marker, Qt::LeftButton);
            QTest::mouseRelease(marker, Qt::LeftButton, {}, marker->rect().bottomRight() + QPoint(40, 40));
            EXPECT_EQ(w->trendState().CursorIndexRMS, 1);
        }
    }
}

TEST_F(TrendPointerTest, DraggingTheRangeStripProposesAndAppliesARange)
{
    // Values up to 9: the automatic range is 10.
    auto source = directionOf(2, 3, {46000, 46001, 46002, 46003});
    source->stored.OverallTrend[4].Value = 9;
    source->stored.OverallMax = 9;
    const struct {
        const char *what;
        double drag;        // twips down; negative up
        bool inPixels;      // the drag is in pixels rather than a share of the plot's height
        float range;
        const char *label;  // shown during the drag
        bool fixed;
    } cases[] = {
        {"six tenths down", 0.6, false, 5, "5 mm/s", true},
        {"almost to the bottom", 0.85, false, 2, "2 mm/s", true},
        {"released where it started", 0, true, 10, "10 mm/s", true},
        {"a little up", -3, true, 10, "10 mm/s", true},
        {"far up", -80, true, 5000, "5.0 K mm/s", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        windows.clear();
        frmTrend *w = open(source);
        const TrendPlot::Geometry &g = w->lastGeometry();
        ASSERT_GT(g.PlotHeight, 3000);
        ASSERT_LT(g.PlotHeight, 7000);
        QLabel *strip = w->rangeStrip();
        ASSERT_TRUE(strip->isVisible());
        const QPoint start(strip->width() / 2, 2);
        const int dy = c.inPixels ? int(c.drag) : Twips::pixelsY(c.drag * g.PlotHeight);
        QTest::mousePress(strip, Qt::LeftButton, {}, start);
        EXPECT_TRUE(w->rangeGuideLine()->isVisible());
        EXPECT_EQ(w->rangeGuideLabel()->text(), "10 mm/s");
        QTest::mouseMove(strip, start + QPoint(0, dy));
        EXPECT_EQ(w->rangeGuideLabel()->text(), c.label);
        // The guide follows the pointer within the plot area.
        const double lineY = (w->rangeGuideLine()->geometry().center().y()) * Twips::perPixelY();
        EXPECT_NEAR(lineY, std::clamp(g.MarginTop + (start.y() + dy) * Twips::perPixelY(), double(g.MarginTop),
                                      g.bottom()), 30);
        // A move further down than the plot is high changes nothing.
        QTest::mouseMove(strip, start + QPoint(0, Twips::pixelsY(g.PlotHeight) + 10));
        EXPECT_EQ(w->rangeGuideLabel()->text(), c.label);
        QTest::mouseRelease(strip, Qt::LeftButton, {}, start + QPoint(0, dy));
        EXPECT_FALSE(w->rangeGuideLine()->isVisible());
        EXPECT_FALSE(w->rangeGuideLabel()->isVisible());
        EXPECT_FLOAT_EQ(w->RangeRMS(), c.range);
        EXPECT_EQ(w->RangeFixed(), c.fixed);
        // The strip's clicks do not place the cursor.
        EXPECT_EQ(w->trendState().CursorIndexRMS, 4);
    }
}

// Trend windows in the main window's child area, with its command bar and its popup.
class TrendPointerInMainWindow : public TrendsInMainWindow<EnglishLocaleTest> {
protected:
    frmTrend *open(std::shared_ptr<FakeTrendSource> source)
    {
        frmTrend *trend = openTrend(std::move(source));
        UserEvents::settle();
        return trend;
    }

    static QMdiSubWindow *frameOf(frmTrend *trend) { return qobject_cast<QMdiSubWindow *>(trend->parentWidget()); }
    QAction *action(const char *name) { return window->ABar2View().action(QString::fromLatin1(name)); }

    // Opens the popup with the right button on the bare plot.
    QMenu *rightClickPlot(frmTrend *trend)
    {
        const TrendPlot::Geometry &g = trend->lastGeometry();
        QTest::mouseClick(trend->pictureWidget(), Qt::RightButton, {}, pixelsOf(g.MarginLeft + 50, g.bottom() - 50));
        return WindowClicks::openedPopup();
    }

    // Clicks an entry of the open popup, opening the sub-menus that lead to it.
    bool choose(QMenu *popup, const char *name)
    {
        QAction *entry = action(name);
        QList<QAction *> chain;
        if (!popup || !WindowClicks::menuPath(popup, entry, chain)) {
            ADD_FAILURE() << name << " is not in the popup";
            return false;
        }
        QMenu *menu = popup;
        for (QAction *step : chain) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(step).center());
            menu = step->menu();
            if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) {
                ADD_FAILURE() << "the sub-menu towards " << name << " did not open";
                return false;
            }
        }
        const bool done = WindowClicks::clickPopupEntry(menu, entry);
        for (QMenu *open = popup; open; open = nullptr)
            if (open->isVisible())
                open->close();
        UserEvents::settle();
        return done;
    }
};

TEST_F(TrendPointerInMainWindow, ThePopupShowsTheWindowsStatesAndBringsItForward)
{
    const struct {
        const char *level;
        bool global, machine, point;
        float warning, danger;   // overall limits
        bool grid;
        bool alarmEnabled, alarmChecked;
    } cases[] = {
        {"0", true, false, false, 4, 8, true, true, true},
        {"1", false, true, false, 4, 9999, false, false, false},   // one limit only
        {"2", false, false, true, 0, 8, true, false, false},
        {"3", false, false, false, 4, 8, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("level ") + c.level);
        window->MDIClient()->closeAllSubWindows();
        Settings::SaveSetting("Tavrel", "Trend", "LevelSincro", c.level);
        auto source = directionOf(2, 3, {46000, 46001, 46002});
        source->stored.OverallW = c.warning;
        source->stored.OverallD = c.danger;
        frmTrend *clicked = open(source);
        frmTrend *other = open(directionOf(2, 3, {46000, 46001}));
        ASSERT_EQ(window->MDIClient()->activeSubWindow(), frameOf(other));
        clicked->setShowGrid(c.grid);
        // Stale states from an earlier popup.
        for (const char *name : {"butTLinkLevelGlobal", "butTLinkLevelMachine", "butTLinkLevelPoint"})
            tool(name).setChecked(true);
        tool("butTGrid").setEnabled(false);
        tool("butTAlarmLimits").setChecked(!c.alarmChecked);

        QMenu *popup = rightClickPlot(clicked);
        ASSERT_TRUE(popup);
        EXPECT_EQ(window->MDIClient()->activeSubWindow(), frameOf(clicked));
        EXPECT_EQ(tool("butTLinkLevelGlobal").checked(), c.global);
        EXPECT_EQ(tool("butTLinkLevelMachine").checked(), c.machine);
        EXPECT_EQ(tool("butTLinkLevelPoint").checked(), c.point);
        EXPECT_EQ(tool("butTGrid").checked(), c.grid);
        EXPECT_TRUE(tool("butTGrid").enabled());
        EXPECT_EQ(tool("butTAlarmLimits").enabled(), c.alarmEnabled);
        EXPECT_EQ(tool("butTAlarmLimits").checked(), c.alarmChecked);
        for (const char *name : {"butTCopy", "butTShowNotepad", "butTShowPicture", "butTAparence", "butTColor",
                                 "butTReport"})
            EXPECT_TRUE(tool(name).enabled()) << name;
        WindowClicks::closePopup();
    }
}

TEST_F(TrendPointerInMainWindow, TheRightButtonOnAMarkerOpensThePopupOutsideHiddenEditing)
{
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden editing" : "normal");
        globals().HiddenEditMode = hidden;
        frmTrend *w = open(directionOf(2, 3, {46000, 46001, 46002}));
        QTest::mouseClick(w->markerControls()[0], Qt::RightButton);
        UserEvents::settle();
        EXPECT_EQ(QApplication::activePopupWidget() != nullptr, !hidden);
        if (!hidden)
            WindowClicks::closePopup();
        // The right button places no cursor.
        EXPECT_EQ(w->trendState().CursorIndexRMS, 3);
        window->MDIClient()->closeAllSubWindows();
    }
}

TEST_F(TrendPointerInMainWindow, PopupCommandsActOnTheWindowClickedInto)
{
    frmTrend *clicked = open(directionOf(2, 3, {46000, 46001, 46002}));
    frmTrend *samePoint = open(directionOf(2, 3, {46000, 46001}));
    frmTrend *otherPoint = open(directionOf(2, 4, {46000, 46001}));
    frmTrend *otherMachine = open(directionOf(5, 6, {46000, 46001}));
    ASSERT_TRUE(clicked->ShowGrid());

    ASSERT_TRUE(choose(rightClickPlot(clicked), "butTGrid"));
    EXPECT_FALSE(clicked->ShowGrid());
    EXPECT_TRUE(otherPoint->ShowGrid());

    ASSERT_TRUE(choose(rightClickPlot(clicked), "butTLinkLevelMachine"));
    EXPECT_EQ(Settings::GetSetting("Tavrel", "Trend", "LevelSincro"), "1");
    EXPECT_EQ(globals().LinkLevel, 1);

    // The same amplitude for the windows of the machine.
    clicked->setGetRangeY(50);
    ASSERT_TRUE(choose(rightClickPlot(clicked), "butTMakeSame"));
    EXPECT_FLOAT_EQ(samePoint->RangeRMS(), 50);
    EXPECT_FLOAT_EQ(otherPoint->RangeRMS(), 50);
    EXPECT_FLOAT_EQ(otherMachine->RangeRMS(), 2);

    // Cursors synchronised at the point level.
    ASSERT_TRUE(choose(rightClickPlot(clicked), "butTSincroCursor"));
    EXPECT_EQ(Settings::GetSetting("Tavrel", "Trend", "SincroCursor"), "1");
    ASSERT_TRUE(choose(rightClickPlot(clicked), "butTLinkLevelPoint"));
    QTest::mouseClick(clicked->markerControls()[0], Qt::LeftButton);
    EXPECT_EQ(samePoint->trendState().CursorIndexRMS, 1);
    EXPECT_EQ(otherPoint->trendState().CursorIndexRMS, 2);
}

TEST_F(TrendPointerInMainWindow, DoubleClickTogglesMaximisedAndRestoresTheAutomaticRange)
{
    frmTrend *w = open(directionOf(2, 3, {46000, 46001, 46002}));
    QMdiSubWindow *frame = frameOf(w);
    const auto doubleClick = [w] {
        const TrendPlot::Geometry &g = w->lastGeometry();
        QTest::mouseDClick(w->pictureWidget(), Qt::LeftButton, {}, pixelsOf(g.MarginLeft + 50, g.bottom() - 50));
        UserEvents::settle();
    };
    w->setGetRangeY(20);
    w->Desenare(0);
    ASSERT_TRUE(w->RangeFixed());

    doubleClick();
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(w->ZoomWindowState(), 2);
    EXPECT_FLOAT_EQ(w->RangeRMS(), 5);
    EXPECT_FALSE(w->RangeFixed());
    doubleClick();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(w->ZoomWindowState(), 0);

    // The quick view's window keeps its state but gets its automatic range back.
    w->setIsQuickView(true);
    w->setGetRangeY(20);
    w->Desenare(0);
    doubleClick();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(w->ZoomWindowState(), 2);
    EXPECT_FLOAT_EQ(w->RangeRMS(), 5);
}

TEST_F(TrendPointerInMainWindow, AfterACopyTheCursorLineStillFollowsClicks)
{
    frmTrend *w = open(directionOf(2, 3, {46000, 46001, 46002, 46003}));
    window->MDIClient()->setActiveSubWindow(frameOf(w));
    ASSERT_TRUE(choose(rightClickPlot(w), "butTCopy2Clip"));
    EXPECT_EQ(QApplication::clipboard()->image().size(), w->size());

    const TrendPlot::Geometry &g = w->lastGeometry();
    EXPECT_DOUBLE_EQ(g.surfaceWidth, w->screenPicture().ScaleWidth());
    QTest::mouseClick(w->pictureWidget(), Qt::LeftButton, {}, pixelsOf(g.x(1), g.bottom() - 50));
    EXPECT_EQ(w->trendState().CursorIndexRMS, 1);
    EXPECT_NEAR(w->cursorLine()->geometry().center().x() * Twips::perPixelX(), g.x(1), 30);
}

TEST_F(TrendPointerInMainWindow, AClickOnThePlotOrAMarkerMakesTheWindowTheActiveOne)
{
    frmTrend *a = open(directionOf(2, 3, {46000, 46001, 46002}));
    frmTrend *b = open(directionOf(2, 3, {46000, 46001, 46002}));
    ASSERT_EQ(window->MDIClient()->activeSubWindow(), frameOf(b));
    const TrendPlot::Geometry &g = a->lastGeometry();
    QTest::mouseClick(a->pictureWidget(), Qt::LeftButton, {}, pixelsOf(g.x(1), g.bottom() - 50));
    UserEvents::settle();
    EXPECT_EQ(window->MDIClient()->activeSubWindow(), frameOf(a));
    QTest::mouseClick(b->markerControls()[0], Qt::LeftButton);
    UserEvents::settle();
    EXPECT_EQ(window->MDIClient()->activeSubWindow(), frameOf(b));
}

} // namespace

// The spectrum under the cursor is read once per measurement: a window resized (as Arrange and
// the tiling commands do to every trend window) draws the table again from what it read, and
// asks the database again only after a refresh, or when the last read met another program's lock.
TEST_F(TrendPointerTest, TheSpectrumUnderTheCursorIsReadAgainOnlyWhenItMayHaveChanged)
{
    const struct {
        const char *what;
        bool lockedRead;
        bool refresh;
        int readsAfterResize;
    } cases[] = {
        {"resized", false, false, 0},
        {"resized after a read that met a lock", true, false, 1},
        {"refreshed", false, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto source = directionOf(2, 3, {46000, 46001, 46002});
        source->readLocked = c.lockedRead;
        frmTrend *w = open(source);
        int reads = 0;
        source->onReadSpectrum = [&reads] { ++reads; };
        if (c.refresh)
            w->RefreshTREND();
        w->resize(w->size() + QSize(120, 60));
        QApplication::processEvents();
        EXPECT_EQ(reads, c.readsAfterResize);
    }
}
