/*
 * Keeps the rows in one list in display order and finds them by a linear search on the key. While
 * sorted, add and the text setters put a row in its place with a binary search, which holds
 * because setSort sorts the whole list when sorting is switched on. Every change emits changed,
 * even when a value stays the same.
 */
#include "platform/list_items.h"

#include <algorithm>

QString ListRow::columnText(int column) const
{
    // Any column below 1 reads the row's text; value gives an empty text for a sub-item beyond
    // those set.
    if (column <= 0)
        return text;
    return subItems.value(column - 1);
}

ListItems::ListItems(QObject *parent)
    : QObject(parent)
{
}

void ListItems::setImageList(const QString &name)
{
    m_imageList = name;
    emit changed();
}

void ListItems::setVisible(bool visible)
{
    m_visible = visible;
    emit changed();
}

void ListItems::clearColumns()
{
    m_columns.clear();
    emit changed();
}

void ListItems::addColumn(const QString &header, double widthTwips, ListAlignment alignment)
{
    m_columns << ListColumn{header, widthTwips, alignment};
    emit changed();
}

int ListItems::indexOf(const QString &key) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key)
            return i;
    return -1;
}

const ListRow *ListItems::find(const QString &key) const
{
    const int index = indexOf(key);
    return index < 0 ? nullptr : &m_rows[index];
}

ListRow *ListItems::rowOf(const QString &key)
{
    const int index = indexOf(key);
    return index < 0 ? nullptr : &m_rows[index];
}

void ListItems::clear()
{
    m_rows.clear();
    emit changed();
}

bool ListItems::lessInSortOrder(const ListRow &a, const ListRow &b) const
{
    const int order =
        QString::compare(a.columnText(m_sortKey), b.columnText(m_sortKey), Qt::CaseInsensitive);
    // Descending reverses the comparison rather than the list, so equal texts precede neither way
    // and keep their place.
    return m_sortOrder == Qt::AscendingOrder ? order < 0 : order > 0;
}

void ListItems::sortRows()
{
    // stable_sort keeps rows with equal texts in their previous order; while unsorted the rows are
    // not moved.
    if (m_sorted)
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [this](const ListRow &a, const ListRow &b) {
                             return lessInSortOrder(a, b);
                         });
}

bool ListItems::add(const QString &key, const QString &text, int smallIcon)
{
    if (key.isEmpty() || indexOf(key) >= 0)
        return false;
    ListRow row;
    row.key = key;
    row.text = text;
    row.smallIcon = smallIcon;
    insertInPlace(row);
    emit changed();
    return true;
}

void ListItems::insertInPlace(const ListRow &row)
{
    // A row goes after every row that it does not precede, so equal rows keep their order.
    auto place = m_rows.end();
    // upper_bound needs the rows already sorted by the same rule. Example: ascending rows "apple"
    // and "Cherry" take "banana" at index 1, since case is ignored.
    if (m_sorted)
        place = std::upper_bound(m_rows.begin(), m_rows.end(), row,
                                 [this](const ListRow &a, const ListRow &b) {
                                     return lessInSortOrder(a, b);
                                 });
    m_rows.insert(place, row);
}

void ListItems::placeAgain(const QString &key)
{
    const int index = indexOf(key);
    if (!m_sorted || index < 0)
        return;
    // The row is taken out first, so the binary search runs over rows that are still in sorted
    // order.
    insertInPlace(m_rows.takeAt(index));
}

template <typename Change> bool ListItems::changeRow(const QString &key, Change change)
{
    // Used for changes that cannot affect the order, so the row is changed where it stands.
    ListRow *row = rowOf(key);
    if (!row)
        return false;
    change(*row);
    emit changed();
    return true;
}

bool ListItems::setSubItem(const QString &key, int column, const QString &text)
{
    if (column < 1)
        return false;
    ListRow *row = rowOf(key);
    if (!row)
        return false;
    // Pads with empty sub-items up to the column: setting column 3 of a row with one sub-item adds
    // two, and the third gets the text.
    while (row->subItems.size() < column)
        row->subItems << QString();
    row->subItems[column - 1] = text;
    // Only a change in the sort column can move the row.
    if (column == m_sortKey)
        placeAgain(key);
    emit changed();
    return true;
}

bool ListItems::setSmallIcon(const QString &key, int smallIcon)
{
    return changeRow(key, [&](ListRow &row) { row.smallIcon = smallIcon; });
}

bool ListItems::setToolTip(const QString &key, const QString &toolTip)
{
    return changeRow(key, [&](ListRow &row) { row.toolTip = toolTip; });
}

bool ListItems::setText(const QString &key, const QString &text)
{
    ListRow *row = rowOf(key);
    if (!row)
        return false;
    row->text = text;
    // The row's text is column 0, so the row moves only when that is the sort column.
    if (m_sortKey == 0)
        placeAgain(key);
    emit changed();
    return true;
}

bool ListItems::remove(const QString &key)
{
    const int index = indexOf(key);
    if (index < 0)
        return false;
    m_rows.removeAt(index);
    emit changed();
    return true;
}

void ListItems::setSort(int column, Qt::SortOrder order, bool sorted)
{
    m_sortKey = column;
    m_sortOrder = order;
    m_sorted = sorted;
    sortRows();
    emit changed();
}

bool ListItems::select(const QString &key, bool selected)
{
    return changeRow(key, [&](ListRow &row) { row.selected = selected; });
}

void ListItems::clearSelection()
{
    for (ListRow &row : m_rows)
        row.selected = false;
    emit changed();
}

QStringList ListItems::selectedKeys() const
{
    QStringList keys;
    for (const ListRow &row : m_rows)
        if (row.selected)
            keys << row.key;
    return keys;
}

void ListItems::Refresh()
{
    emit changed();
}
