// The machine plots window opened while another program holds the database locked: one wait for
// the lock, under the hourglass, and a tree that says the database is locked, not that it is not
// connected.
#include "trends/forms/machine_plots_window.h"

#include "measurements/measurement_fixture.h"
#include "platform/sql/lock_wait.h"
#include "platform/sql/sql_connection.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/list_items.h"
#include "shared/forms/locked_reads.h"
#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/keyed_tree.h"
#include "platform/windows/forms_registry.h"
#include "shared/globals.h"
#include "support/counting_connection.h"
#include "support/file_lock_holder.h"
#include "support/plain_main_window.h"
#include "support/user_events.h"
#include "support/window_clicks.h"

#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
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

// A machine clicked under the lock shows nothing of the machine clicked before: its list says that
// the database is locked, after one wait, and Show stays off; the next click in the window once
// the lock is gone lists the machine's items.
TEST_F(MachinePlotsLocked, AMachineClickedUnderTheLockSaysSoOverItsListAndListsItAtTheNextClick)
{
    addData(directionId, {46000, 1.5f});
    const int otherMachine = addMachine(plantId);
    const int otherDirection = addDirection(addPoint(otherMachine));
    addData(otherDirection, {46000, 2.5f});
    database = std::move(globals().MainConnection);
    ASSERT_TRUE(database->execDirect("PRAGMA busy_timeout = 50"));
    auto counting = std::make_unique<CountingConnection>(*database);
    QList<bool> mayWait;
    counting->onEachStep([&mayWait] { mayWait << LockWait::WaitAllowed(); });
    globals().MainConnection = std::move(counting);
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(database->connectionText()));

    frmTrendSpecView *view = frmTrendSpecView::ShowMachinePlots(*main, {});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    ASSERT_TRUE(WindowClicks::clickNode(view->tvTreeView, QStringLiteral("I%1").arg(plantId)));
    ASSERT_TRUE(WindowClicks::clickNode(view->tvTreeView, QStringLiteral("M%1").arg(machineId)));
    ASSERT_EQ(view->List2->list().keys(), QStringList{QStringLiteral("D%1").arg(directionId)});
    ASSERT_TRUE(view->cmdShow->isEnabled());

    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(database->connectionText()), QString());
    UserEvents::settle();
    mayWait.clear();
    ASSERT_TRUE(WindowClicks::clickNode(view->tvTreeView, QStringLiteral("M%1").arg(otherMachine)));
    EXPECT_EQ(mayWait.count(true), 1) << "of " << mayWait.size() << " statements";
    EXPECT_TRUE(view->List2->list().keys().isEmpty());
    EXPECT_EQ(LockedReads::NoteOver(*view->List2), locked);
    EXPECT_FALSE(view->cmdShow->isEnabled());

    ASSERT_TRUE(otherProgram.release());
    UserEvents::settle();
    QTest::mouseClick(view->List2->viewport(), Qt::LeftButton);
    EXPECT_EQ(view->List2->list().keys(), QStringList{QStringLiteral("D%1").arg(otherDirection)});
    EXPECT_EQ(LockedReads::NoteOver(*view->List2), QString());
    EXPECT_TRUE(view->cmdShow->isEnabled());
}
