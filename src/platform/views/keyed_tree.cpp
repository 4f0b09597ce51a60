#include "platform/views/keyed_tree.h"

#include <QScopedValueRollback>
#include <algorithm>

QString KeyedTreeNode::key() const { return m_index.data(KeyedRole::Key).toString(); }
QString KeyedTreeNode::text() const { return m_index.data(Qt::DisplayRole).toString(); }
int KeyedTreeNode::image() const { return m_index.data(KeyedRole::Image).toInt(); }
QVariant KeyedTreeNode::tag() const { return m_index.data(KeyedRole::Tag); }
bool KeyedTreeNode::expanded() const { return m_index.data(KeyedRole::Expanded).toBool(); }

bool KeyedTreeNode::childrenPending() const
{
    return m_index.data(KeyedRole::ChildrenPending).toBool();
}

bool KeyedTreeNode::unread() const { return m_index.data(KeyedRole::Unread).toBool(); }

int KeyedTreeNode::childCount() const
{
    if (!isValid())
        return 0;
    const int rows = m_index.model()->rowCount(m_index);
    const bool remark =
        rows > 0 && m_index.model()->index(rows - 1, 0, m_index).data(KeyedRole::Remark).toBool();
    return remark ? rows - 1 : rows;
}

KeyedTreeNode KeyedTreeNode::parent() const
{
    return KeyedTreeNode(m_index.parent());
}

QString describe(KeyedTreeAdd result)
{
    switch (result) {
    case KeyedTreeAdd::Added:
        return QStringLiteral("added");
    case KeyedTreeAdd::EmptyKey:
        return QStringLiteral("a node needs a key");
    case KeyedTreeAdd::DuplicateKey:
        return QStringLiteral("the key is already taken");
    case KeyedTreeAdd::MissingParent:
        return QStringLiteral("there is no node with the parent key");
    }
    return {};
}

KeyedTree::KeyedTree(QObject *parent)
    : QObject(parent), m_model(new KeyedItemModel(this)),
      m_selection(new QItemSelectionModel(m_model, this))
{
    m_model->setColumnCount(1);
    connect(m_selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { followCurrent(current); });
}

KeyedTree::~KeyedTree()
{
    // The views go with their own owners; nothing may follow the selection while the model
    // empties itself.
    m_selection->disconnect(this);
}

QString KeyedTree::keyOf(const QModelIndex &index)
{
    return index.siblingAtColumn(0).data(KeyedRole::Key).toString();
}

QModelIndex KeyedTree::indexOf(const QString &key) const
{
    const QStandardItem *item = itemOf(key);
    return item ? item->index() : QModelIndex();
}

void KeyedTree::setImageList(const QString &name)
{
    if (m_model->imageList() == name)
        return;
    m_model->setImageList(name);
    emit imageListChanged(name);
}

KeyedTreeAdd KeyedTree::add(const QString &parentKey, const QString &key, const QString &text,
                            int image)
{
    return insert(parentKey, -1, key, text, image);
}

KeyedTreeAdd KeyedTree::insert(const QString &parentKey, int position, const QString &key,
                               const QString &text, int image)
{
    if (key.isEmpty())
        return KeyedTreeAdd::EmptyKey;
    if (m_items.contains(key))
        return KeyedTreeAdd::DuplicateKey;
    QStandardItem *parent = parentKey.isEmpty() ? m_model->invisibleRootItem() : itemOf(parentKey);
    if (!parent)
        return KeyedTreeAdd::MissingParent;

    QStandardItem *item = KeyedItemModel::makeItem(text);
    item->setData(key, KeyedRole::Key);
    item->setData(image, KeyedRole::Image);
    item->setData(m_nextSerial, KeyedRole::AddSerial);
    m_items.insert(key, item);
    m_added.append({m_nextSerial++, key});
    // The remark row of an unread node stays its last row.
    const int nodes = childNodeCount(parent);
    if ((position < 0 || position >= nodes) && nodes == parent->rowCount())
        parent->appendRow(item);
    else
        parent->insertRow(position < 0 || position >= nodes ? nodes : position, item);
    emit nodeAdded(key);
    return KeyedTreeAdd::Added;
}

KeyedTreeNode KeyedTree::node(const QString &key) const
{
    return KeyedTreeNode(indexOf(key));
}

QStringList KeyedTree::keys() const
{
    return keysAddedSince(0);
}

QStringList KeyedTree::keysAddedSince(quint64 mark) const
{
    const auto first = std::lower_bound(m_added.cbegin(), m_added.cend(), mark,
                                        [](const Added &a, quint64 m) { return a.serial < m; });
    QStringList keys;
    keys.reserve(int(m_added.cend() - first));
    for (auto it = first; it != m_added.cend(); ++it)
        if (isLive(*it))
            keys << it->key;
    return keys;
}

bool KeyedTree::isLive(const Added &added) const
{
    const QStandardItem *item = itemOf(added.key);
    return item && item->data(KeyedRole::AddSerial).toULongLong() == added.serial;
}

namespace {

QStringList keysOfChildren(const QStandardItem *parent)
{
    QStringList keys;
    if (!parent)
        return keys;
    keys.reserve(parent->rowCount());
    for (int row = 0; row < parent->rowCount(); ++row)
        if (const QString key = parent->child(row)->data(KeyedRole::Key).toString(); !key.isEmpty())
            keys << key;   // a remark row has none
    return keys;
}

} // namespace

QStringList KeyedTree::topLevelKeys() const
{
    return keysOfChildren(m_model->invisibleRootItem());
}

QStringList KeyedTree::children(const QString &key) const
{
    return keysOfChildren(itemOf(key));
}

int KeyedTree::childCount(const QString &key) const
{
    const QStandardItem *item = itemOf(key);
    return item ? childNodeCount(item) : 0;
}

QStandardItem *KeyedTree::parentItemOf(QStandardItem *item) const
{
    QStandardItem *parent = item->parent();
    return parent ? parent : m_model->invisibleRootItem();
}

void KeyedTree::forget(QStandardItem *item)
{
    for (int row = 0; row < item->rowCount(); ++row)
        forget(item->child(row));
    const QString key = item->data(KeyedRole::Key).toString();
    m_items.remove(key);
    m_readAgain.remove(key);
    if (item->data(KeyedRole::Wrapped).toBool())
        countWrapped(-1);
}

bool KeyedTree::isWithin(const QString &key, const QString &ancestor) const
{
    for (const QStandardItem *item = itemOf(key); item; item = item->parent())
        if (item->data(KeyedRole::Key).toString() == ancestor)
            return true;
    return false;
}

void KeyedTree::dropSelectionQuietly()
{
    QScopedValueRollback quiet(m_quiet, true);
    m_selection->clear();
    m_selected.clear();
}

void KeyedTree::followCurrent(const QModelIndex &current)
{
    if (m_quiet)
        return;
    const QString key = keyOf(current);
    if (key == m_selected)
        return;
    m_selected = key;
    emit selectionChanged(key);
}

bool KeyedTree::remove(const QString &key)
{
    QStandardItem *item = itemOf(key);
    if (!item)
        return false;
    // The selection model would move a removed current node to a neighbour; here a removed
    // selection is simply gone.
    const bool selectionGoes = isWithin(m_selected, key);
    if (selectionGoes)
        dropSelectionQuietly();
    forget(item);
    // The list of additions keeps what was removed until most of it is gone, so that removing
    // the children of a node one by one costs no more than adding them.
    if (2 * m_items.size() < m_added.size())
        m_added.removeIf([this](const Added &a) { return !isLive(a); });
    parentItemOf(item)->removeRow(item->row());
    emit nodeRemoved(key);
    if (selectionGoes)
        emit selectionChanged(QString());
    return true;
}

bool KeyedTree::orderChildren(const QString &parentKey, const QStringList &order)
{
    QStandardItem *parent = parentKey.isEmpty() ? m_model->invisibleRootItem() : itemOf(parentKey);
    if (!parent)
        return false;
    QHash<QString, int> places;
    for (int place = 0; place < order.size(); ++place)
        places.insert(order[place], place);
    const int rows = parent->rowCount();
    QList<int> ranks;
    ranks.reserve(rows);
    for (int row = 0; row < rows; ++row)
        ranks << places.value(parent->child(row)->data(KeyedRole::Key).toString(),
                              int(order.size()) + row);
    if (std::is_sorted(ranks.cbegin(), ranks.cend()))
        return true;
    for (int row = 0; row < rows; ++row)
        parent->child(row)->setData(ranks[row], KeyedRole::Rank);
    // A sort moves the rows as a layout change, so that views keep each row's open state and
    // the selection, and persistent indexes follow their rows.
    const int sortRole = m_model->sortRole();
    m_model->setSortRole(KeyedRole::Rank);
    parent->sortChildren(0, Qt::AscendingOrder);
    m_model->setSortRole(sortRole);
    return true;
}

void KeyedTree::removeChildren(const QString &key)
{
    for (const QString &child : children(key))
        remove(child);
    clearUnread(key);
}

void KeyedTree::clear()
{
    const bool hadSelection = !m_selected.isEmpty();
    dropSelectionQuietly();
    m_items.clear();
    m_added.clear();
    m_readAgain.clear();
    if (m_wrappedRows > 0)
        countWrapped(-m_wrappedRows);
    m_model->removeRows(0, m_model->rowCount());
    emit cleared();
    if (hadSelection)
        emit selectionChanged(QString());
}

QString KeyedTree::fullPath(const QString &key) const
{
    QStringList texts;
    for (const QStandardItem *item = itemOf(key); item; item = item->parent())
        texts.prepend(item->text());
    return texts.join(QLatin1Char('\\'));
}

bool KeyedTree::setText(const QString &key, const QString &text)
{
    QStandardItem *item = itemOf(key);
    if (!item)
        return false;
    if (item->text() != text) {
        item->setText(text);
        emit nodeChanged(key);
    }
    return true;
}

bool KeyedTree::setImage(const QString &key, int image)
{
    QStandardItem *item = itemOf(key);
    if (!item)
        return false;
    if (item->data(KeyedRole::Image).toInt() != image) {
        item->setData(image, KeyedRole::Image);
        emit nodeChanged(key);
    }
    return true;
}

bool KeyedTree::setTag(const QString &key, const QVariant &tag)
{
    QStandardItem *item = itemOf(key);
    if (!item)
        return false;
    item->setData(tag, KeyedRole::Tag);
    return true;
}

bool KeyedTree::setExpanded(const QString &key, bool expanded)
{
    QStandardItem *item = itemOf(key);
    if (!item)
        return false;
    if (item->data(KeyedRole::Expanded).toBool() != expanded) {
        item->setData(expanded, KeyedRole::Expanded);
        emit expandedChanged(key, expanded);
    }
    return true;
}

bool KeyedTree::ensureVisible(const QString &key)
{
    QStandardItem *item = itemOf(key);
    if (!item)
        return false;
    for (QStandardItem *ancestor = item->parent(); ancestor; ancestor = ancestor->parent())
        setExpanded(ancestor->data(KeyedRole::Key).toString(), true);
    emit visibilityRequested(key);
    return true;
}

bool KeyedTree::setChildrenPending(const QString &key, bool pending)
{
    QStandardItem *item = itemOf(key);
    if (!item)
        return false;
    if (item->data(KeyedRole::ChildrenPending).toBool() != pending)
        item->setData(pending, KeyedRole::ChildrenPending);
    return true;
}

bool KeyedTree::select(const QString &key)
{
    if (key.isEmpty()) {
        if (!m_selected.isEmpty()) {
            dropSelectionQuietly();
            emit selectionChanged(QString());
        }
        return true;
    }
    const QModelIndex index = indexOf(key);
    if (!index.isValid())
        return false;
    // The current index decides; a view that shows the selection model follows it.
    m_selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    return true;
}
