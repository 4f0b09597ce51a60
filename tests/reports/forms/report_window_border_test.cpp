// The transfer report and unmeasured-machines windows have fixed dialog borders: they cannot be
// resized (so the desktop draws no resize handle under them), and every control shows whole.
#include "manualentry/me_transfer_values.h"
#include "platform/windows/twips.h"
#include "reports/forms/frmReportUnmeasured.h"
#include "reports/forms/frmTransferReport.h"
#include "shared/globals.h"
#include "support/measurement_database.h"
#include "support/window_clicks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialog>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each case opens one dialog and checks four things: its minimum, maximum and current sizes are
// all equal; every visible direct child lies wholly inside the window's own rectangle; each such
// child is at least as wide as its minimum size hint; and the first direct item view is at least
// as tall as its designed height, converted from twips to pixels.
TEST(ReportWindowBorders, FixedDialogsKeepTheirSizeWithEveryControlWhole)
{
    // The forms read from the main connection while they are built, so a fresh measurement
    // database is set first. It is reset once the loop ends.
    globals().MainConnection = MeasurementDatabase::create();
    ASSERT_TRUE(globals().MainConnection);
    modManualEntry::TransferValuesReader points;
    struct Case {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> open;
        QSize designedMainControl;   // twips: the list or grid as designed
    } cases[] = {
        {"Transfer report", [&points] { return std::make_unique<frmTransferReport>(points); }, {4275, 2235}},
        {"Unmeasured machines", [] { return std::make_unique<frmReportUnmeasured>(); }, {7695, 3555}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> window = c.open();
        ASSERT_TRUE(WindowClicks::showWindow(window.get()));
        // Equal minimum and maximum sizes are what leave the window nothing to resize. The next
        // check then requires the shown size to be exactly that size.
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the window can be resized";
        EXPECT_EQ(window->size(), window->minimumSize());
        const QRect inside = window->rect();
        for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Hidden children are skipped, because their geometry need not fit the shown layout.
            if (!child->isVisible())
                continue;
            EXPECT_TRUE(inside.contains(child->geometry())) << child->objectName().toStdString();
            EXPECT_GE(child->width(), child->minimumSizeHint().width()) << child->objectName().toStdString();
        }
        // Only the first direct item view is measured: the list or grid that the designed size in
        // each case describes.
        const auto *main = window->findChild<QAbstractItemView *>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(main);
        EXPECT_GE(main->height(), Twips::pixelsY(c.designedMainControl.height()));
        // Each window is closed before the next case. The unique_ptr deletes it at the end of the
        // iteration.
        window->close();
    }
    globals().MainConnection.reset();
}

} // namespace
