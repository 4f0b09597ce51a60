// "Clear all windows" of the Window menu on the real child windows that keep a frame of their
// own: the database editor and the route-transfer window with the simulated instrument.
#include "hierarchy/forms/frmDatabaseEdit_fixture.h"
#include "instrument/forms/frmRouteTransfer.h"
#include "instrument/instrument_device.h"
#include "instrument/link/monotonic_clock.h"
#include "instrument/simulated_instrument.h"
#include "main_window_clicks.h"

#include <QCoreApplication>
#include <QMenu>

namespace ClearAllWindowsTest {

// Builds on the database-edit fixture. It installs a simulated instrument driven by a manual clock
// for the route-transfer window, and shows the main window unmaximised at a fixed size.
class ClearAllWindows : public DatabaseEditTest {
protected:
    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        auto clock = std::make_unique<ManualClock>();
        auto instrument = std::make_unique<SimulatedInstrument>(*clock);
        InstrumentDevice::install(std::make_unique<InstrumentDevice::Owner>(std::move(instrument),
                                                                            std::move(clock)));
        main->setWindowState(Qt::WindowNoState);
        main->resize(1200, 900);
        main->show();
    }

    void TearDown() override
    {
        DatabaseEditTest::TearDown();
        // Installing null removes the device again; this runs after the base fixture's own
        // tear-down.
        InstrumentDevice::install(nullptr);
    }

    // The MDI subwindows of the main window, one frame for each open child window.
    QList<QMdiSubWindow *> frames() { return main->MDIClient()->subWindowList(); }

    // The child windows that the Window menu lists when it opens.
    QStringList listedWindows()
    {
        QStringList listed;
        QMenu *menu = MainWindowClicks::openMenu(*main, "butWindow");
        if (!menu)
            return {QStringLiteral("(the Window menu did not open)")};
        // Only checkable entries with no object name are counted, which skips the named commands
        // of the Window popup.
        for (QAction *entry : menu->actions())
            if (entry->isCheckable() && entry->objectName().isEmpty())
                listed << entry->text();
        menu->close();
        return listed;
    }
};

TEST_F(ClearAllWindows, TheEditorAndTheTransferWindowCloseWithTheirFramesEveryTime)
{
    // The cycle runs three times, so a frame left behind in one round would make the next round's
    // count 3 instead of 2.
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(MainWindowClicks::clickToolButton(*main, "bandToolBar", "butTBEdit"));
        ASSERT_TRUE(frmDatabaseEdit::loaded());
        ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butTransfer", "butRouteDR"));
        ASSERT_TRUE(frmRouteTransfer::loaded());
        ASSERT_EQ(frames().size(), 2);
        EXPECT_EQ(listedWindows().size(), 2);

        ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butWindow", "butWClearAll"));
        // A frame closed with a deferred delete stays in the subwindow list until the
        // DeferredDelete events are delivered, so they are delivered before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(frmDatabaseEdit::loaded(), nullptr);
        EXPECT_EQ(frmRouteTransfer::loaded(), nullptr);
        EXPECT_EQ(frames(), QList<QMdiSubWindow *>()) << "a frame was left behind";
        EXPECT_EQ(listedWindows(), QStringList());
    }
    prompts.verifyDone();
}

} // namespace ClearAllWindowsTest
