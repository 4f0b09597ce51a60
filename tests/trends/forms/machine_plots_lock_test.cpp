// The machine plots window opened while another program holds the database locked: one wait for
// the lock, under the hourglass, and a tree that says the database is locked, not that it is not
// connected.
#include "trends/forms/machine_plots_window.h"

#include "measurements/measurement_fixture.h"
#include "platform/sql/lock_wait.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/keyed_tree.h"
#include "platform/windows/forms_registry.h"
#include "shared/globals.h"
#include "support/counting_connection.h"
#include "support/file_lock_holder.h"
#include "support/plain_main_window.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QGuiApplication>
#include <QTest>

namespace {

class MachinePlotsLocked : public MeasurementFixture {
protected:
    std::unique_ptr<Connection> database;
    std::unique_ptr<PlainMainWindow> main;

    void SetUp() override
    {
        MeasurementFixture::SetUp();
        openAsMainConnection();
        globals().ActiveDatabaseName = QStringLiteral("Plant data");
        main = std::make_unique<PlainMainWindow>();
    }

    void TearDown() override
    {
        for (QObject *loaded : Forms::byName(frmTrendSpecView::WindowName))
            delete loaded;
        main.reset();
        globals().MainConnection.reset();
        database.reset();
        MeasurementFixture::TearDown();
    }
};

} // namespace

TEST_F(MachinePlotsLocked, TheTreeSaysTheDatabaseIsLockedAfterOneWait)
{
    database = std::move(globals().MainConnection);
    ASSERT_TRUE(database->execDirect("PRAGMA busy_timeout = 50"));
    auto counting = std::make_unique<CountingConnection>(*database);
    CountingConnection &sent = *counting;
    globals().MainConnection = std::move(counting);
    // Whether each statement may wait for the lock, and whether the hourglass shows meanwhile.
    QList<std::pair<bool, bool>> steps;
    sent.onEachStep([&steps] {
        const QCursor *shown = QGuiApplication::overrideCursor();
        steps << std::pair{LockWait::WaitAllowed(), shown && shown->shape() == Qt::WaitCursor};
    });
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(database->connectionText()), QString());

    frmTrendSpecView *view = frmTrendSpecView::ShowMachinePlots(*main, {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    EXPECT_EQ(view->tvTreeView->tree().node(QStringLiteral("R")).text(),
              QStringLiteral("Locked by another program: Plant data"));
    EXPECT_EQ(view->tvTreeView->tree().keys(), QStringList{QStringLiteral("R")});
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.front(), (std::pair{true, true})) << "the one wait, under the hourglass";
    for (qsizetype i = 1; i < steps.size(); ++i)
        EXPECT_FALSE(steps[i].first) << "statement " << i << " would wait again";
}

// A plant clicked under the lock is read again at the next click once the lock is gone, by the
// window itself: its machines are leaves here, with no arrow that opens to nothing.
TEST_F(MachinePlotsLocked, APlantTheLockKeptBackShowsItsMachinesAsLeavesAtTheNextClick)
{
    ASSERT_TRUE(globals().MainConnection->execDirect("PRAGMA busy_timeout = 50"));
    frmTrendSpecView *view = frmTrendSpecView::ShowMachinePlots(*main, {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    KeyedTree &tree = view->tvTreeView->tree();
    const QString plant = QStringLiteral("I%1").arg(plantId);
    const QString machine = QStringLiteral("M%1").arg(machineId);
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(globals().MainConnection->connectionText()), QString());
    ASSERT_TRUE(WindowClicks::clickNode(view->tvTreeView, plant));
    EXPECT_TRUE(tree.isUnread(plant));
    EXPECT_FALSE(tree.contains(machine));

    ASSERT_TRUE(otherProgram.release());
    ASSERT_TRUE(WindowClicks::clickNode(view->tvTreeView, plant));
    EXPECT_FALSE(tree.isUnread(plant));
    ASSERT_TRUE(tree.contains(machine));
    EXPECT_FALSE(tree.node(machine).childrenPending());
}
