#include "platform/views/list_items.h"

#include <QLocale>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <algorithm>
#include <numeric>
#include <optional>

namespace {

Qt::Alignment alignmentOf(ListAlignment alignment)
{
    switch (alignment) {
    case ListAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ListAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case ListAlignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

ListRow::ListRow(const QModelIndex &index, const QItemSelectionModel *selection)
    : m_index(index.siblingAtColumn(0)), m_selection(selection)
{
}

QString ListRow::key() const { return m_index.data(KeyedRole::Key).toString(); }
QString ListRow::text() const { return m_index.data(Qt::DisplayRole).toString(); }
int ListRow::smallIcon() const { return m_index.data(KeyedRole::Image).toInt(); }
QString ListRow::toolTip() const { return m_index.data(Qt::ToolTipRole).toString(); }

QString ListRow::columnText(int column) const
{
    if (column <= 0)
        return text();
    return m_index.sibling(m_index.row(), column).data(Qt::DisplayRole).toString();
}

bool ListRow::selected() const
{
    // The first cell speaks for the row, whatever columns were added after it was selected.
    return isValid() && m_selection && m_selection->isSelected(m_index);
}

ListItems::ListItems(QObject *parent)
    : QObject(parent), m_model(new KeyedItemModel(this)),
      m_selection(new QItemSelectionModel(m_model, this))
{
    m_model->setSortRole(KeyedRole::Rank);
}

QString ListItems::keyOf(const QModelIndex &index)
{
    return index.siblingAtColumn(0).data(KeyedRole::Key).toString();
}

QModelIndex ListItems::modelIndexOf(const QString &key) const
{
    const QStandardItem *item = itemOf(key);
    return item ? item->index() : QModelIndex();
}

void ListItems::setImageList(const QString &name)
{
    m_model->setImageList(name);
}

void ListItems::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit visibleChanged(visible);
}

void ListItems::clearColumns()
{
    m_columns.clear();
    // Rows keep their sub-items; only an empty list drops its model columns.
    if (m_model->rowCount() == 0)
        m_model->setColumnCount(0);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        m_model->setHeaderData(c, Qt::Horizontal, QVariant(), Qt::DisplayRole);
        m_model->setHeaderData(c, Qt::Horizontal, QVariant(), Qt::TextAlignmentRole);
    }
    emit columnsChanged();
}

void ListItems::addColumn(const QString &header, double widthTwips, ListAlignment alignment)
{
    addColumn(ListColumn{header, widthTwips, alignment});
}

void ListItems::addColumn(const ListColumn &added)
{
    const QString &header = added.header;
    const ListAlignment alignment = added.alignment;
    m_columns << added;
    const int column = int(m_columns.size()) - 1;
    if (m_model->columnCount() <= column)
        m_model->setColumnCount(column + 1);
    m_model->setHeaderData(column, Qt::Horizontal, header, Qt::DisplayRole);
    m_model->setHeaderData(column, Qt::Horizontal, int(alignmentOf(alignment)),
                           Qt::TextAlignmentRole);
    emit columnsChanged();
}

QStringList ListItems::keys() const
{
    QStringList keys;
    keys.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        keys << m_model->item(row)->data(KeyedRole::Key).toString();
    return keys;
}

int ListItems::indexOf(const QString &key) const
{
    const QStandardItem *item = itemOf(key);
    return item ? item->row() : -1;
}

ListRow ListItems::row(const QString &key) const
{
    return ListRow(modelIndexOf(key), m_selection);
}

ListRow ListItems::rowAt(int index) const
{
    return ListRow(m_model->index(index, 0), m_selection);
}

void ListItems::clear()
{
    QScopedValueRollback guard(m_selecting, true);
    m_selection->clear();
    m_items.clear();
    m_model->removeRows(0, m_model->rowCount());
}

QString ListItems::sortText(int row) const
{
    const QStandardItem *item = m_model->item(row, m_sortKey);
    return item ? item->text() : QString();
}

namespace listSorting {

// Texts of a column that sorts by number: by the number in the user's locale (or in the C
// locale), texts that are no number first, among themselves by text.
int compareAsNumbers(const QString &a, const QString &b)
{
    const auto number = [](const QString &text) -> std::optional<double> {
        bool ok = false;
        double value = QLocale().toDouble(text.trimmed(), &ok);
        if (!ok)
            value = QLocale::c().toDouble(text.trimmed(), &ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    };
    const std::optional<double> x = number(a), y = number(b);
    if (x && y)
        return *x < *y ? -1 : (*y < *x ? 1 : 0);
    if (x || y)
        return x ? 1 : -1;
    return QString::compare(a, b, Qt::CaseInsensitive);
}

} // namespace listSorting

bool ListItems::lessInSortOrder(const QString &a, const QString &b) const
{
    const bool byNumber = m_sortKey >= 0 && m_sortKey < m_columns.size()
                          && m_columns[m_sortKey].sort == ListSort::Number;
    const int order = byNumber ? listSorting::compareAsNumbers(a, b)
                               : QString::compare(a, b, Qt::CaseInsensitive);
    return m_sortOrder == Qt::AscendingOrder ? order < 0 : order > 0;
}

void ListItems::reorder(const QList<int> &order)
{
    bool moved = false;
    for (int place = 0; place < order.size() && !moved; ++place)
        moved = order[place] != place;
    if (!moved)
        return;
    {
        // The ranks are bookkeeping for the sort below; the views need not hear of them.
        const QSignalBlocker quiet(m_model);
        for (int place = 0; place < order.size(); ++place)
            m_model->item(order[place])->setData(place, KeyedRole::Rank);
    }
    // The model moves the rows by rank and carries every handle and the selection along.
    m_model->sort(0, Qt::AscendingOrder);
}

void ListItems::sortRows()
{
    if (!m_sorted)
        return;
    QStringList texts;
    for (int row = 0; row < rowCount(); ++row)
        texts << sortText(row);
    QList<int> order(rowCount());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return lessInSortOrder(texts[a], texts[b]); });
    reorder(order);
}

void ListItems::placeAgain(int row)
{
    if (!m_sorted || row < 0)
        return;
    const QString text = sortText(row);
    QList<int> order;
    order.reserve(rowCount());
    for (int other = 0; other < rowCount(); ++other)
        if (other != row)
            order << other;
    // After every row that it does not precede, so that it goes behind the rows equal to it.
    const auto place = std::upper_bound(order.begin(), order.end(), row, [&](int, int other) {
        return lessInSortOrder(text, sortText(other));
    });
    order.insert(place, row);
    reorder(order);
}

QStandardItem *ListItems::cell(int row, int column)
{
    if (m_model->columnCount() <= column)
        m_model->setColumnCount(column + 1);
    QStandardItem *item = m_model->item(row, column);
    if (!item) {
        item = KeyedItemModel::makeItem(QString());
        m_model->setItem(row, column, item);
    }
    return item;
}

bool ListItems::add(const QString &key, const QString &text, int smallIcon)
{
    if (key.isEmpty() || m_items.contains(key))
        return false;
    QStandardItem *item = KeyedItemModel::makeItem(text);
    item->setData(key, KeyedRole::Key);
    item->setData(smallIcon, KeyedRole::Image);

    // A row goes after every row that it does not precede, so equal rows keep their order.
    int place = rowCount();
    if (m_sorted) {
        const QString rowText = m_sortKey == 0 ? text : QString();
        int low = 0;
        int high = rowCount();
        while (low < high) {
            const int middle = (low + high) / 2;
            if (lessInSortOrder(rowText, sortText(middle)))
                high = middle;
            else
                low = middle + 1;
        }
        place = low;
    }
    m_items.insert(key, item);
    m_model->insertRow(place, item);
    return true;
}

bool ListItems::setSubItem(const QString &key, int column, const QString &text)
{
    const QStandardItem *first = itemOf(key);
    if (column < 1 || !first)
        return false;
    const int row = first->row();
    cell(row, column)->setText(text);
    if (column == m_sortKey)
        placeAgain(row);
    return true;
}

bool ListItems::setSmallIcon(const QString &key, int smallIcon)
{
    QStandardItem *item = itemOf(key);
    if (!item)
        return false;
    item->setData(smallIcon, KeyedRole::Image);
    return true;
}

bool ListItems::setToolTip(const QString &key, const QString &toolTip)
{
    QStandardItem *item = itemOf(key);
    if (!item)
        return false;
    item->setToolTip(toolTip);
    return true;
}

bool ListItems::setText(const QString &key, const QString &text)
{
    QStandardItem *item = itemOf(key);
    if (!item)
        return false;
    item->setText(text);
    if (m_sortKey == 0)
        placeAgain(item->row());
    return true;
}

bool ListItems::remove(const QString &key)
{
    QStandardItem *item = m_items.take(key);
    if (!item)
        return false;
    QScopedValueRollback guard(m_selecting, true);
    m_model->removeRow(item->row());
    return true;
}

void ListItems::setSort(int column, Qt::SortOrder order, bool sorted)
{
    m_sortKey = column;
    m_sortOrder = order;
    m_sorted = sorted;
    sortRows();
}

bool ListItems::select(const QString &key, bool selected)
{
    const QModelIndex index = modelIndexOf(key);
    if (!index.isValid())
        return false;
    QScopedValueRollback guard(m_selecting, true);
    m_selection->select(index, (selected ? QItemSelectionModel::Select
                                         : QItemSelectionModel::Deselect)
                                   | QItemSelectionModel::Rows);
    // The keyboard starts from the first row selected when it stands nowhere yet.
    if (selected && !m_selection->currentIndex().isValid())
        m_selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    return true;
}

void ListItems::clearSelection()
{
    QScopedValueRollback guard(m_selecting, true);
    m_selection->clearSelection();
}

QStringList ListItems::selectedKeys() const
{
    QModelIndexList rows;
    for (const QModelIndex &index : m_selection->selectedIndexes())
        if (index.column() == 0)
            rows << index;
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList keys;
    for (const QModelIndex &index : rows)
        keys << keyOf(index);
    return keys;
}

void ListItems::Refresh()
{
    emit refreshRequested();
}
