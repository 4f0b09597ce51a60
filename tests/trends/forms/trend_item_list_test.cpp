// The trend item list as the user works it with the mouse: dragging items to other places,
// double-clicking them away, drops from elsewhere; and the rule that opens an item's window.
#include "manualentry/forms/frmMETrend.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/list_items.h"
#include "platform/windows/forms_registry.h"
#include "support/plain_main_window.h"
#include "support/scripted_prompter.h"
#include "support/user_events.h"
#include "trends/forms/frmTrend.h"
#include "trends/forms/trend_item_list.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

using Trends::TrendItem;
using Trends::TrendItemList;

namespace {

// Members are built in declaration order. The view needs the host and the list needs the view, so
// this order must be kept. The host's unique_ptr deletes the view and the list with it.
class TrendItemListTest : public testing::Test {
protected:
    ScopedPrompter prompts;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    ListItemsView *view = new ListItemsView(host.get());
    TrendItemList *items = new TrendItemList(view);

    void SetUp() override
    {
        host->resize(400, 300);
        view->setGeometry(0, 0, 400, 300);
        view->list().setImageList(QStringLiteral("ImageListTree"));
        // Only the first column has a width. The second, Order column is given width 0.
        view->list().addColumn(QStringLiteral("Selected directions"), 3000);
        view->list().addColumn(QStringLiteral("Order"), 0);
    }

    // Items A, B, C, ... with keys D1, D2, ..., each with pictures and a second column of its own.
    void fill(int n)
    {
        // A failed ASSERT inside this void helper returns only from fill, not from the calling
        // test.
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(items->add(itemNamed(i)));
    }
    static TrendItem itemNamed(int i)
    {
        // The first 26 items get the letters A to Z, and later ones get R followed by the index.
        // For example, i = 4 gives key D5, text E, pictures 104 and 26, and sub-item o4.
        const QString name = i < 26 ? QString(QChar('A' + i)) : QStringLiteral("R%1").arg(i);
        return {QStringLiteral("D%1").arg(i + 1), name, 100 + i, 25 + i % 3, {QStringLiteral("o%1").arg(i)}};
    }

    bool show()
    {
        host->show();
        // The exposure result is returned, so each test can ASSERT on it before sending mouse
        // events.
        const bool exposed = QTest::qWaitForWindowExposed(host.get());
        UserEvents::settle();
        return exposed;
    }

    QString texts() const
    {
        QString all;
        // Positions count from 1, so the loop runs up to and including count().
        for (int p = 1; p <= items->count(); ++p)
            all += items->itemAt(p).text;
        return all;
    }

    QPoint centreOf(const QString &key)
    {
        return view->visualRect(view->list().modelIndexOf(key)).center();
    }

    void move(const QPoint &at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // Move events carry no changed button. The held buttons go in buttons, which is what tells
        // the list that a drag is going on.
        QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)),
                          Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }

    // Presses on an item, moves the pointer in steps to `to`, and (unless told not to) releases
    // it there.
    void drag(const QString &key, const QPoint &to, bool release = true)
    {
        const QPoint from = centreOf(key);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        // The pointer moves in four equal steps. For example, from y 10 to y 70 it passes 25, 40,
        // 55 and 70, so the list sees a gradual drag rather than a jump.
        for (int step = 1; step <= 4; ++step)
            move(from + (to - from) * step / 4);
        // Without the release the drag stays in progress, so the test can inspect the highlight
        // and the drag state.
        if (release)
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
        UserEvents::settle();
    }
};

struct MoveCase {
    const char *what;
    int from;   // position of the dragged item, from 1
    int onto;   // position of the item it is dropped on; 0 for below the last item
    const char *after;
};

class TrendItemMoveTest : public TrendItemListTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(TrendItemMoveTest, DraggingAnItemMovesItAndItKeepsItsTextAndPictures)
{
    const MoveCase &c = GetParam();
    fill(5);
    ASSERT_TRUE(show());
    // The spy starts after filling, so it sees only count changes caused by the drag.
    QSignalSpy counts(items, &TrendItemList::countChanged);
    const TrendItem dragged = items->itemAt(c.from);
    // With onto 0, the drop point lies 40 pixels below the fifth item's rectangle, where there is
    // no item.
    const QPoint to = c.onto ? centreOf(items->itemAt(c.onto).key)
                             : QPoint(20, view->visualRect(view->list().modelIndexOf(
                                              items->itemAt(5).key)).bottom() + 40);
    drag(dragged.key, to);

    EXPECT_EQ(texts(), QString::fromLatin1(c.after)) << c.what;
    for (int p = 1; p <= 5; ++p) {
        const TrendItem item = items->itemAt(p);
        // The key's number gives back the original index. For example, D4 gives 3, and
        // itemNamed(3) is the item with text D.
        const int original = item.key.mid(1).toInt() - 1;
        const TrendItem expected = itemNamed(original);
        EXPECT_EQ(item.text, expected.text) << c.what;
        EXPECT_EQ(item.largeImage, expected.largeImage) << c.what;
        EXPECT_EQ(item.smallImage, expected.smallImage) << c.what;
        EXPECT_EQ(item.subItems.value(0), expected.subItems.value(0)) << c.what;
    }
    EXPECT_FALSE(items->isListDrag()) << c.what;
    EXPECT_TRUE(items->dropHighlightKey().isEmpty()) << c.what;
    // A move keeps the count, so countChanged must not be emitted.
    EXPECT_TRUE(counts.isEmpty()) << c.what << ": the owner hears of no count change";
}

// The dragged item takes the place of the item it is dropped on. Moving 2 onto 4 takes B out of
// ABCDE, leaving ACDE, and puts it back at position 4, which gives ACDBE. A drop on itself or
// below the last item leaves the order as it was.
INSTANTIATE_TEST_SUITE_P(
    Moves, TrendItemMoveTest,
    testing::Values(MoveCase{"down over two", 2, 4, "ACDBE"}, MoveCase{"up over two", 4, 2, "ADBCE"},
                    MoveCase{"first to last", 1, 5, "BCDEA"}, MoveCase{"last to first", 5, 1, "EABCD"},
                    MoveCase{"onto its neighbour", 3, 4, "ABDCE"}, MoveCase{"onto itself", 2, 2, "ABCDE"},
                    MoveCase{"below the last item", 2, 0, "ABCDE"}));

TEST_F(TrendItemListTest, TheItemUnderThePointerIsHighlightedWhileTheDragGoesOn)
{
    fill(5);
    ASSERT_TRUE(show());
    drag(QStringLiteral("D2"), centreOf(QStringLiteral("D4")), false);
    EXPECT_TRUE(items->isListDrag());
    // dragIndex counts from 1, so the pressed D2 is at 2.
    EXPECT_EQ(items->dragIndex(), 2);
    EXPECT_EQ(items->dropHighlightKey(), QStringLiteral("D4"));
    EXPECT_EQ(view->list().selectedKeys(), QStringList{QStringLiteral("D2")})
        << "the pointer drags the item; it does not select the items it passes";

    // Five items fill only the top of the 300-pixel view, so this point lies under no item.
    move(QPoint(20, view->viewport()->height() - 2));
    EXPECT_TRUE(items->dropHighlightKey().isEmpty()) << "no item under the pointer";
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(20, view->viewport()->height() - 2));
    EXPECT_FALSE(items->isListDrag());
    EXPECT_EQ(texts(), QStringLiteral("ABCDE"));
}

TEST_F(TrendItemListTest, AMovedItemIsScrolledIntoViewAndSelected)
{
    // Forty items overflow the view, so there is a scroll range to test with.
    fill(40);
    ASSERT_TRUE(show());
    view->scrollToBottom();
    UserEvents::settle();
    ASSERT_GT(view->verticalScrollBar()->value(), 0);

    drag(QStringLiteral("D39"), centreOf(QStringLiteral("D36")));

    // keys() is indexed from 0. D39 was at 38 and now takes D36's index, 35.
    EXPECT_EQ(items->keys().indexOf(QStringLiteral("D39")), 35);
    const QRect moved = view->visualRect(view->list().modelIndexOf(QStringLiteral("D39")));
    EXPECT_TRUE(view->viewport()->rect().contains(moved)) << "the moved item is in sight";
    EXPECT_EQ(view->list().selectedKeys(), QStringList{QStringLiteral("D39")});
}

TEST_F(TrendItemListTest, AMovedItemKeepsItsPlaceInAListKeptSorted)
{
    fill(5);
    view->list().setSort(0, Qt::DescendingOrder);
    ASSERT_EQ(texts(), QStringLiteral("EDCBA"));
    ASSERT_TRUE(show());
    drag(QStringLiteral("D5"), centreOf(QStringLiteral("D3")));
    // In the shown order EDCBA, taking E out leaves DCBA. E then goes in at C's position 3, which
    // gives DCEBA.
    EXPECT_EQ(texts(), QStringLiteral("DCEBA"));
    ASSERT_TRUE(items->add(itemNamed(7)));
    EXPECT_EQ(texts(), QStringLiteral("DCEBAH")) << "later items go to the end";
}

TEST_F(TrendItemListTest, DoubleClickRemovesTheSelectedItemAndTheOwnerHearsTheCount)
{
    fill(2);
    ASSERT_TRUE(show());
    QSignalSpy counts(items, &TrendItemList::countChanged);

    // Nothing selected: a double-click below the items removes nothing.
    view->list().clearSelection();
    // The clear selection and the single click below the items make sure the double-click lands on
    // empty space with nothing selected.
    const QPoint empty(20, view->viewport()->height() - 4);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, empty);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, empty);
    EXPECT_EQ(texts(), QStringLiteral("AB"));
    EXPECT_TRUE(counts.isEmpty());

    ASSERT_TRUE(UserEvents::doubleClick(view, view->list().modelIndexOf(QStringLiteral("D2"))));
    EXPECT_EQ(texts(), QStringLiteral("A"));
    ASSERT_TRUE(UserEvents::doubleClick(view, view->list().modelIndexOf(QStringLiteral("D1"))));
    EXPECT_EQ(texts(), QString());
    // Each removal emits the new count: 1 after the first and 0 after the second.
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(counts[0][0].toInt(), 1);
    EXPECT_EQ(counts[1][0].toInt(), 0) << "the owner disables its Show button";
}

TEST_F(TrendItemListTest, AnItemWhoseKeyIsInTheListAlreadyIsNotAdded)
{
    fill(2);
    TrendItem again = itemNamed(1);
    again.text = QStringLiteral("other");
    EXPECT_FALSE(items->add(again));
    EXPECT_EQ(texts(), QStringLiteral("AB"));
    // Keys are compared whole, so H2 is accepted although D2 has the same number.
    EXPECT_TRUE(items->add({QStringLiteral("H2"), QStringLiteral("P"), 0, 53, {}}))
        << "a point of the same id is another item";
}

// What another program or another control may drag onto the list.
QMimeData *foreignData(int kind, ListItems &elsewhere)
{
    // Kind 0 is plain text naming a key the list lacks, kind 1 is a file URL, and any other kind
    // is rows taken from a separate ListItems.
    switch (kind) {
    case 0: {
        auto *text = new QMimeData;
        text->setText(QStringLiteral("D9"));
        return text;
    }
    case 1: {
        auto *files = new QMimeData;
        files->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.lv3"))});
        return files;
    }
    default:
        // Rows of another list in the form the item model itself would take in.
        return elsewhere.model()->mimeData({elsewhere.modelIndexOf(QStringLiteral("D9"))});
    }
}

TEST_F(TrendItemListTest, WhatIsDroppedFromElsewhereChangesNothing)
{
    fill(3);
    ASSERT_TRUE(show());
    ListItems elsewhere;
    elsewhere.add(QStringLiteral("D9"), QStringLiteral("X"), 25);
    // Each kind gets a fresh QMimeData, freed at the end of its pass. The events are sent at once,
    // in the enter, move, drop order of a real drag.
    for (int kind = 0; kind < 3; ++kind) {
        std::unique_ptr<QMimeData> data(foreignData(kind, elsewhere));
        const QPoint at = centreOf(QStringLiteral("D2"));
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent over(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &over);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &drop);
        UserEvents::settle();
        EXPECT_FALSE(drop.isAccepted()) << "kind " << kind;
        EXPECT_EQ(items->keys(), (QStringList{"D1", "D2", "D3"})) << "kind " << kind;
        EXPECT_FALSE(items->isListDrag()) << "kind " << kind;
    }
}

// The opening rule over a bare main window.
class OpenTrendItemTest : public testing::Test {
protected:
    ScopedPrompter prompts;
    PlainMainWindow main;
    // These record the ids handed to the point opener and the keys the prepare callback saw, so
    // each case can check which path was taken.
    QList<std::int32_t> pointsOpened;
    QStringList prepared;

    void SetUp() override
    {
        main.ownerWindow().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main.ownerWindow()));
    }
    void TearDown() override
    {
        // Closing deletes the windows later. Delivering the deferred deletions here destroys them
        // before the fixture's main window goes away.
        main.childArea().closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget *open(const QString &key)
    {
        // The callback records D or P with the id the window holds at that moment. D0 in the tests
        // shows that prepare runs before the direction is set.
        const Trends::PrepareTrendWindow prepare = [this](QWidget *window) {
            // What the window shows is not set yet when the owner prepares it.
            if (auto *trend = dynamic_cast<frmTrend *>(window))
                prepared << QStringLiteral("D%1").arg(trend->DirectionID);
            else if (auto *me = dynamic_cast<frmMETrend *>(window))
                prepared << QStringLiteral("P%1").arg(me->PointID());
        };
        // Records the point id, then adds a frmMETrend to the child area that deletes itself on
        // close. It calls prep before setting the point, then shows the window.
        const Trends::OpenPointTrend openPoint = [this](MainWindowServices *mainWindow, std::int32_t pointId,
                                                       const Trends::PrepareTrendWindow &prep) -> QWidget * {
            pointsOpened << pointId;
            auto *window = new frmMETrend(mainWindow);
            main.childArea().addSubWindow(window)->setAttribute(Qt::WA_DeleteOnClose);
            prep(window);
            window->setPointID(pointId);
            window->show();
            return window;
        };
        return Trends::OpenTrendItem(&main, key, prepare, openPoint);
    }
};

TEST_F(OpenTrendItemTest, TheLetterChoosesTheWindowAndTheRestIsItsId)
{
    struct Case {
        const char *key;
        int direction;   // the trend window's DirectionID; 0 for none
        int point;       // the point opened; 0 for none
    };
    // D opens a trend window and H, T and Z open a point window, with the rest of the key as the
    // id. An unknown letter, a lower-case d, a missing or non-numeric id, an id above 2147483647,
    // or an empty key opens nothing.
    const Case cases[] = {
        {"D12", 12, 0},          {"D2147483647", 2147483647, 0}, {"H5", 0, 5}, {"T6", 0, 6}, {"Z7", 0, 7},
        {"X5", 0, 0},            {"d5", 0, 0},                   {"D", 0, 0},  {"Dabc", 0, 0},
        {"D2147483648", 0, 0},   {"", 0, 0},
    };
    for (const Case &c : cases) {
        pointsOpened.clear();
        prepared.clear();
        const QString key = QString::fromLatin1(c.key);
        // The QPointer turns null if the window is deleted, so a window that was closed during
        // opening also counts as none.
        QPointer<QWidget> window = open(key);
        auto *trend = dynamic_cast<frmTrend *>(window.data());
        if (c.direction) {
            ASSERT_TRUE(trend) << c.key;
            EXPECT_EQ(trend->DirectionID, c.direction) << c.key;
            EXPECT_TRUE(trend->isVisible()) << c.key;
            EXPECT_EQ(prepared, QStringList{QStringLiteral("D0")}) << c.key;
        } else if (c.point) {
            EXPECT_TRUE(dynamic_cast<frmMETrend *>(window.data())) << c.key;
            EXPECT_EQ(pointsOpened, QList<std::int32_t>{c.point}) << c.key;
        } else {
            EXPECT_FALSE(window) << c.key;
            EXPECT_TRUE(pointsOpened.isEmpty()) << c.key;
            EXPECT_TRUE(prepared.isEmpty()) << c.key;
        }
    }
}

TEST_F(OpenTrendItemTest, EveryOpeningMakesANewWindow)
{
    QWidget *first = open(QStringLiteral("D3"));
    QWidget *second = open(QStringLiteral("D3"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // Two windows with the same name are registered, so opening never reuses a window that is
    // already open.
    EXPECT_EQ(Forms::byName(QStringLiteral("frmTrend")).size(), 2);
}

} // namespace
