// The selection view's tree while another program holds the database locked: what the lock kept
// from it is said in the tree, shown whole in the narrow tree, and read when the user comes back
// to it once the lock is gone.
#include "trends/forms/frmViewLoad.h"

#include "hierarchy/forms/frmDatabaseEdit_fixture.h"
#include "platform/sql/lock_wait.h"
#include "support/counting_connection.h"
#include "support/file_lock_holder.h"

#include <QLabel>
#include <QScrollBar>

namespace {

class SelectionViewLocked : public DatabaseEditTest {
protected:
    QPointer<frmViewLoad> view;
    FileLockHolder otherProgram;
    std::unique_ptr<Connection> database;   // under a counting MainConnection

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        // A name longer than the tree is wide, with the words of the lock before it.
        globals().ActiveDatabaseName = QStringLiteral("Measurements of the north site");
        ASSERT_TRUE(db->execDirect("PRAGMA busy_timeout = 50"));
        showMain();
    }

    void TearDown() override
    {
        otherProgram.release();
        if (view)
            view->close();
        DatabaseEditTest::TearDown();
        if (database) {
            globals().MainConnection.reset();
            database.reset();
        }
    }

    // MainConnection counts what it is sent from here on; `mayWait` gets, for each statement,
    // whether it was allowed to wait for a lock.
    CountingConnection &countStatements(QList<bool> &mayWait)
    {
        database = std::move(globals().MainConnection);
        auto counting = std::make_unique<CountingConnection>(*database);
        CountingConnection &sent = *counting;
        globals().MainConnection = std::move(counting);
        sent.onEachStep([&mayWait] { mayWait << LockWait::WaitAllowed(); });
        return sent;
    }

    void lock() { ASSERT_EQ(otherProgram.lockDatabase(db->connectionText()), QString()); }
    void unlock() { ASSERT_TRUE(otherProgram.release()); }

    // The View menu's Selection command, as the user chooses it.
    void openView()
    {
        ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butView", "butVSelection"));
        view = frmViewLoad::loaded();
        ASSERT_TRUE(view);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        UserEvents::settle();
    }

    KeyedTreeView *treeView() { return view->tvTreeView; }
    KeyedTree &viewTree() { return view->tree(); }

    void clickNode(const QString &nodeKey)
    {
        ASSERT_TRUE(WindowClicks::clickNode(treeView(), nodeKey)) << nodeKey.toStdString();
    }
    // A click on the arrow of a node, which opens or closes it.
    void clickArrowOf(const QString &nodeKey)
    {
        const QRect place = WindowClicks::placeOf(treeView(), viewTree().indexOf(nodeKey), nodeKey);
        QTest::mouseClick(treeView()->viewport(), Qt::LeftButton, {},
                          QPoint(place.left() - treeView()->indentation() / 2, place.center().y()));
        UserEvents::settle();
    }
    // The texts of the rows under a node, remark rows too.
    QStringList rowsUnder(const QString &nodeKey)
    {
        QStringList texts;
        const QModelIndex node = viewTree().indexOf(nodeKey);
        for (int row = 0; row < viewTree().model()->rowCount(node); ++row)
            texts << viewTree().model()->index(row, 0, node).data().toString();
        return texts;
    }
};

} // namespace

// A plant opened under the lock shows that the database is locked, not a plant without
// machines; closed and opened again once the lock is gone, it shows its machines.
TEST_F(SelectionViewLocked, APlantOpenedUnderTheLockShowsItsMachinesWhenOpenedAgain)
{
    openView();
    lock();
    clickNode(key('I', mill));
    clickArrowOf(key('I', mill));
    ASSERT_TRUE(treeView()->isExpanded(key('I', mill)));
    EXPECT_EQ(rowsUnder(key('I', mill)),
              QStringList({"Locked by another program: Measurements of the north site"}));
    EXPECT_EQ(viewTree().children(key('I', mill)), QStringList());

    unlock();
    clickArrowOf(key('I', mill));
    EXPECT_FALSE(treeView()->isExpanded(key('I', mill)));
    clickArrowOf(key('I', mill));
    EXPECT_EQ(rowsUnder(key('I', mill)), QStringList({"Fan 1", "Fan 2"}));
    EXPECT_EQ(view->StatusPanel1->text(), "Measurements of the north site\\Mill");

    // The same for the points of a machine, read again by a click on it.
    lock();
    clickNode(key('M', fan1));
    EXPECT_EQ(viewTree().children(key('M', fan1)), QStringList());
    unlock();
    clickNode(key('M', fan1));
    EXPECT_EQ(viewTree().children(key('M', fan1)), QStringList({key('S', point1A), key('T', oil)}));
}

// Opened under the lock, the view's narrow tree shows the root's words whole, without a sideways
// scroll; the next click on the root once the lock is gone reads the plants, and the path shows
// the root's new text.
TEST_F(SelectionViewLocked, TheRootOfALockedDatabaseShowsWholeAndReadsItsPlantsAtTheNextClick)
{
    lock();
    openView();
    const QString locked = "Locked by another program: Measurements of the north site";
    ASSERT_EQ(viewTree().node("R").text(), locked);
    const QRect root = treeView()->visualRect(viewTree().indexOf("R"));
    EXPECT_LE(root.right(), treeView()->viewport()->width());
    EXPECT_EQ(treeView()->horizontalScrollBar()->maximum(), 0);
    const int textWidth = treeView()->viewport()->width() - root.left()
                          - treeView()->iconSize().width();
    EXPECT_GE(root.height(), treeView()->fontMetrics()
                                 .boundingRect(QRect(0, 0, textWidth, 1000), Qt::TextWordWrap, locked)
                                 .height());

    unlock();
    clickNode("R");
    EXPECT_EQ(viewTree().node("R").text(), "Measurements of the north site");
    EXPECT_EQ(viewTree().children("R"), QStringList({key('I', mill), key('I', yard)}));
    EXPECT_EQ(view->StatusPanel1->text(), "Measurements of the north site");
}

// The view reads a clicked node as the button goes down; the click that follows is the same
// action, and meets the lock no second time, though the user held the button a moment.
TEST_F(SelectionViewLocked, AClickUnderTheLockMeetsItOnce)
{
    openView();
    QList<bool> mayWait;
    countStatements(mayWait);
    lock();
    const QRect place = WindowClicks::placeOf(treeView(), viewTree().indexOf(key('I', mill)), "Mill");
    QTest::mousePress(treeView()->viewport(), Qt::LeftButton, {}, place.center());
    UserEvents::settle();
    QTest::mouseRelease(treeView()->viewport(), Qt::LeftButton, {}, place.center());
    UserEvents::settle();
    EXPECT_EQ(mayWait.count(true), 1) << mayWait.size() << " statements";
    EXPECT_TRUE(viewTree().isUnread(key('I', mill)));

    // Opening it by its arrow is the next action: one wait more.
    mayWait.clear();
    clickArrowOf(key('I', mill));
    EXPECT_EQ(mayWait.count(true), 1) << mayWait.size() << " statements";
}

// The bearings of a point clicked under the lock are not read: the view says so, and keeps no
// bearings of the point clicked before as this one's.
TEST_F(SelectionViewLocked, ThePointClickedUnderTheLockHasNoBearingsOfTheOneBefore)
{
    ASSERT_TRUE(db->exec("UPDATE Point SET BearProducer1 = 'Kestrel', BearType1 = '6205' WHERE PointID = ?",
                         {point1A}));
    const int point1B = insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) VALUES (?, '1B', '0', 3)",
                               {fan1});
    openView();
    clickNode(key('I', mill));
    clickNode(key('M', fan1));
    clickNode(key('S', point1A));
    ASSERT_TRUE(view->PointBearingsRead());
    ASSERT_EQ(view->PointBearings()[0].Producer, "Kestrel");

    lock();
    clickNode(key('S', point1B));
    EXPECT_FALSE(view->PointBearingsRead());
    EXPECT_NE(view->PointBearings()[0].Producer, "Kestrel");
    EXPECT_NE(view->PointBearings()[0].Type, "6205");
}
