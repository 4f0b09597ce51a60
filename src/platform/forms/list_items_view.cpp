/*
 * Keeps a report-style QTreeWidget in step with a ListItems model. Each changed signal makes
 * mirror clear the widget and rebuild its columns and rows in full, with each row's key stored on
 * its item. The user's selection flows back through takeUserSelection into the model. Both
 * directions set m_mirroring, so a change made by one side is not handled again as if it came from
 * the other. An optional icon lookup supplies the row pictures.
 */
#include "platform/forms/list_items_view.h"

#include "platform/twips.h"

#include <QHeaderView>
#include <QScopedValueRollback>

namespace {

// Column 0 of each row stores its key under this role.
constexpr int KeyRole = Qt::UserRole + 1;

// Every alignment is vertically centred; Left and any unlisted value give left alignment.
Qt::Alignment alignmentOf(ListAlignment alignment)
{
    switch (alignment) {
    case ListAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ListAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

ListItemsView::ListItemsView(QWidget *parent) : ListItemsView(new ListItems, parent)
{
    // A list the view creates itself is parented to the view and deleted with it.
    m_list->setParent(this);
}

ListItemsView::ListItemsView(ListItems *list, QWidget *parent) : QTreeWidget(parent), m_list(list)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(false);   // the model keeps the order
    // Headers stay clickable only so columnClicked can be emitted; the view itself never sorts.
    header()->setSectionsClickable(true);

    connect(m_list, &ListItems::changed, this, &ListItemsView::mirror);
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { emit rowClicked(keyOf(item)); });
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { emit rowDoubleClicked(keyOf(item)); });
    connect(header(), &QHeaderView::sectionClicked, this, &ListItemsView::columnClicked);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &ListItemsView::takeUserSelection);
    mirror();
}

// The rows are rebuilt at once, so they gain or lose their pictures without waiting for the next
// model change.
void ListItemsView::setIconLookup(IconLookup lookup)
{
    m_icons = std::move(lookup);
    mirror();
}

// Searches the top-level rows one by one; with duplicate keys the first match is returned.
QTreeWidgetItem *ListItemsView::itemOf(const QString &key) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (keyOf(topLevelItem(i)) == key)
            return topLevelItem(i);
    return nullptr;
}

QString ListItemsView::keyOf(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, KeyRole).toString() : QString();
}

void ListItemsView::mirror()
{
    // takeUserSelection writes into the model while it walks the items, and a changed signal
    // raised then would rebuild and delete those items, so nested calls return here.
    if (m_mirroring)
        return;
    QScopedValueRollback guard(m_mirroring, true);
    // A view on its own is a window of its own, which the model's flag should not pop up.
    if (!isWindow())
        setVisible(m_list->visible());
    // A hidden list is being filled: it is drawn once, when it shows again.
    if (!m_list->visible())
        return;

    // Clearing can emit itemSelectionChanged, which takeUserSelection ignores while the guard is
    // set.
    clear();
    const QList<ListColumn> &columns = m_list->columns();
    setColumnCount(int(columns.size()));
    QStringList headers;
    for (const ListColumn &column : columns)
        headers << column.header;
    setHeaderLabels(headers);
    for (int c = 0; c < columns.size(); ++c) {
        headerItem()->setTextAlignment(c, alignmentOf(columns[c].alignment));
        // A width of zero or less hides the column and leaves its old width; a positive width in
        // twips is converted to pixels.
        setColumnHidden(c, columns[c].width <= 0);
        if (columns[c].width > 0)
            setColumnWidth(c, Twips::pixelsX(columns[c].width));
    }

    QList<QTreeWidgetItem *> items;
    for (const ListRow &row : m_list->rows()) {
        auto *item = new QTreeWidgetItem;
        item->setData(0, KeyRole, row.key);
        for (int c = 0; c < columns.size(); ++c) {
            item->setText(c, row.columnText(c));
            item->setTextAlignment(c, alignmentOf(columns[c].alignment));
            item->setToolTip(c, row.toolTip);
        }
        // A smallIcon of zero or less means no picture, as does a missing lookup.
        if (m_icons && row.smallIcon > 0)
            item->setIcon(0, m_icons(m_list->imageList(), row.smallIcon));
        items << item;
    }
    addTopLevelItems(items);
    // Selection is set only after the items are in the view, indexing rows in the order the items
    // were built from.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setSelected(m_list->rows()[i].selected);
}

// Copies the selection of every row, not only the rows that changed, into the model, then emits
// the selected keys in display order once the guard is released.
void ListItemsView::takeUserSelection()
{
    if (m_mirroring)
        return;
    QStringList keys;
    {
        QScopedValueRollback guard(m_mirroring, true);
        for (int i = 0; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = topLevelItem(i);
            m_list->select(keyOf(item), item->isSelected());
            if (item->isSelected())
                keys << keyOf(item);
        }
    }
    emit selectionChangedByUser(keys);
}
