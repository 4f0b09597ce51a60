/*
 * Keeps every node in a hash by key, with the add order, the top-level keys and each node's child
 * keys in separate lists that add, remove and clear keep in step. Parent links are keys, so upward
 * walks repeat find until a node has no parent. Changes a view must follow emit their signal after
 * the model is updated; setTag emits nothing.
 */
#include "platform/keyed_tree.h"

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
    // Reached only for a value outside the four named ones, and gives an empty text.
    return {};
}

KeyedTree::KeyedTree(QObject *parent) : QObject(parent) {}

void KeyedTree::setImageList(const QString &name)
{
    if (m_imageList == name)
        return;
    m_imageList = name;
    emit imageListChanged(name);
}

KeyedTreeAdd KeyedTree::add(const QString &parentKey, const QString &key, const QString &text,
                            int image)
{
    // The checks run in this order and return before anything is stored, so a refused add leaves
    // the tree untouched and emits no signal.
    if (key.isEmpty())
        return KeyedTreeAdd::EmptyKey;
    if (m_nodes.contains(key))
        return KeyedTreeAdd::DuplicateKey;
    if (!parentKey.isEmpty() && !m_nodes.contains(parentKey))
        return KeyedTreeAdd::MissingParent;

    KeyedTreeNode node;
    node.key = key;
    node.text = text;
    node.image = image;
    node.parentKey = parentKey;
    m_nodes.insert(key, node);
    m_order.append(key);
    if (parentKey.isEmpty())
        m_topLevel.append(key);
    else
        m_nodes[parentKey].children.append(key);
    emit nodeAdded(key);
    return KeyedTreeAdd::Added;
}

const KeyedTreeNode *KeyedTree::find(const QString &key) const
{
    const auto it = m_nodes.constFind(key);
    return it == m_nodes.constEnd() ? nullptr : &it.value();
}

QStringList KeyedTree::children(const QString &key) const
{
    const KeyedTreeNode *node = find(key);
    return node ? node->children : QStringList{};
}

int KeyedTree::childCount(const QString &key) const
{
    const KeyedTreeNode *node = find(key);
    return node ? int(node->children.size()) : 0;
}

// Drops a node and its subtree from the bookkeeping, without touching its parent's list.
void KeyedTree::forget(const QString &key)
{
    // The node is taken out first and held by value, so its child list can still be walked while
    // the recursion empties the hash.
    const KeyedTreeNode node = m_nodes.take(key);
    for (const QString &child : node.children)
        forget(child);
    m_order.removeOne(key);
    if (m_selected == key)
        m_selected.clear();
}

bool KeyedTree::isWithin(const QString &key, const QString &ancestor) const
{
    // Walks from key up through the parent keys; an empty or unknown key finds no node and gives
    // false.
    for (const KeyedTreeNode *node = find(key); node; node = find(node->parentKey))
        if (node->key == ancestor)
            return true;
    return false;
}

bool KeyedTree::remove(const QString &key)
{
    const KeyedTreeNode *node = find(key);
    if (!node)
        return false;
    // Copied because forget takes the node out of the hash, after which the pointer is no longer
    // valid.
    const QString parentKey = node->parentKey;
    // Decided before forget, which clears m_selected when the selected node lies in the subtree,
    // so afterwards this could no longer be told.
    const bool selectionGoes = isWithin(m_selected, key);
    if (parentKey.isEmpty())
        m_topLevel.removeOne(key);
    else
        m_nodes[parentKey].children.removeOne(key);
    forget(key);
    emit nodeRemoved(key);
    if (selectionGoes)
        emit selectionChanged(QString());
    return true;
}

void KeyedTree::removeChildren(const QString &key)
{
    // children returns a copy, so each remove can shrink the node's own list while this loop runs.
    for (const QString &child : children(key))
        remove(child);
}

void KeyedTree::clear()
{
    const bool hadSelection = !m_selected.isEmpty();
    m_nodes.clear();
    m_order.clear();
    m_topLevel.clear();
    m_selected.clear();
    // One cleared signal stands for all the nodes; no nodeRemoved is sent for them.
    emit cleared();
    if (hadSelection)
        emit selectionChanged(QString());
}

QString KeyedTree::fullPath(const QString &key) const
{
    QStringList texts;
    // Prepends while climbing, so nodes with texts A, B and C, each under the one before, give
    // A\B\C.
    for (const KeyedTreeNode *node = find(key); node; node = find(node->parentKey))
        texts.prepend(node->text);
    return texts.join(QLatin1Char('\\'));
}

bool KeyedTree::setText(const QString &key, const QString &text)
{
    auto it = m_nodes.find(key);
    if (it == m_nodes.end())
        return false;
    if (it->text != text) {
        it->text = text;
        emit nodeChanged(key);
    }
    return true;
}

bool KeyedTree::setImage(const QString &key, int image)
{
    auto it = m_nodes.find(key);
    if (it == m_nodes.end())
        return false;
    if (it->image != image) {
        it->image = image;
        emit nodeChanged(key);
    }
    return true;
}

bool KeyedTree::setTag(const QString &key, const QVariant &tag)
{
    auto it = m_nodes.find(key);
    if (it == m_nodes.end())
        return false;
    it->tag = tag;
    return true;
}

bool KeyedTree::setExpanded(const QString &key, bool expanded)
{
    auto it = m_nodes.find(key);
    if (it == m_nodes.end())
        return false;
    if (it->expanded != expanded) {
        it->expanded = expanded;
        emit expandedChanged(key, expanded);
    }
    return true;
}

bool KeyedTree::ensureVisible(const QString &key)
{
    const KeyedTreeNode *node = find(key);
    if (!node)
        return false;
    // Climbs from the parent to the top, expanding each ancestor through setExpanded, which
    // signals only for those not already expanded.
    for (QString ancestor = node->parentKey; !ancestor.isEmpty();
         ancestor = m_nodes.value(ancestor).parentKey)
        setExpanded(ancestor, true);
    return true;
}

bool KeyedTree::select(const QString &key)
{
    // An empty key is accepted and clears the selection; no signal is sent when the selection
    // stays the same.
    if (!key.isEmpty() && !m_nodes.contains(key))
        return false;
    if (m_selected != key) {
        m_selected = key;
        emit selectionChanged(key);
    }
    return true;
}
