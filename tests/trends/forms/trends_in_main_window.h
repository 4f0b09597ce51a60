// Trend windows in the main window's child area, with its command bar and its commands.
#pragma once

#include "fake_trend_source.h"
#include "platform/windows/command_bar.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/main_commands.h"
#include "support/scripted_prompter.h"
#include "trends/forms/frmTrend.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

template <class Base = testing::Test>
class TrendsInMainWindow : public Base {
protected:
    ScopedPrompter prompts;
    std::unique_ptr<frmMain> window;

    void SetUp() override
    {
        Base::SetUp();
        window = std::make_unique<frmMain>();
        InstallMainCommands(*window);
        window->setWindowState(Qt::WindowNoState);
        window->resize(1200, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Quick-view windows refuse to close until their flag is cleared.
    void TearDown() override
    {
        for (QMdiSubWindow *sub : window->MDIClient()->subWindowList())
            if (auto *trend = dynamic_cast<frmTrend *>(sub->widget()))
                trend->setIsQuickView(false);
        window->MDIClient()->closeAllSubWindows();
        Base::TearDown();
    }

    // A trend window of direction 7 over `source`, loaded and shown as a child window.
    frmTrend *openTrend(std::shared_ptr<FakeTrendSource> source)
    {
        auto *trend = new frmTrend(window.get(), std::move(source));
        QMdiSubWindow *sub = window->MDIClient()->addSubWindow(trend);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        trend->DirectionID = 7;
        trend->RefreshTREND();
        sub->show();
        return trend;
    }

    CommandTool &tool(const char *name) { return *window->ABar2().tool(QString::fromLatin1(name)); }

    // Sizes the main window so that its child area is `area` inside, as a maximised main window
    // leaves it on a screen.
    void sizeChildArea(QSize area)
    {
        for (int step = 0; step < 3 && window->MDIClient()->viewport()->size() != area; ++step) {
            window->resize(window->size() + area - window->MDIClient()->viewport()->size());
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(window->MDIClient()->viewport()->size(), area);
    }
};
