/*
 * Shows a ListItems list as a table and keeps its column widths fitted. Model, column and
 * visibility changes and resizes all lead to fitColumns, which has ColumnFit share the viewport
 * width among the columns' wanted widths and then caps each column at its bound; row inserts and
 * data changes are merged into one deferred fit. The user's clicks and selection changes go out as
 * signals by key.
 */
#include "platform/views/forms/list_items_view.h"

#include "platform/views/column_fit.h"
#include "platform/windows/twips.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QTimer>
#include <limits>

ListItemsView::ListItemsView(QWidget *parent) : ListItemsView(new ListItems, parent)
{
    // The view becomes the parent, so the list it made is deleted with it.
    m_list->setParent(this);
}

ListItemsView::ListItemsView(ListItems *list, QWidget *parent) : QTreeView(parent), m_list(list)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);   // the model keeps the order
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    setModel(m_list->model());
    // setSelectionModel does not delete the model it replaces, so the one setModel made is deleted
    // here.
    QItemSelectionModel *made = selectionModel();
    setSelectionModel(m_list->selectionModel());
    delete made;

    connect(this, &QTreeView::clicked, this,
            [this](const QModelIndex &index) { emit rowClicked(ListItems::keyOf(index)); });
    connect(this, &QTreeView::doubleClicked, this,
            [this](const QModelIndex &index) { emit rowDoubleClicked(ListItems::keyOf(index)); });
    connect(header(), &QHeaderView::sectionClicked, this, &ListItemsView::columnClicked);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Changes the list makes itself, while selecting() is true, are not reported as the
        // user's.
        if (!m_list->selecting())
            emit selectionChangedByUser(m_list->selectedKeys());
    });
    connect(m_list, &ListItems::columnsChanged, this, &ListItemsView::showColumns);
    connect(m_list, &ListItems::visibleChanged, this, &ListItemsView::followVisible);
    connect(m_list, &ListItems::refreshRequested, this, [this] {
        viewport()->update();
        fitColumns();
    });
    // New texts may need wider columns; one fit follows a burst of changes.
    QAbstractItemModel *model = m_list->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &ListItemsView::fitSoon);
    connect(model, &QAbstractItemModel::dataChanged, this, &ListItemsView::fitSoon);
    // New columns need their hidden state set before a fit, so they go through showColumns rather
    // than fitSoon.
    connect(model, &QAbstractItemModel::columnsInserted, this, &ListItemsView::showColumns);
    showColumns();
    followVisible();
}

QString ListItemsView::keyAt(const QPoint &viewportPoint) const
{
    return ListItems::keyOf(indexAt(viewportPoint));
}

void ListItemsView::setCurrentKey(const QString &key)
{
    selectionModel()->setCurrentIndex(m_list->modelIndexOf(key), QItemSelectionModel::NoUpdate);
}

void ListItemsView::showColumns()
{
    const QList<ListColumn> &columns = m_list->columns();
    for (int c = 0; c < m_list->model()->columnCount(); ++c)
        setColumnHidden(c, c >= columns.size() || columns[c].width <= 0);
    fitColumns();
}

void ListItemsView::followVisible()
{
    // A view on its own is a window of its own, which the model's flag should not pop up.
    if (!isWindow())
        setVisible(m_list->visible());
    if (m_list->visible())
        fitColumns();
}

void ListItemsView::fitSoon()
{
    // A hidden list is being filled: it is fitted once, when it shows again.
    if (m_fitPending || !m_list->visible())
        return;
    // The flag merges every change until the zero-delay timer fires, after the current event, into
    // one fit.
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        fitColumns();
    });
}

void ListItemsView::fitColumns()
{
    // A fit asked for while one runs, such as from a signal the section resizing brings about,
    // returns at once.
    if (m_fitting)
        return;
    QScopedValueRollback guard(m_fitting, true);
    // ColumnFit only widens: with a viewport of 600 and wanted {200, 100}, the spare 300 gives
    // {400, 200}; each shown column is then cut to its bound.
    const QList<int> widths = ColumnFit::widths(wantedColumnWidths(), viewport()->width());
    for (int c = 0; c < widths.size(); ++c)
        if (!isColumnHidden(c))
            header()->resizeSection(c, std::min(widths[c], boundOf(c)));
}

int ListItemsView::boundOf(int column) const
{
    const QList<ListColumn> &columns = m_list->columns();
    // No positive maximum means no bound; otherwise the bound is the larger of the maximum and
    // declared widths, so maxWidth 1000 with width 1500 bounds at 1500 twips.
    if (column >= columns.size() || columns[column].maxWidth <= 0)
        return std::numeric_limits<int>::max();
    return Twips::pixelsX(std::max(columns[column].maxWidth, columns[column].width));
}

bool ListItemsView::viewportEvent(QEvent *event)
{
    // A text cut short by its column shows whole in the tooltip, unless the row has its own.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.data(Qt::DisplayRole).toString();
        // Only a valid cell with no tooltip of its own and text wider than its room gets the full
        // text, placed over the cell's rectangle.
        if (index.isValid() && index.data(Qt::ToolTipRole).toString().isEmpty()
            && textElided(index)) {
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
            return true;
        }
    }
    return QTreeView::viewportEvent(event);
}

bool ListItemsView::textElided(const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    // The room a cell leaves its text: its width less the item view's margins on both sides.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    int room = columnWidth(index.column()) - 2 * margin;
    // A cell with a picture also loses the icon width and a margin.
    if (!index.data(Qt::DecorationRole).isNull())
        room -= iconSize().isValid() ? iconSize().width() + margin
                                     : style()->pixelMetric(QStyle::PM_SmallIconSize) + margin;
    return fontMetrics().horizontalAdvance(text) > room;
}

QList<int> ListItemsView::wantedColumnWidths() const
{
    const QList<ListColumn> &columns = m_list->columns();
    QList<int> wanted;
    for (int c = 0; c < m_list->model()->columnCount(); ++c) {
        if (isColumnHidden(c)) {
            wanted << 0;
            continue;
        }
        const int declared = Twips::pixelsX(columns[c].width);
        // The texts' width is the larger of the header's and the rows' size hints, held to the
        // bound; the declared width, converted from twips, wins when it is larger.
        const int texts = std::min(std::max(header()->sectionSizeHint(c), sizeHintForColumn(c)),
                                   boundOf(c));
        wanted << std::max(declared, texts);
    }
    return wanted;
}

int ListItemsView::wantedWidth() const
{
    // The scroll bar's width is counted even when none shows.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int wanted : wantedColumnWidths())
        width += wanted;
    return width;
}

void ListItemsView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    fitColumns();
}
