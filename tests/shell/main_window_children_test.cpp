/*
 * Tests how the main window's command bar acts on its child windows: it sends trend commands to
 * the active child, stores link levels, and tiles, cascades or stacks the children. SetUp builds a
 * shown, un-maximized frmMain with its commands installed. Each test then adds children through
 * child(), which wraps a widget in a QMdiSubWindow at a given place. It clicks tools by name
 * through ABar2 and checks what the fake trends recorded or where their frames ended up. Plot
 * windows are fakes flagged with plot and an order number.
 */
#include "platform/sql/lock_wait.h"
#include "platform/windows/command_bar.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/main_commands.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "trends/forms/fake_trend_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A child window that is no trend window.
class EditorWindow : public QWidget {
public:
    EditorWindow() { Forms::add(this, QStringLiteral("frmDatabaseEdit")); }
};

// The main window, shown, with its commands and child windows that the tests add.
class MainWindowChildrenTest : public testing::Test {
protected:
    ScopedPrompter prompts;
    std::unique_ptr<frmMain> window;

    void SetUp() override
    {
        globals().ServerConnected = true;
        window = std::make_unique<frmMain>();
        InstallMainCommands(*window);
        // Clear any window state before resizing, so that the 1200×900 size takes effect and the
        // sizes of the area are the ones the expectations are computed from.
        window->setWindowState(Qt::WindowNoState);
        window->resize(1200, 900);
        window->show();
    }

    QMdiArea &area() { return *window->MDIClient(); }
    // The viewport shrinks when a scroll bar shows, so client() is smaller than inside() exactly
    // while the area scrolls.
    QSize client() { return area().viewport()->size(); }
    // The area's inside without the scroll bars that a long column of plots brings up.
    QSize inside() { return area().contentsRect().size(); }

    // The area becomes the owner of the new frame, and through it of the widget. The typed pointer
    // is returned so tests can still reach the fake's fields.
    template <typename Window> Window *child(Window *widget, const QRect &place = {10, 10, 200, 150})
    {
        QMdiSubWindow *sub = area().addSubWindow(widget);
        sub->setGeometry(place);
        sub->show();
        return widget;
    }
    // The frame is the widget's parent; this gives null for a widget that was never added to the
    // area.
    QMdiSubWindow *frame(QWidget *widget) { return qobject_cast<QMdiSubWindow *>(widget->parentWidget()); }
    void activate(QWidget *widget) { area().setActiveSubWindow(frame(widget)); }
    void click(const char *tool) { window->ABar2().click(QString::fromLatin1(tool)); }

    // A trend flagged as a plot with the given order, placed at the default spot until an
    // arrangement moves it.
    FakeTrend *plot(std::int32_t order)
    {
        auto *trend = child(new FakeTrend);
        trend->plot = true;
        trend->order = order;
        return trend;
    }
};

} // namespace

TEST_F(MainWindowChildrenTest, TheTrendCommandsReachTheActiveChildWindow)
{
    FakeTrend *trend = child(new FakeTrend(1, 1));
    FakeTrend *other = child(new FakeTrend(2, 2));
    FakeMETrend *meTrend = child(new FakeMETrend);
    activate(trend);
    click("butTGrid");
    click("butTCopy2Clip");
    click("butTAlarmLimits");
    // Grid and copy reach only the active trend. The alarm-limit toggle reaches the inactive one
    // too, and each change is followed by a redraw.
    EXPECT_EQ(trend->calls, (QStringList{"ShowGrid=0", "Desenare(0)", "Copy2Clip", "ShowAlarm=1",
                                         "Desenare(0)"}));
    EXPECT_EQ(other->calls, (QStringList{"ShowAlarm=1", "Desenare(0)"}));

    activate(meTrend);
    click("butWCopyClip");
    click("butTReport2Preview");
    click("butTReport2Word");
    click("butTCopy2Word");
    click("butTMakeSame");
    // Five clicks leave four calls: the make-same tool records nothing on this window.
    EXPECT_EQ(meTrend->calls,
              (QStringList{"Copy2Clip", "ShowReport", "Send2WordReport", "Copy2Word"}));
}

TEST_F(MainWindowChildrenTest, WithTheDatabaseEditorActiveTheTrendCommandsDoNothing)
{
    FakeTrend *trend = child(new FakeTrend);
    EditorWindow *editor = child(new EditorWindow);
    // The editor is registered as frmDatabaseEdit. With it active, not even the alarm toggle
    // reaches the trend, although with a trend active it reaches every trend.
    activate(editor);
    for (const char *tool : {"butTGrid", "butTAlarmLimits", "butTMakeSame", "butTCopy2Clip"})
        click(tool);
    EXPECT_EQ(trend->calls, QStringList());
}

TEST_F(MainWindowChildrenTest, LinkLevelsAreStoredWithoutTouchingTheirCheckMarks)
{
    click("butTLinkLevelPoint");
    EXPECT_EQ(globals().LinkLevel, 2);
    click("butTLinkLevelMachine");
    EXPECT_EQ(globals().LinkLevel, 1);
    // The machine level, 1, is also kept in the settings.
    EXPECT_EQ(Settings::GetSetting(QStringLiteral("Tavrel"), QStringLiteral("Trend"),
                                   QStringLiteral("LevelSincro")),
              QStringLiteral("1"));
    // Choosing a level leaves all three level tools unchecked, while the cursor-sync tool does
    // take a check mark.
    for (const char *tool : {"butTLinkLevelGlobal", "butTLinkLevelMachine", "butTLinkLevelPoint"})
        EXPECT_FALSE(window->ABar2().tool(QString::fromLatin1(tool))->checked()) << tool;

    click("butTSincroCursor");
    EXPECT_TRUE(window->ABar2().tool(QStringLiteral("butTSincroCursor"))->checked());
}

TEST_F(MainWindowChildrenTest, PlotWindowsArePlacedInAColumnInTheOrderOfTheirNumbers)
{
    FakeTrend *third = plot(3);
    EditorWindow *editor = child(new EditorWindow, {300, 40, 250, 200});
    FakeTrend *first = plot(1);
    FakeTrend *notAPlot = child(new FakeTrend, {400, 300, 200, 100});
    FakeMETrend *second = child(new FakeMETrend);
    second->plot = true;
    second->order = 2;
    FakeTrend *fifth = plot(5);
    FakeTrend *fourth = plot(4);

    click("butWArrMachinePlots");
    // Plots get 48% of the width and a third of the height, both of the inside. An inside of
    // 1000×900, for example, gives tiles of 480×300, so the fourth plot starts at y 900. Five
    // plots then overflow, which is why the inside and not the viewport is used.
    const int width = qRound(inside().width() * 0.48);
    const int height = inside().height() / 3;
    const QList<QWidget *> column = {first, second, third, fourth, fifth};
    for (int i = 0; i < column.size(); ++i)
        EXPECT_EQ(frame(column[i])->geometry(), QRect(0, i * height, width, height)) << i;
    // Three heights rounded down may fall short of the full height by up to 2 pixels.
    EXPECT_NEAR(frame(fourth)->y(), inside().height(), 2)
        << "the fourth begins a full client height down";
    // Neither the editor nor a trend without the plot flag is moved.
    EXPECT_EQ(frame(editor)->geometry(), QRect(300, 40, 250, 200));
    EXPECT_EQ(frame(notAPlot)->geometry(), QRect(400, 300, 200, 100));
}

// A plot that reads the database when drawn at a new size, as a trend window reads the spectrum
// under its cursor; each read gives up on another program's lock.
class PlotReadingOnResize : public FakeTrend {
public:
    // Null while child() places the window, so the resizes made then record nothing; only the
    // resizes the arrangement causes are counted.
    QList<bool> *mayWait = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        FakeTrend::resizeEvent(event);
        if (mayWait) {
            *mayWait << LockWait::WaitAllowed();
            LockWait::NoteLockFailure();
        }
    }
};

TEST_F(MainWindowChildrenTest, ALockedDatabaseCostsTheArrangementOfThePlotsOneWait)
{
    QList<bool> mayWait;
    for (std::int32_t order = 1; order <= 4; ++order) {
        auto *trend = child(new PlotReadingOnResize);
        trend->plot = true;
        trend->order = order;
        trend->mayWait = &mayWait;
    }
    click("butWArrMachinePlots");
    ASSERT_EQ(mayWait.size(), 4);
    // Only the first read may wait. Its lock failure makes the later reads of the same arrangement
    // give up at once.
    EXPECT_EQ(mayWait, (QList<bool>{true, false, false, false}));
}

TEST_F(MainWindowChildrenTest, OfTwoPlotsWithTheSameNumberTheLaterLoadedIsPlacedAbove)
{
    FakeTrend *earlier = plot(1);
    FakeTrend *later = plot(1);
    click("butWArrMachinePlots");
    // For equal order numbers, the window added later goes first.
    EXPECT_EQ(frame(later)->y(), 0);
    EXPECT_GT(frame(earlier)->y(), 0);
}

TEST_F(MainWindowChildrenTest, MaximizedAndMinimizedWindowsAreRestoredBeforeThePlotsArePlaced)
{
    EditorWindow *editor = child(new EditorWindow);
    FakeTrend *minimized = child(new FakeTrend);
    FakeTrend *first = plot(1);
    frame(minimized)->showMinimized();
    frame(editor)->showMaximized();

    click("butWArrMachinePlots");
    for (QWidget *widget : {static_cast<QWidget *>(editor), static_cast<QWidget *>(minimized),
                            static_cast<QWidget *>(first)}) {
        EXPECT_FALSE(frame(widget)->isMaximized());
        EXPECT_FALSE(frame(widget)->isMinimized());
    }
    // Restoring comes first, so the plot still gets the normal first tile.
    EXPECT_EQ(frame(first)->geometry(),
              QRect(0, 0, qRound(inside().width() * 0.48), inside().height() / 3));
}

TEST_F(MainWindowChildrenTest, TilingMakesBandsOrColumnsOfTheShownWindows)
{
    EditorWindow *editor = child(new EditorWindow);
    FakeTrend *trend = child(new FakeTrend);
    FakeTrend *minimized = child(new FakeTrend);
    frame(minimized)->showMinimized();
    const QRect minimizedPlace = frame(minimized)->geometry();

    click("butWArrHorizontal");
    const int half = client().height() / 2;
    QList<QRect> bands = {frame(editor)->geometry(), frame(trend)->geometry()};
    // The test does not fix which window gets which band, so the bands are compared top to bottom.
    std::sort(bands.begin(), bands.end(), [](const QRect &a, const QRect &b) { return a.y() < b.y(); });
    // The upper band takes the odd pixel: a height of 801 gives bands of 401 and 400.
    EXPECT_EQ(bands, (QList<QRect>{QRect(0, 0, client().width(), client().height() - half),
                                   QRect(0, client().height() - half, client().width(), half)}));

    click("butWArrVertical");
    EXPECT_EQ(frame(editor)->height(), client().height());
    EXPECT_EQ(frame(editor)->width() + frame(trend)->width(), client().width());
    // A minimized window takes no tile and keeps its place.
    EXPECT_TRUE(frame(minimized)->isMinimized());
    EXPECT_EQ(frame(minimized)->geometry(), minimizedPlace);

    click("butWArrCascade");
    EXPECT_NE(frame(editor)->pos(), frame(trend)->pos());
}

// Windows that stood beyond the area's edges brought up its scroll bars; tiled, they all fit
// in the area, the scroll bars go, and the tiles take the whole inside, with no strip left
// where a scroll bar stood.
TEST_F(MainWindowChildrenTest, TilesTakeTheWholeInsideThatTheScrollBarsLeaveAsTheyGo)
{
    const struct {
        const char *tool;
        Qt::Orientation orientation;
    } cases[] = {{"butWArrHorizontal", Qt::Horizontal}, {"butWArrVertical", Qt::Vertical}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tool);
        // Clears the windows of the previous case so that each case starts with only its four
        // windows.
        area().closeAllSubWindows();
        QList<QWidget *> windows;
        for (int i = 0; i < 4; ++i)
            windows << child(new EditorWindow, {10, 10 + i * inside().height() / 2, 300, 200});
        // Delivers the calls queued on the area, so that the state of its scroll bars is current
        // before it is checked.
        QCoreApplication::sendPostedEvents(&area(), QEvent::MetaCall);
        ASSERT_LT(client().width(), inside().width()) << "the windows below bring up a scroll bar";

        click(c.tool);
        QCoreApplication::sendPostedEvents(&area(), QEvent::MetaCall);
        EXPECT_EQ(client(), inside()) << "no scroll bar stays";
        QRect covered;
        for (QWidget *window : windows)
            covered |= frame(window)->geometry();
        // The union of the tiles covers the inside exactly, with no strip left where the scroll
        // bar stood.
        EXPECT_EQ(covered, QRect(QPoint(0, 0), inside()));
    }
}
