#include "platform/windows/forms/child_frame.h"

#include "platform/windows/forms_registry.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <functional>

namespace {

// A child window that unloads through the close-once helper and counts its unloads.
class UnloadingWindow : public QWidget {
public:
    std::function<bool()> onUnload;
    int unloads = 0;
    bool unloaded = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ChildFrame::closeOnce(this, event, unloaded, [this] {
            ++unloads;
            return onUnload ? onUnload() : true;
        });
    }
};

struct ChildFrameTest : testing::Test {
    QMdiArea area;
    UnloadingWindow *window = nullptr;
    QMdiSubWindow *sub = nullptr;

    void SetUp() override { open(); }

    // A new window in its frame in the area, among the loaded windows.
    void open()
    {
        window = new UnloadingWindow;
        sub = area.addSubWindow(window);
        Forms::add(window, QStringLiteral("frmUnloading"));
        area.show();
        sub->show();
    }
};

// However the close comes (the window itself, its frame), the window unloads once, leaves the
// loaded windows and its frame closes with it.
TEST_F(ChildFrameTest, EveryWayOfClosingUnloadsOnceAndTakesTheFrame)
{
    for (const bool fromFrame : {false, true}) {
        if (fromFrame)
            open();
        UnloadingWindow *closing = window;
        if (fromFrame)
            EXPECT_TRUE(sub->close());
        else
            EXPECT_TRUE(window->close());
        EXPECT_EQ(closing->unloads, 1) << fromFrame;
        EXPECT_TRUE(closing->unloaded) << fromFrame;
        EXPECT_TRUE(Forms::byName(QStringLiteral("frmUnloading")).isEmpty()) << fromFrame;
        EXPECT_FALSE(sub->isVisible()) << fromFrame;
        // A later close finds the window unloaded and runs nothing again.
        closing->close();
        EXPECT_EQ(closing->unloads, 1) << fromFrame;
    }
}

// A refused unload leaves the window loaded and its frame open; the next close asks again.
TEST_F(ChildFrameTest, ARefusedUnloadKeepsTheWindowAndAsksAgainNextTime)
{
    bool refuse = true;
    window->onUnload = [&] { return !refuse; };
    EXPECT_FALSE(sub->close());
    EXPECT_FALSE(window->unloaded);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(Forms::byName(QStringLiteral("frmUnloading")).size(), 1);

    refuse = false;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(window->unloads, 2);
    EXPECT_TRUE(window->unloaded);
    EXPECT_FALSE(sub->isVisible());
}

} // namespace
