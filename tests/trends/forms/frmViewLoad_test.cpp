// The selection view in a main window on a real measurement database: directions and
// manual-entry points come into its list by double-click and by dragging them from the tree,
// Show opens one trend window for each item not yet shown, and the tree follows the active
// filter and the database's own order.
#include "trends/forms/frmViewLoad.h"

#include "hierarchy/forms/frmDatabaseEdit_fixture.h"
#include "manualentry/forms/frmMETrend.h"
#include "platform/views/list_items.h"
#include "platform/windows/forms_registry.h"
#include "shared/notepad_machine.h"
#include "trends/forms/frmTrend.h"
#include "trends/forms/trend_window_life.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace {

// A stand-in for the machine-picture window: it records the machines it is given.
class PictureWindowStandIn : public QObject, public MachinePictureWindow {
public:
    PictureWindowStandIn() { Forms::add(this, QStringLiteral("frmPictView")); }
    std::int32_t Nr() const override { return nr; }
    void setNr(std::int32_t machineId) override
    {
        nr = machineId;
        given << machineId;
    }
    std::int32_t nr = 0;
    QList<std::int32_t> given;
};

// The fixture's hierarchy with a dozen directions: Fan 1 has points 1A and 2A, Fan 2 has 3A
// and 4A, each with three directions whose TreeOrder is 1, 9 and 10; Fan 1 also has the
// manual-entry point "Gauge", the temperature point "Oil" and the speed point "Speed".
class SelectionViewTest : public DatabaseEditTest {
protected:
    QPointer<frmViewLoad> view;
    int point2A = 0, point3A = 0, point4A = 0, gauge = 0, speed = 0;
    // The twelve directions, point by point in tree order.
    QList<int> directions;

    int addPoint(int machine, const char *name, const char *flagKey, int treeOrder)
    {
        return insert("INSERT INTO Point (MachineID, Name, FlagKey, TreeOrder) VALUES (?, ?, ?, ?)",
                      {machine, name, flagKey, treeOrder});
    }
    int addDirection(int point, const char *name, int treeOrder)
    {
        return insert("INSERT INTO Direction (PointID, Name, TreeOrder) VALUES (?, ?, ?)",
                      {point, name, treeOrder});
    }
    int addMachine(int plant, const char *name, int treeOrder)
    {
        return insert("INSERT INTO Machine (PlantID, Name, TreeOrder) VALUES (?, ?, ?)",
                      {plant, name, treeOrder});
    }

    void SetUp() override
    {
        DatabaseEditTest::SetUp();
        ASSERT_TRUE(db->exec("UPDATE Point SET TreeOrder = 2 WHERE PointID = ?", {oil}));
        point2A = addPoint(fan1, "2A", "0", 3);
        gauge = addPoint(fan1, "Gauge", "1", 4);
        speed = addPoint(fan1, "Speed", "3", 5);
        point3A = addPoint(fan2, "3A", "0", 1);
        point4A = addPoint(fan2, "4A", "0", 2);
        // Added out of order: "V" (10) after "A" (9), which follows "H" (1).
        for (int point : {point1A, point2A, point3A, point4A}) {
            const int h = point == point1A ? directionH : addDirection(point, "H", 1);
            const int v = addDirection(point, "V", 10);
            const int a = addDirection(point, "A", 9);
            directions << h << a << v;
        }
        showMain();
    }

    void TearDown() override
    {
        if (view)
            view->close();
        main->MDIClient()->closeAllSubWindows();
        DatabaseEditTest::TearDown();
    }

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
    ListItems &list() { return view->List2->list(); }

    void clickNode(const QString &nodeKey)
    {
        ASSERT_TRUE(WindowClicks::clickNode(treeView(), nodeKey)) << nodeKey.toStdString();
    }

    // Opens a machine's node the way the user does: a click on its plant and on it.
    void openMachine(int plant, int machine)
    {
        clickNode(key('I', plant));
        clickNode(key('M', machine));
    }

    void doubleClickNode(const QString &nodeKey)
    {
        ASSERT_TRUE(WindowClicks::openAbove(treeView(), nodeKey)) << nodeKey.toStdString();
        ASSERT_TRUE(UserEvents::doubleClick(treeView(), view->tree().indexOf(nodeKey)))
            << nodeKey.toStdString();
        UserEvents::settle();
    }

    // Presses the left button on a node of the tree and moves the pointer to `at` in `target`
    // with the button held, in two steps; the pointer belongs to the tree until it is released.
    QPoint startDrag(const QString &nodeKey, QWidget *target, QPoint at = QPoint(-1, -1))
    {
        EXPECT_TRUE(WindowClicks::openAbove(treeView(), nodeKey));
        const QRect place =
            WindowClicks::placeOf(treeView(), view->tree().indexOf(nodeKey), nodeKey);
        QWidget *viewport = treeView()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, place.center());
        const QPoint away(QApplication::startDragDistance() + 4, 2);
        QTest::mouseMove(viewport, place.center() + away);
        return moveTo(target, at);
    }
    QPoint moveTo(QWidget *target, QPoint at = QPoint(-1, -1))
    {
        if (at == QPoint(-1, -1))
            at = target->rect().center();
        QWidget *viewport = treeView()->viewport();
        const QPoint there = viewport->mapFromGlobal(target->mapToGlobal(at));
        QTest::mouseMove(viewport, there);
        return there;
    }
    void release(QPoint there)
    {
        QTest::mouseRelease(treeView()->viewport(), Qt::LeftButton, {}, there);
        UserEvents::settle();
    }
    void dragToList(const QString &nodeKey, QPoint at = QPoint(-1, -1))
    {
        release(startDrag(nodeKey, view->List2->viewport(), at));
    }

    void expectDuplicateMessage()
    {
        prompts.expectMessage(QStringLiteral("This item is already added !"), MsgButtons::OK,
                              MsgIcon::None, 1, MsgResult::OK);
    }

    QList<int> smallImages()
    {
        QList<int> images;
        for (const QString &k : list().keys())
            images << list().row(k).smallIcon();
        return images;
    }

    template <class Window> static QList<Window *> openWindows(const QString &name)
    {
        QList<Window *> windows;
        for (QObject *loaded : Forms::byName(name))
            if (auto *w = qobject_cast<Window *>(loaded))
                windows << w;
        return windows;
    }
    QList<int> trendDirections()
    {
        QList<int> ids;
        for (frmTrend *w : openWindows<frmTrend>(TrendWindowLife::TrendWindowName))
            ids << w->DirectionID;
        return ids;
    }
    QList<int> meTrendPoints()
    {
        QList<int> ids;
        for (frmMETrend *w : openWindows<frmMETrend>(TrendWindowLife::METrendWindowName))
            ids << w->PointID();
        return ids;
    }

    void clickShow()
    {
        ASSERT_TRUE(WindowClicks::click(view->Command1));
        UserEvents::settle();
    }
};

QStringList keysOf(char letter, const QList<int> &ids)
{
    QStringList keys;
    for (int id : ids)
        keys << QLatin1Char(letter) + QString::number(id);
    return keys;
}

} // namespace

TEST_F(SelectionViewTest, ADozenDirectionsComeInByDoubleClickAndByDragInTheirOrder)
{
    openView();
    EXPECT_EQ(view->windowTitle(), "View");
    EXPECT_EQ(view->Label2->text(), "Trends to show");
    EXPECT_EQ(list().columns().value(0).header, "List of selection");
    EXPECT_FALSE(view->Command1->isEnabled());

    openMachine(mill, fan1);
    openMachine(mill, fan2);
    // Every other direction dragged, the others double-clicked; a drag may end anywhere on the
    // list and still adds at the end.
    for (int i = 0; i < directions.size(); ++i) {
        const QString k = key('D', directions[i]);
        if (i % 2 == 0)
            doubleClickNode(k);
        else
            dragToList(k, QPoint(5, 5 + i));
        ASSERT_EQ(list().rowCount(), i + 1) << k.toStdString();
    }
    EXPECT_EQ(list().keys(), keysOf('D', directions));
    EXPECT_EQ(list().row(key('D', directions[0])).text(), "Fan 1\\1A\\H");
    EXPECT_EQ(list().row(key('D', directions[1])).text(), "Fan 1\\1A\\A");
    EXPECT_EQ(list().row(key('D', directions[11])).text(), "Fan 2\\4A\\V");
    EXPECT_EQ(smallImages(), QList<int>(12, 25));
    EXPECT_TRUE(view->Command1->isEnabled());

    // Points of the manual-entry kinds read plant\machine\point with their own tree picture.
    doubleClickNode(key('H', gauge));
    dragToList(key('T', oil));
    dragToList(key('Z', speed));
    for (const auto &[k, text] : {std::pair{key('H', gauge), "Mill\\Fan 1\\Gauge"},
                                  std::pair{key('T', oil), "Mill\\Fan 1\\Oil"},
                                  std::pair{key('Z', speed), "Mill\\Fan 1\\Speed"}}) {
        EXPECT_EQ(list().row(k).text(), text);
        EXPECT_EQ(list().row(k).smallIcon(), view->tree().node(k).image()) << k.toStdString();
    }
    EXPECT_FALSE(view->Picture1->isVisible());
}

TEST_F(SelectionViewTest, NodesThatAreNoTrendItemsAddNothing)
{
    openView();
    openMachine(mill, fan1);
    for (const QString &k :
         {QStringLiteral("R"), key('I', mill), key('M', fan1), key('S', point1A)})
        doubleClickNode(k);
    EXPECT_EQ(list().rowCount(), 0);
    EXPECT_FALSE(view->Command1->isEnabled());

    // A press on a direction switches the tree's dragging on; a machine dragged after it still
    // adds nothing, and neither does a direction dropped beside the list.
    clickNode(key('D', directionH));
    dragToList(key('M', fan1));
    release(startDrag(key('D', directionH), view->Command2));
    release(startDrag(key('D', directionH), treeView()->viewport()));
    EXPECT_EQ(list().rowCount(), 0);
    EXPECT_FALSE(view->Command1->isEnabled());
}

TEST_F(SelectionViewTest, AnItemAddedTwiceIsRefusedWithOneMessage)
{
    openView();
    openMachine(mill, fan1);
    const QString h = key('D', directionH);
    doubleClickNode(h);
    expectDuplicateMessage();
    doubleClickNode(h);
    prompts.verifyDone();
    EXPECT_EQ(list().keys(), QStringList{h});

    expectDuplicateMessage();
    dragToList(h);
    prompts.verifyDone();
    EXPECT_EQ(list().keys(), QStringList{h});
    EXPECT_TRUE(view->Command1->isEnabled());

    // Removing the only item by double-clicking it disables Show again.
    ASSERT_TRUE(UserEvents::doubleClick(view->List2, list().modelIndexOf(h)));
    UserEvents::settle();
    EXPECT_EQ(list().rowCount(), 0);
    EXPECT_FALSE(view->Command1->isEnabled());
}

TEST_F(SelectionViewTest, ShowOpensOneWindowPerNewItemAndMarksItShown)
{
    openView();
    openMachine(mill, fan1);
    const QList<int> firstThree = directions.mid(0, 3);
    for (int d : firstThree)
        doubleClickNode(key('D', d));
    doubleClickNode(key('H', gauge));
    doubleClickNode(key('T', oil));

    clickShow();
    EXPECT_EQ(trendDirections(), firstThree);
    EXPECT_EQ(meTrendPoints(), (QList<int>{gauge, oil}));
    EXPECT_EQ(smallImages(), QList<int>(5, 27));
    for (frmTrend *w : openWindows<frmTrend>(TrendWindowLife::TrendWindowName))
        EXPECT_FALSE(w->IsTrendSpectrum());
    EXPECT_TRUE(view->isVisible()) << "the view stays open";

    // Nothing new: nothing opens.
    clickShow();
    EXPECT_EQ(trendDirections(), firstThree);
    EXPECT_EQ(meTrendPoints(), (QList<int>{gauge, oil}));

    // A new item, and one removed and added again: only those open.
    doubleClickNode(key('D', directions[3]));
    ASSERT_TRUE(UserEvents::doubleClick(view->List2, list().modelIndexOf(key('D', firstThree[1]))));
    UserEvents::settle();
    ASSERT_EQ(list().rowCount(), 5);
    doubleClickNode(key('D', firstThree[1]));
    clickShow();
    EXPECT_EQ(trendDirections(), (firstThree + QList<int>{directions[3], firstThree[1]}));
    EXPECT_EQ(meTrendPoints(), (QList<int>{gauge, oil}));
    EXPECT_EQ(smallImages(), QList<int>(6, 27));
}

TEST_F(SelectionViewTest, ShowTilesTheChildWindowsUnlessMachinePlotsAreOpen)
{
    for (const bool plotOpen : {false, true}) {
        SCOPED_TRACE(plotOpen ? "a machine plot is open" : "no machine plot");
        main->MDIClient()->closeAllSubWindows();
        UserEvents::settle();
        if (plotOpen) {
            auto *plot = qobject_cast<frmTrend *>(
                Trends::OpenTrendItem(main.get(), key('D', directions[5]),
                                      [](QWidget *w) {
                                          qobject_cast<frmTrend *>(w)->setIsTrendSpectrum(true);
                                      },
                                      {}));
            ASSERT_TRUE(plot && plot->IsTrendSpectrum());
        }
        openView();
        openMachine(mill, fan1);
        doubleClickNode(key('D', directions[0]));
        doubleClickNode(key('H', gauge));
        clickShow();

        const QRect area = main->MDIClient()->viewport()->rect();
        const QList<QMdiSubWindow *> children = main->MDIClient()->subWindowList();
        ASSERT_EQ(children.size(), plotOpen ? 3 : 2);
        int tiledHeight = 0;
        for (QMdiSubWindow *child : children) {
            EXPECT_EQ(child->width() == area.width(), !plotOpen) << child->geometry().width();
            tiledHeight += child->height();
        }
        if (!plotOpen) {
            EXPECT_EQ(tiledHeight, area.height());
        }
        view->close();
        UserEvents::settle();
    }
}

TEST_F(SelectionViewTest, TheSelectionCommandFocusesTheOpenViewAndExitDiscardsTheList)
{
    openView();
    openMachine(mill, fan1);
    doubleClickNode(key('D', directionH));
    frmViewLoad *first = view;
    ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butView", "butVSelection"));
    EXPECT_EQ(frmViewLoad::loaded(), first);
    EXPECT_EQ(list().rowCount(), 1);

    // Escape leaves as Exit does; the next view starts empty.
    QTest::keyClick(view->List2, Qt::Key_Escape);
    UserEvents::settle();
    EXPECT_FALSE(view);
    openView();
    EXPECT_EQ(list().rowCount(), 0);
    ASSERT_TRUE(WindowClicks::click(view->Command2));
    UserEvents::settle();
    EXPECT_FALSE(view);
    EXPECT_FALSE(frmViewLoad::loaded());
}

TEST_F(SelectionViewTest, ANodeClickShowsThePathLoadsOnceAndReadsAPointsBearings)
{
    ASSERT_TRUE(db->exec("UPDATE Point SET BearProducer1 = ' Kestrel ', BearType1 = '6205', "
                         "CoefBPFO1 = 3.6, CoefBPFI1 = 5.4, CoefBSF1 = 2.4, CoefFTF1 = 0.4, "
                         "BearInner1 = 0 WHERE PointID = ?",
                         {point1A}));
    PictureWindowStandIn picture;
    openView();
    EXPECT_EQ(view->tree().children("R"), (QStringList{key('I', mill), key('I', yard)}));
    clickNode(key('I', mill));
    EXPECT_EQ(view->StatusPanel1->text(), "Demo\\Mill");
    EXPECT_EQ(view->tree().children(key('I', mill)), (QStringList{key('M', fan1), key('M', fan2)}));

    clickNode(key('M', fan1));
    EXPECT_EQ(view->StatusPanel1->text(), "Demo\\Mill\\Fan 1");
    EXPECT_EQ(picture.given, QList<std::int32_t>{fan1});
    // A second click on the node clicked last does nothing at all.
    view->StatusPanel1->setText("kept");
    clickNode(key('M', fan1));
    EXPECT_EQ(view->StatusPanel1->text(), "kept");
    EXPECT_EQ(picture.given, QList<std::int32_t>{fan1});

    clickNode(key('S', point1A));
    EXPECT_EQ(view->StatusPanel1->text(), "Demo\\Mill\\Fan 1\\1A");
    const modDatabase::BearingData &first = view->PointBearings()[0];
    EXPECT_EQ(first.Producer, "Kestrel");
    EXPECT_EQ(first.Type, "6205");
    EXPECT_FALSE(first.BearInner);
    EXPECT_NEAR(first.FTF, 0.6, 1e-6);
    EXPECT_NEAR(first.FTF2, 0.4, 1e-6);
    EXPECT_NEAR(first.RollingElements, 9.0, 1e-5);
    EXPECT_EQ(view->PointBearings()[1].Producer, "-");
}

// The tree keeps the database's order, TreeOrder read as a number (10 after 9 and 2), and ids
// past 16 bits, up to the largest 32-bit id, reach the trend windows whole.
TEST_F(SelectionViewTest, TreeOrderIsANumberAndLargeIdsReachTheirWindows)
{
    const int ten = addMachine(yard, "Ten", 10);
    const int nine = addMachine(yard, "Nine", 9);
    const int two = addMachine(yard, "Two", 2);
    const int point = addPoint(two, "P", "0", 1);
    const QString direction = QStringLiteral(
        "INSERT INTO Direction (PointID, DirectionID, Name, TreeOrder) VALUES (?, ?, ?, ?)");
    ASSERT_TRUE(db->exec(direction, {point, 40000, "X", 10}));
    ASSERT_TRUE(db->exec(direction, {point, 2147483647, "Y", 9}));

    openView();
    clickNode(key('I', yard));
    EXPECT_EQ(view->tree().children(key('I', yard)), keysOf('M', {two, nine, ten}));
    clickNode(key('M', two));
    EXPECT_EQ(view->tree().children(key('S', point)), (QStringList{"D2147483647", "D40000"}));
    EXPECT_EQ(view->tree().children(key('S', point1A)), QStringList())
        << "another machine's points are not loaded";

    dragToList(QStringLiteral("D2147483647"));
    doubleClickNode(QStringLiteral("D40000"));
    clickShow();
    EXPECT_EQ(trendDirections(), (QList<int>{2147483647, 40000}));
}

TEST_F(SelectionViewTest, TheDragLabelFollowsThePointerOverTheWindowOnly)
{
    openView();
    openMachine(mill, fan1);
    const QString h = key('D', directionH);
    startDrag(h, view->List2->viewport());
    EXPECT_TRUE(view->Picture1->isVisible());
    EXPECT_EQ(view->Label6->text(), "H");
    EXPECT_TRUE(view->Label6->isEnabled()) << "the list takes the node";
    EXPECT_EQ(treeView()->viewport()->cursor().shape(), Qt::DragCopyCursor);
    // Centred across the pointer and just above it.
    const QPoint pointer = view->mapFromGlobal(view->List2->viewport()->mapToGlobal(
        view->List2->viewport()->rect().center()));
    const QRect label = view->Picture1->geometry();
    EXPECT_NEAR(label.center().x(), pointer.x(), 2);
    EXPECT_LT(label.bottom(), pointer.y());

    moveTo(view->Command1);
    EXPECT_TRUE(view->Picture1->isVisible());
    EXPECT_FALSE(view->Label6->isEnabled());
    EXPECT_EQ(treeView()->viewport()->cursor().shape(), Qt::ForbiddenCursor);

    // Where a pointer coordinate in the part is 0 the label stays where it was.
    const QRect before = view->Picture1->geometry();
    moveTo(view->Command2, QPoint(0, 10));
    EXPECT_EQ(view->Picture1->geometry(), before);
    EXPECT_TRUE(view->Picture1->isVisible());

    // Outside the window the label is hidden; released there, nothing is added.
    const QPoint outside = moveTo(view, QPoint(view->width() + 40, 10));
    EXPECT_FALSE(view->Picture1->isVisible());
    release(outside);
    EXPECT_FALSE(view->Picture1->isVisible());
    EXPECT_EQ(list().rowCount(), 0);
    EXPECT_FALSE(view->IsTreeDrag());

    // A machine dragged while the tree's dragging is still on shows its label over the window,
    // but not over the list or the tree, which take directions and points only.
    clickNode(h);
    startDrag(key('M', fan1), view->Command1);
    EXPECT_TRUE(view->Picture1->isVisible());
    EXPECT_EQ(view->Label6->text(), "Fan 1");
    const QPoint overList = moveTo(view->List2->viewport());
    EXPECT_FALSE(view->Picture1->isVisible());
    release(overList);
    EXPECT_EQ(list().rowCount(), 0);
}

TEST_F(SelectionViewTest, TheTreeFollowsTheActiveFilter)
{
    const int filter = insert("INSERT INTO Route (RRName, RRDir) VALUES ('Fans', 0)", {});
    const int plantEntry =
        insert("INSERT INTO RPlant (RRID, PlantID) VALUES (?, ?)", {filter, mill});
    const int machineEntry =
        insert("INSERT INTO RMachine (RFID, MachineID) VALUES (?, ?)", {plantEntry, fan2});
    const int pointEntry =
        insert("INSERT INTO RPoint (RMID, PointID) VALUES (?, ?)", {machineEntry, point3A});
    insert("INSERT INTO RDirection (RPID, DirectionID, RDSpBoolean) VALUES (?, ?, 1)",
           {pointEntry, directions[7]});
    globals().ActiveFilterID = filter;
    globals().ActiveFilterName = QStringLiteral("Fans");

    openView();
    EXPECT_EQ(view->tree().node("R").text(), "Demo - Fans");
    EXPECT_EQ(view->tree().children("R"), QStringList{key('I', mill)});
    clickNode(key('I', mill));
    EXPECT_EQ(view->tree().children(key('I', mill)), QStringList{key('M', fan2)});
    clickNode(key('M', fan2));
    EXPECT_EQ(view->tree().children(key('S', point3A)), QStringList{key('D', directions[7])});
    globals().ActiveFilterID = 0;
}

TEST_F(SelectionViewTest, DraggingAnItemWithinTheListEndsTheTreeDrag)
{
    openView();
    openMachine(mill, fan1);
    for (int d : directions.mid(0, 3))
        doubleClickNode(key('D', d));
    clickNode(key('D', directionH));
    EXPECT_TRUE(view->IsTreeDrag()) << "a press on a direction arms the tree drag";

    // The first item dragged onto the third.
    QWidget *viewport = view->List2->viewport();
    const auto centre = [&](int position) {
        return view->List2->visualRect(list().model()->index(position, 0)).center();
    };
    QTest::mousePress(viewport, Qt::LeftButton, {}, centre(0));
    QTest::mouseMove(viewport, centre(1));
    QTest::mouseMove(viewport, centre(2));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(2));
    UserEvents::settle();
    EXPECT_EQ(list().keys(), keysOf('D', {directions[1], directions[2], directions[0]}));
    EXPECT_FALSE(view->IsTreeDrag());
}
