// Every window that the Window menu lists can be reached: machine plots arranged beyond the
// child area's lower edge are reached by its scroll bar, and choosing a window in the menu
// brings it into view, at a small screen's size and a large one's.
#include "main_window_clicks.h"
#include "platform/windows/command_bar.h"
#include "shared/globals.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/main_commands.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/user_events.h"
#include "trends/forms/fake_trend_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

class WindowMenuReachTest : public testing::Test {
protected:
    ScopedPrompter prompts;
    std::unique_ptr<frmMain> window;

    void open(const QSize &size)
    {
        globals().ServerConnected = true;
        window = std::make_unique<frmMain>();
        InstallMainCommands(*window);
        window->setWindowState(Qt::WindowNoState);
        window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QMdiArea &area() { return *window->MDIClient(); }

    QMdiSubWindow *plot(std::int32_t order)
    {
        auto *trend = new FakeTrend;
        trend->plot = true;
        trend->order = order;
        trend->setWindowTitle(QStringLiteral("Plot %1").arg(order));
        QMdiSubWindow *sub = area().addSubWindow(trend);
        sub->setGeometry(20 * order, 20 * order, 300, 200);
        sub->show();
        return sub;
    }

    // Chooses the window of `title` in the Window menu with the mouse.
    bool choose(const QString &title)
    {
        QMenu *menu = MainWindowClicks::openMenu(*window, "butWindow");
        if (!menu)
            return false;
        for (QAction *entry : menu->actions()) {
            if (entry->text().startsWith(QLatin1Char('&')) && entry->text().endsWith(QLatin1Char(' ') + title)) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
                UserEvents::settle();
                return true;
            }
        }
        ADD_FAILURE() << "the Window menu lists no " << title.toStdString();
        menu->close();
        return false;
    }

    bool inView(QMdiSubWindow *sub) { return area().viewport()->rect().contains(sub->geometry()); }
};

TEST_F(WindowMenuReachTest, ThirteenArrangedPlotsCanEachBeChosenIntoView)
{
    for (const QSize size : {QSize(1024, 768), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        open(size);
        QList<QMdiSubWindow *> plots;
        for (int order = 1; order <= 13; ++order)
            plots << plot(order);
        area().setActiveSubWindow(plots.last());
        window->ABar2().tool(QStringLiteral("butWArrMachinePlots"))->setVisible(true);

        ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*window, "butWindow", "butWArrMachinePlots"));
        UserEvents::settle();
        // The column stands in order from the top of the area; from the fourth on the plots lie
        // below its edge, where the scroll bar reaches.
        EXPECT_EQ(plots.first()->y(), 0);
        for (int i = 1; i < plots.size(); ++i)
            EXPECT_EQ(plots[i]->y(), plots[i - 1]->y() + plots[i - 1]->height()) << i;
        EXPECT_TRUE(inView(plots[2]));
        EXPECT_FALSE(inView(plots[3]));
        const QScrollBar *bar = area().verticalScrollBar();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->maximum() - bar->value(), plots.last()->geometry().bottom() + 1 - area().viewport()->height());

        for (QMdiSubWindow *sub : plots) {
            SCOPED_TRACE(sub->windowTitle().toStdString());
            ASSERT_TRUE(choose(sub->windowTitle()));
            EXPECT_EQ(area().activeSubWindow(), sub);
            EXPECT_TRUE(inView(sub)) << sub->y() << " in " << area().viewport()->height();
        }
        window.reset();
    }
}

// Arranged while the area is scrolled down, the column still begins at the top of the area as it
// stands unscrolled: nothing is left to scroll to above the first plot.
TEST_F(WindowMenuReachTest, ArrangingAfterScrollingDownStandsTheColumnFromTheTop)
{
    open(QSize(1024, 768));
    QList<QMdiSubWindow *> plots;
    for (int order = 1; order <= 2; ++order)
        plots << plot(order);
    plots.last()->move(0, 3 * area().viewport()->height());
    UserEvents::settle();
    QScrollBar *bar = area().verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // The user pages down with clicks below the scroll bar's handle.
    for (int page = 0; page < 10 && bar->value() < bar->maximum(); ++page) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 20));
        UserEvents::settle();
    }
    ASSERT_GT(bar->value(), bar->minimum());
    window->ABar2().tool(QStringLiteral("butWArrMachinePlots"))->setVisible(true);

    ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*window, "butWindow", "butWArrMachinePlots"));
    UserEvents::settle();
    EXPECT_EQ(plots.first()->y(), 0);
    EXPECT_EQ(plots.last()->y(), plots.first()->height());
    EXPECT_EQ(bar->value(), bar->minimum());
}

} // namespace
