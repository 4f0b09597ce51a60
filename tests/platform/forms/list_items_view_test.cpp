// The list control's widget: it shows the list's own model and selection, hides hidden
// columns, makes the columns as wide as their texts and lets them grow with the window, and
// hands the user's selection back to the model.
#include "platform/views/column_fit.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/windows/twips.h"
#include "support/qstring_printer.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so the model exists before the view is constructed on
// it, and the window owns the view as its parent.
class ListItemsViewTest : public testing::Test {
protected:
    QWidget window;
    ListItems model;
    ListItemsView *view = new ListItemsView(&model, &window);

    // Builds a list of two rows and three columns while it is hidden, then shows it, so the view
    // takes everything over at once.
    void fill()
    {
        model.setImageList("ImageListTree");
        model.setVisible(false);
        model.addColumn("Date", 1800);
        model.addColumn("Value", 660, ListAlignment::Right);
        // A column of width 0 is the one the tests expect the view to hide.
        model.addColumn("Sort", 0);
        model.add("SP1", "old");
        model.setSubItem("SP1", 1, "1.00");
        model.setSubItem("SP1", 2, "1");
        // The third argument is an image number; only SP2 gets one, so only its first cell has a
        // decoration.
        model.add("SP2", "new", 20);
        model.setSubItem("SP2", 1, "2.00");
        model.setSubItem("SP2", 2, "2");
        model.setToolTip("SP2", "Spectrum BaseLine");
        // Descending on the Sort column puts SP2 ("2") before SP1 ("1"), so SP2 is row 0 in the
        // view.
        model.setSort(2, Qt::DescendingOrder);
        // The selection is set before the list is shown, and the view must still show it.
        model.select("SP2");
        model.setVisible(true);
    }
};

} // namespace

TEST_F(ListItemsViewTest, TheViewFollowsTheListsVisibility)
{
    window.show();
    model.setVisible(false);
    // A row added while the list is hidden still reaches the view's model.
    model.add("A", "row");
    EXPECT_FALSE(view->isVisible());
    model.setVisible(true);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->model()->rowCount(), 1);
}

TEST_F(ListItemsViewTest, ShowsTheListsRowsColumnsAndSelectionWithoutCopies)
{
    fill();
    // Identical pointers prove the view uses the list's own model and selection model, not copies.
    EXPECT_EQ(view->model(), model.model());
    EXPECT_EQ(view->selectionModel(), model.selectionModel());
    EXPECT_TRUE(view->isColumnHidden(2));
    EXPECT_FALSE(view->isColumnHidden(0));
    EXPECT_FALSE(view->isColumnHidden(1));

    const QModelIndex first = view->model()->index(0, 0);
    EXPECT_EQ(ListItems::keyOf(first), QStringLiteral("SP2"));
    EXPECT_FALSE(first.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(view->model()->index(1, 0).data(Qt::DecorationRole).isValid())
        << "a row without a picture";
    EXPECT_TRUE(view->selectionModel()->isSelected(first));
    EXPECT_FALSE(view->selectionModel()->isSelected(view->model()->index(1, 0)));
}

TEST_F(ListItemsViewTest, TheUsersSelectionGoesBackToTheModel)
{
    fill();
    QList<QStringList> selections;
    QObject::connect(view, &ListItemsView::selectionChangedByUser,
                     [&selections](const QStringList &keys) { selections << keys; });
    // Clearing and then selecting through the view's selection model is how the test plays a
    // user's selection.
    view->clearSelection();
    view->selectionModel()->select(model.modelIndexOf("SP1"),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(model.selectedKeys(), QStringList{"SP1"});
    ASSERT_FALSE(selections.isEmpty());
    EXPECT_EQ(selections.last(), QStringList{"SP1"});

    // A selection made in code must not raise selectionChangedByUser, so the count must stay the
    // same.
    const int before = int(selections.size());
    model.select("SP2");
    EXPECT_EQ(selections.size(), before) << "the program's selection is not the user's";
}

TEST_F(ListItemsViewTest, ColumnsTakeTheWidthOfTheirTextsAndGrowWithTheWindow)
{
    window.resize(200, 150);
    view->setGeometry(0, 0, 200, 150);
    window.show();
    fill();
    const QString longText = QStringLiteral("A value text far wider than the column's own width");
    model.setSubItem("SP1", 1, longText);
    // Lets the pending layout and resize events run, which is when the view fits its columns.
    QApplication::processEvents();
    const int textWidth = view->fontMetrics().horizontalAdvance(longText);
    EXPECT_GE(view->columnWidth(1), textWidth) << "the column is as wide as its text";
    // The Date column was added as 1800 twips; Twips::pixelsX turns that into pixels, and the
    // fitted column is at least that wide.
    EXPECT_GE(view->columnWidth(0), Twips::pixelsX(1800));

    // A window twice as wide as the two shown columns, plus 100 pixels, leaves room over that the
    // columns must share.
    window.resize(2 * (view->columnWidth(0) + view->columnWidth(1)) + 100, 150);
    view->setGeometry(0, 0, window.width(), 150);
    QApplication::processEvents();
    const int shown = view->columnWidth(0) + view->columnWidth(1);
    // Column 2 is hidden with width 0, so columns 0 and 1 alone must fill the viewport.
    EXPECT_EQ(shown, view->viewport()->width()) << "the columns fill a wider window";
}

// In the first case the wanted widths add up to 150; 300 available is twice that, so 100 and 50
// become 200 and 100. With 151, the exact shares are 100.67 and 50.33; the columns get 100 and 50,
// and the 1 pixel left goes to the last column, giving 51. With 120, which is less than 150, each
// column keeps its wanted width. Columns that want nothing get nothing.
TEST(ColumnFit, SharesTheRoomLeftInProportionAndKeepsWhatTheColumnsNeed)
{
    struct Case {
        QList<int> wanted;
        int available;
        QList<int> expected;
    };
    const Case cases[] = {
        {{100, 50, 0}, 300, {200, 100, 0}},   // the room shared 2:1, the hidden column kept 0
        {{100, 50, 0}, 120, {100, 50, 0}},    // too narrow: the columns keep their widths
        {{100, 50}, 151, {100, 51}},          // the rounding rest goes to the last column
        {{0, 0}, 100, {0, 0}},
        {{}, 100, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColumnFit::widths(c.wanted, c.available), c.expected) << c.available;
}

TEST_F(ListItemsViewTest, ABoundedColumnElidesALongTextAndShowsItWholeInItsTooltip)
{
    window.resize(600, 300);
    view->setGeometry(0, 0, 600, 300);
    model.addColumn(ListColumn{"Date", 1200});
    // The test expects this column's width to stay at most Twips::pixelsX(1800), the fifth
    // argument, however long its text.
    model.addColumn(ListColumn{"Value", 660, ListAlignment::Right, ListSort::Number, 1800});
    model.addColumn(ListColumn{"Unit", 900});
    const QString huge = QStringLiteral("300000000000000000000000000000000000000.00");
    model.add("A", "15/12/2026-10:00");
    model.setSubItem("A", 1, huge);
    model.setSubItem("A", 2, "mm/s RMS");
    model.add("B", "16/12/2026-10:00");
    model.setSubItem("B", 1, "2.50");
    model.setSubItem("B", 2, "mm/s RMS");
    window.show();
    // Fits the columns directly instead of waiting for the event loop.
    view->fitColumns();

    EXPECT_LE(view->columnWidth(1), Twips::pixelsX(1800));
    EXPECT_GT(view->fontMetrics().horizontalAdvance(huge), view->columnWidth(1)) << "cut";
    // The right edge of the last column must lie inside the viewport, so capping column 1 keeps
    // the Unit column visible.
    EXPECT_LE(view->header()->sectionViewportPosition(2) + view->columnWidth(2),
              view->viewport()->width())
        << "the other columns stay in view";
    EXPECT_EQ(view->textElideMode(), Qt::ElideRight);

    const QModelIndex longCell = model.model()->index(model.indexOf("A"), 1);
    const QModelIndex shortCell = model.model()->index(model.indexOf("B"), 1);
    EXPECT_TRUE(view->textElided(longCell));
    EXPECT_FALSE(view->textElided(shortCell));
    const QPoint at = view->visualRect(longCell).center();
    // A tooltip help event at the cell's centre, in viewport coordinates with the matching global
    // point, is the same event a hover raises.
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), huge);
    // Hides the tooltip so it does not stay on screen after the test.
    QToolTip::hideText();
}
