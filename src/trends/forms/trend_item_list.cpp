#include "trends/forms/trend_item_list.h"

#include "platform/views/forms/list_items_view.h"
#include "platform/views/list_items.h"
#include "trends/forms/frmTrend.h"
#include "trends/forms/trend_window_life.h"

#include <QApplication>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace Trends {

namespace {

// Draws the list's rows as usual and the drop highlight of a drag over them.
class DropHighlightDelegate : public QStyledItemDelegate {
public:
    DropHighlightDelegate(const TrendItemList &items, QObject *parent)
        : QStyledItemDelegate(parent), m_items(items)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shown(option);
        if (!m_items.dropHighlightKey().isEmpty() && ListItems::keyOf(index) == m_items.dropHighlightKey())
            shown.state |= QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, shown, index);
    }

private:
    const TrendItemList &m_items;
};

} // namespace

ListItemsView &TrendItemList::view() const { return *m_view; }

TrendItemList::TrendItemList(ListItemsView *view) : QObject(view), m_view(view)
{
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setItemDelegate(new DropHighlightDelegate(*this, m_view));
    QWidget *viewport = m_view->viewport();
    m_viewport = viewport;
    viewport->installEventFilter(this);
    QAbstractItemModel *model = list().model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &TrendItemList::reportCount);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TrendItemList::reportCount);
    connect(model, &QAbstractItemModel::modelReset, this, &TrendItemList::reportCount);
    m_lastCount = count();
}

ListItems &TrendItemList::list() const { return m_view->list(); }

int TrendItemList::count() const { return list().rowCount(); }

QStringList TrendItemList::keys() const { return list().keys(); }

bool TrendItemList::add(const TrendItem &item)
{
    if (!list().add(item.key, item.text, item.smallImage))
        return false;
    m_largeImages.insert(item.key, item.largeImage);
    for (int column = 0; column < item.subItems.size(); ++column)
        list().setSubItem(item.key, column + 1, item.subItems[column]);
    return true;
}

void TrendItemList::clear()
{
    list().clear();
    m_largeImages.clear();
}

bool TrendItemList::remove(const QString &key)
{
    m_largeImages.remove(key);
    return list().remove(key);
}

TrendItem TrendItemList::itemAt(int position) const
{
    const ListRow row = list().rowAt(position - 1);
    if (!row)
        return {};
    TrendItem item{row.key(), row.text(), m_largeImages.value(row.key()), row.smallIcon(), {}};
    for (int column = 1; column < list().model()->columnCount(); ++column)
        item.subItems << row.columnText(column);
    return item;
}

void TrendItemList::reportCount()
{
    // A move empties and fills the list again: the owner hears of the count once, after it.
    if (m_rebuilding || count() == m_lastCount)
        return;
    m_lastCount = count();
    emit countChanged(m_lastCount);
}

bool TrendItemList::moveItem(int from, int to)
{
    const int n = count();
    if (from == to || from < 1 || to < 1 || from > n || to > n)
        return false;
    QList<TrendItem> old;
    old.reserve(n);
    for (int position = 1; position <= n; ++position)
        old << itemAt(position);

    // The order of the items after the move, as old positions: the dragged item takes the
    // target's place and the items between close up towards the place it left.
    QList<int> order;
    order.reserve(n);
    for (int p = 1; p <= n; ++p) {
        if (from < to)
            order << (p < from || p > to ? p : p == to ? from : p + 1);
        else
            order << (p < to || p > from ? p : p == to ? from : p - 1);
    }

    {
        QScopedValueRollback guard(m_rebuilding, true);
        // A moved item keeps the place it was given, also in a list that was kept sorted.
        if (list().sorted())
            list().setSort(list().sortKey(), list().sortOrder(), false);
        clear();
        for (const int p : order)
            add(old[p - 1]);
    }
    reportCount();
    const QString moved = old[from - 1].key;
    list().select(moved);
    QCoreApplication::processEvents();
    if (m_view)
        m_view->scrollTo(list().modelIndexOf(moved));
    return true;
}

void TrendItemList::removeSelected()
{
    const QStringList selected = list().selectedKeys();
    if (!selected.isEmpty())
        remove(selected.first());
}

void TrendItemList::setHighlight(const QString &key)
{
    if (m_highlight == key)
        return;
    m_highlight = key;
    m_view->viewport()->update();
}

void TrendItemList::startDrag()
{
    const QStringList selected = list().selectedKeys();
    if (selected.isEmpty())
        return;
    m_dragIndex = static_cast<std::int16_t>(list().indexOf(selected.first()) + 1);
    m_listDrag = true;
}

void TrendItemList::dragOver(const QPoint &viewportPoint)
{
    const QString key = m_view->keyAt(viewportPoint);
    setHighlight(key);
    if (!key.isEmpty())
        m_view->scrollTo(list().modelIndexOf(key));
}

void TrendItemList::dropAt(const QPoint &viewportPoint)
{
    const QString key = m_view->keyAt(viewportPoint);
    const int from = m_dragIndex;
    endDrag();
    if (!key.isEmpty())
        moveItem(from, list().indexOf(key) + 1);
}

void TrendItemList::endDrag()
{
    m_listDrag = false;
    m_pressedOnItem = false;
    setHighlight(QString());
}

bool TrendItemList::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport also sends events while its view is being taken down, when the view (even
    // the guard that points at it) may no longer be touched: only the pointer's and the drops'
    // events, which come while it lives, go on to the view.
    if (watched != m_viewport)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        break;
    default:
        return false;
    }
    if (!m_view)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressPoint = mouse->position().toPoint();
            m_pressedOnItem = !m_view->keyAt(m_pressPoint).isEmpty();
        }
        return false;   // the view selects the item pressed on
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressedOnItem || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPoint at = mouse->position().toPoint();
        if (!m_listDrag && (at - m_pressPoint).manhattanLength() >= QApplication::startDragDistance())
            startDrag();
        if (m_listDrag)
            dragOver(at);
        // While the button is down on an item the pointer drags it; it does not select others.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (m_listDrag) {
            dropAt(mouse->position().toPoint());
            return true;
        }
        m_pressedOnItem = false;
        return false;
    }
    case QEvent::MouseButtonDblClick:
        // Removes the item selected, wherever the double-click lands; nothing when none is.
        removeSelected();
        m_pressedOnItem = false;
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Items move within the list by the pointer alone; whatever is dragged in from
        // elsewhere is refused and changes nothing.
        static_cast<QDropEvent *>(event)->ignore();
        return true;
    default:
        return false;
    }
}

QWidget *OpenTrendItem(MainWindowServices *mainWindow, const QString &key, const PrepareTrendWindow &prepare,
                       const OpenPointTrend &openPointTrend)
{
    if (key.isEmpty())
        return nullptr;
    bool isNumber = false;
    const std::int32_t id = key.mid(1).toInt(&isNumber);
    if (!isNumber)
        return nullptr;
    const QChar letter = key.at(0);
    if (letter == QLatin1Char('D')) {
        return TrendWindowLife::Open(mainWindow, new frmTrend(mainWindow), [&](frmTrend &trend) {
            if (prepare)
                prepare(&trend);
            trend.DirectionID = id;
            trend.RefreshTREND();
        });
    }
    if (letter == QLatin1Char('H') || letter == QLatin1Char('T') || letter == QLatin1Char('Z'))
        return openPointTrend ? openPointTrend(mainWindow, id, prepare) : nullptr;
    return nullptr;
}

} // namespace Trends
