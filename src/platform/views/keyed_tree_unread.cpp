// The nodes of a keyed tree whose children could not be read, and the rows shown whole.
#include "platform/views/keyed_tree.h"

QStandardItem *KeyedTree::remarkRowOf(const QStandardItem *item)
{
    const int rows = item ? item->rowCount() : 0;
    QStandardItem *last = rows > 0 ? item->child(rows - 1) : nullptr;
    return last && last->data(KeyedRole::Remark).toBool() ? last : nullptr;
}

int KeyedTree::childNodeCount(const QStandardItem *item)
{
    return item->rowCount() - (remarkRowOf(item) ? 1 : 0);
}

void KeyedTree::countWrapped(int change)
{
    const bool before = m_wrappedRows > 0;
    m_wrappedRows += change;
    if ((m_wrappedRows > 0) != before)
        emit wrappedRowsChanged();
}

void KeyedTree::markUnread(const QString &key, const QString &remark, const QString &reason,
                           std::function<void()> readAgain)
{
    QStandardItem *item = itemOf(key);
    if (!item)
        return;
    item->setData(++m_unreadChanges, KeyedRole::ReadTry);
    if (readAgain)
        m_readAgain.insert(key, std::move(readAgain));
    else
        m_readAgain.remove(key);
    item->setData(true, KeyedRole::Unread);
    // It still opens, to the remark or, once it can be read, to its children.
    setChildrenPending(key, true);
    QStandardItem *row = remarkRowOf(item);
    if (remark.isEmpty()) {
        if (row) {
            item->removeRow(row->row());
            countWrapped(-1);
        }
        return;
    }
    if (!row) {
        row = KeyedItemModel::makeItem(remark);
        // Greyed and out of the selection's and the keyboard's way: it names no item.
        row->setFlags(Qt::NoItemFlags);
        row->setData(true, KeyedRole::Remark);
        row->setData(true, KeyedRole::Wrapped);
        item->appendRow(row);
        countWrapped(1);
    }
    row->setText(remark);
    row->setToolTip(reason);
}

void KeyedTree::clearUnread(const QString &key)
{
    QStandardItem *item = itemOf(key);
    if (!item || !item->data(KeyedRole::Unread).toBool())
        return;
    item->setData(++m_unreadChanges, KeyedRole::ReadTry);
    m_readAgain.remove(key);
    item->setData(false, KeyedRole::Unread);
    if (QStandardItem *row = remarkRowOf(item)) {
        item->removeRow(row->row());
        countWrapped(-1);
    }
}

quint64 KeyedTree::lastReadTry(const QString &key) const
{
    const QStandardItem *item = itemOf(key);
    return item ? item->data(KeyedRole::ReadTry).toULongLong() : 0;
}

bool KeyedTree::readAgain(const QString &key)
{
    // Taken out first: the read may fill the tree anew, which forgets what it was told.
    const std::function<void()> read = isUnread(key) ? m_readAgain.take(key) : nullptr;
    if (!read)
        return false;
    read();
    return true;
}

bool KeyedTree::setWrapped(const QString &key, bool wrapped)
{
    QStandardItem *item = itemOf(key);
    if (!item)
        return false;
    if (item->data(KeyedRole::Wrapped).toBool() != wrapped) {
        item->setData(wrapped, KeyedRole::Wrapped);
        countWrapped(wrapped ? 1 : -1);
    }
    return true;
}
