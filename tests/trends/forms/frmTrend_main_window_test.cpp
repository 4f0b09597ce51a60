#include "trends/forms/frmTrend.h"

#include "fake_trend_source.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms/child_frame.h"
#include "platform/windows/forms/qt_command_bar.h"
#include "shared/globals.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/main_commands.h"
#include "reports/report_header.h"
#include "support/report_outputs.h"
#include "support/scripted_prompter.h"
#include "support/user_events.h"
#include "support/window_clicks.h"
#include "trends_in_main_window.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Trend windows of one fake direction in the main window's child area.
class TrendInMainWindow : public TrendsInMainWindow<> {
protected:
    std::shared_ptr<FakeTrendSource> source = std::make_shared<FakeTrendSource>();

    void SetUp() override
    {
        TrendsInMainWindow::SetUp();
        source->addOverall({1, 2, 3});
    }

    frmTrend *open() { return openTrend(source); }
};

TEST_F(TrendInMainWindow, SizedInTheChildArea)
{
    const QSize area = window->MDIClient()->viewport()->size();
    const QSize frame = ChildFrame::decoration(*window->MDIClient());
    frmTrend *trend = new frmTrend(window.get(), source);
    EXPECT_EQ(trend->width(), int(0.48 * area.width()) - frame.width());
    EXPECT_EQ(trend->height(), area.height() / 3 - frame.height());
    delete trend;
}

TEST_F(TrendInMainWindow, OpensAsAChildWindowOfItsLoadSize)
{
    const QSize area = window->MDIClient()->viewport()->size();
    frmTrend *trend = Trends::OpenTrendWindow(window.get(), 7);
    auto *sub = qobject_cast<QMdiSubWindow *>(trend->parentWidget());
    ASSERT_TRUE(sub);
    // The child window, frame and all, takes 0.48 of the area's width and a third of its height.
    EXPECT_EQ(sub->size(), QSize(int(0.48 * area.width()), area.height() / 3));
    EXPECT_GT(sub->height(), trend->height());
    EXPECT_TRUE(window->MDIClient()->viewport()->rect().contains(sub->geometry()));
}

TEST_F(TrendInMainWindow, NotesToolFollowsTheLoadedTrend)
{
    frmTrend *trend = open();
    EXPECT_TRUE(tool("butNotepad").enabled());
    trend->DirectionID = 0;
    trend->RefreshTREND();
    EXPECT_FALSE(tool("butNotepad").enabled());
    trend->DirectionID = 7;
    trend->RefreshTREND();
    EXPECT_TRUE(tool("butNotepad").enabled());
    // Closing the last trend window disables it.
    trend->close();
    EXPECT_FALSE(tool("butNotepad").enabled());
}

TEST_F(TrendInMainWindow, TrendMenuActsOnTheActiveWindow)
{
    // Limits to show, so that the popup offers its alarm-limit entry.
    source->stored.OverallW = 4;
    source->stored.OverallD = 8;
    frmTrend *first = open();
    frmTrend *second = open();
    window->MDIClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(second->parentWidget()));
    // The right button on a marker of the active window opens its popup.
    UserEvents::settle();
    ASSERT_FALSE(second->markerControls().isEmpty());
    QLabel *marker = second->markerControls().constFirst();
    ASSERT_TRUE(marker->isVisible());
    ASSERT_TRUE(first->ShowAlarm() && second->ShowAlarm());
    QTest::mouseClick(marker, Qt::RightButton);
    ASSERT_TRUE(WindowClicks::clickPopupEntry(WindowClicks::openedPopup(),
                                              window->ABar2View().action(QStringLiteral("butTAlarmLimits"))));
    // Alarm zones switch in every trend window, taking the opposite of the active one.
    EXPECT_FALSE(first->ShowAlarm());
    EXPECT_FALSE(second->ShowAlarm());
}

// A trend window moved to another direction (as the quick view moves its window) that another
// program's lock kept from it keeps nothing of the direction it showed before: its title, names
// and ids are those read for the new direction or say that they were not read, and the main
// window's report on it says why instead of reporting what the window does not hold.
TEST_F(TrendInMainWindow, AWindowMovedToADirectionTheLockKeptBackKeepsNothingOfTheOneBefore)
{
    ASSERT_EQ(ReportOutputs::useDesign(Reports::TrendDesign, "Design"), QString());
    const QString locked = source->lockedText;
    const struct {
        const char *what;
        bool namesLocked;
        QString title;
        QStringList names;
        qint32 machine;
    } cases[] = {
        {"its names and its trend", true, "Overall (not read: the database is locked)", {"", "", "", ""}, 0},
        {"its trend", false, "Overall Plant 1\\Fan 3\\Motor NDE\\Vertical",
         {"Plant 1", "Fan 3", "Motor NDE", "Vertical"}, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        source->directionId = 7;
        source->path = {"Plant 1", "Fan 2", "Motor DE", "Horizontal", 1, 2, 3};
        source->pathLocked = source->trendLocked = false;
        frmTrend *trend = open();
        trend->resize(1100, 400);
        ASSERT_TRUE(trend->TrendLoaded());
        ASSERT_EQ(trend->MachineID(), 2);

        // Direction 8, of another machine, under the lock.
        source->directionId = 8;
        source->path = {"Plant 1", "Fan 3", "Motor NDE", "Vertical", 1, 4, 5};
        source->pathLocked = c.namesLocked;
        source->trendLocked = true;
        trend->DirectionID = 8;
        trend->RefreshTREND();
        EXPECT_FALSE(trend->TrendLoaded());
        EXPECT_EQ(trend->lockedText(), locked);
        EXPECT_EQ(trend->windowTitle(), c.title);
        EXPECT_EQ((QStringList{trend->NamePlant, trend->NameMachine, trend->NamePoint, trend->NameDirection}),
                  c.names);
        EXPECT_EQ(trend->MachineID(), c.machine);

        window->MDIClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(trend->parentWidget()));
        ReportOutputs::WordOpens opened;
        prompts.expectMessage("The report could not be made:\n" + locked, MsgButtons::OK, MsgIcon::Exclamation, 1,
                              MsgResult::OK);
        window->ABar2().click(QStringLiteral("butTReport2Word"));
        prompts.verifyDone();
        EXPECT_TRUE(opened.files.isEmpty());
        trend->parentWidget()->close();
    }
}

} // namespace
