// The list control's widget: it mirrors the model once the model shows, hides hidden columns,
// draws the pictures it is given and hands the user's selection back to the model.
#include "platform/forms/list_items_view.h"
#include "support/qstring_printer.h"

#include <QHeaderView>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class ListItemsViewTest : public testing::Test {
protected:
    QWidget window;
    ListItems model;
    // The view is parented to window, which deletes it.
    ListItemsView *view = new ListItemsView(&model, &window);

    void fill()
    {
        // fill works on a hidden model, so the view catches up in one go when setVisible(true)
        // ends it.
        model.setVisible(false);
        model.addColumn("Date", 1800);
        model.addColumn("Value", 660, ListAlignment::Right);
        // A width of 0 makes the view hide this column.
        model.addColumn("Sort", 0);
        model.add("SP1", "old");
        model.setSubItem("SP1", 1, "1.00");
        model.setSubItem("SP1", 2, "1");
        model.add("SP2", "new", 20);
        model.setSubItem("SP2", 1, "2.00");
        model.setSubItem("SP2", 2, "2");
        model.setToolTip("SP2", "Spectrum BaseLine");
        // A descending sort on the hidden column puts SP2 ("2") first.
        model.setSort(2, Qt::DescendingOrder);
        model.select("SP2");
        model.setVisible(true);
    }
};

} // namespace

TEST_F(ListItemsViewTest, AHiddenModelIsShownOnceItIsVisibleAgain)
{
    window.show();
    model.setVisible(false);
    model.add("A", "row");
    EXPECT_FALSE(view->isVisible());
    // While hidden, the view does not follow the model row by row; it rebuilds once the model is
    // visible again.
    EXPECT_EQ(view->topLevelItemCount(), 0) << "a hidden list is not followed row by row";
    model.setVisible(true);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->topLevelItemCount(), 1);
}

TEST_F(ListItemsViewTest, RowsColumnsTipsAndSelectionAreMirrored)
{
    int lookups = 0;
    // The lookup returns a green square and counts its calls; only SP2 has a picture (20), so it
    // is called once.
    view->setIconLookup([&lookups](const QString &, int) {
        ++lookups;
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::green);
        return QIcon(pixmap);
    });
    fill();
    ASSERT_EQ(view->topLevelItemCount(), 2);
    EXPECT_EQ(view->columnCount(), 3);
    EXPECT_EQ(view->headerItem()->text(1), QStringLiteral("Value"));
    EXPECT_TRUE(view->isColumnHidden(2));
    EXPECT_FALSE(view->isColumnHidden(0));

    QTreeWidgetItem *first = view->topLevelItem(0);
    EXPECT_EQ(view->keyOf(first), QStringLiteral("SP2"));
    EXPECT_EQ(first->text(1), QStringLiteral("2.00"));
    EXPECT_EQ(first->toolTip(0), QStringLiteral("Spectrum BaseLine"));
    EXPECT_TRUE(first->textAlignment(1) & Qt::AlignRight);
    EXPECT_FALSE(first->icon(0).isNull());
    EXPECT_TRUE(view->topLevelItem(1)->icon(0).isNull()) << "a row without a picture";
    EXPECT_EQ(lookups, 1);
    // The model's selection of SP2 is copied to its item.
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(view->topLevelItem(1)->isSelected());
}

TEST_F(ListItemsViewTest, TheUsersSelectionGoesBackToTheModel)
{
    fill();
    QList<QStringList> selections;
    QObject::connect(view, &ListItemsView::selectionChangedByUser,
                     [&selections](const QStringList &keys) { selections << keys; });
    // clearSelection and setSelected act as the user would. The model follows, and
    // selectionChangedByUser reports SP1 last.
    view->clearSelection();
    view->itemOf("SP1")->setSelected(true);
    EXPECT_EQ(model.selectedKeys(), QStringList{"SP1"});
    ASSERT_FALSE(selections.isEmpty());
    EXPECT_EQ(selections.last(), QStringList{"SP1"});
}
