/*
 * Keeps a QTreeWidget in step with a KeyedTree. Model signals drive addItem, removeItem,
 * refreshItem, showExpanded and showSelection, and m_items maps each key to its item. The user's
 * expansions and current-item changes flow the other way, into the model, and come out again as
 * signals by key. m_mirroring is set while the view follows the model, so the widget signals that
 * these changes raise are not taken for user actions and echoed back.
 */
#include "platform/forms/keyed_tree_view.h"

#include "platform/forms/tree_image_list.h"

#include <QScopedValueRollback>

namespace {
// Column 0 of each item stores its node key under this role, and keyOf reads it back.
constexpr int KeyRole = Qt::UserRole + 1;
}

// The tree is created here and then parented to the view, so it is deleted along with the view.
KeyedTreeView::KeyedTreeView(QWidget *parent) : KeyedTreeView(new KeyedTree, parent)
{
    m_tree->setParent(this);
}

KeyedTreeView::KeyedTreeView(KeyedTree *tree, QWidget *parent) : QTreeWidget(parent), m_tree(tree)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connectTree();
    rebuild();

    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        emit nodeClicked(keyOf(item));
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (m_mirroring)
            return;
        const QString key = keyOf(item);
        {
            // The flag stays set while the model changes, so its expandedChanged, which calls
            // showExpanded and expands the item again, does not come back here as a second user
            // expansion.
            QScopedValueRollback guard(m_mirroring, true);
            m_tree->setExpanded(key, true);
        }
        emit nodeExpanded(key);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (m_mirroring)
            return;
        const QString key = keyOf(item);
        {
            QScopedValueRollback guard(m_mirroring, true);
            m_tree->setExpanded(key, false);
        }
        emit nodeCollapsed(key);
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        // A null current item selects the empty key, which means no node.
        if (!m_mirroring)
            m_tree->select(current ? keyOf(current) : QString());
    });
}

void KeyedTreeView::connectTree()
{
    connect(m_tree, &KeyedTree::nodeAdded, this, &KeyedTreeView::addItem);
    connect(m_tree, &KeyedTree::nodeRemoved, this, &KeyedTreeView::removeItem);
    connect(m_tree, &KeyedTree::nodeChanged, this, &KeyedTreeView::refreshItem);
    connect(m_tree, &KeyedTree::expandedChanged, this, &KeyedTreeView::showExpanded);
    connect(m_tree, &KeyedTree::selectionChanged, this, [this](const QString &key) {
        showSelection(key);
        emit selectedNodeChanged(key);
    });
    connect(m_tree, &KeyedTree::cleared, this, &KeyedTreeView::rebuild);
    // A new image-list name is looked up again and every item's icon is redrawn from it; an
    // unknown name leaves the items without pictures.
    connect(m_tree, &KeyedTree::imageListChanged, this, [this] {
        m_images = ImageList::named(m_tree->imageList());
        for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
            refreshItem(it.key());
    });
}

QString KeyedTreeView::keyOf(const QTreeWidgetItem *item) const
{
    // A null item gives an empty key.
    return item ? item->data(0, KeyRole).toString() : QString();
}

QIcon KeyedTreeView::iconFor(int image) const
{
    // With no image list the icon is null, and an unknown position also gives a null icon.
    return m_images ? m_images->icon(image) : QIcon();
}

// Discards every item and builds them again from the model, then applies each node's expansion and
// the model's selection.
void KeyedTreeView::rebuild()
{
    QScopedValueRollback guard(m_mirroring, true);
    clear();
    m_items.clear();
    m_images = ImageList::named(m_tree->imageList());
    // addItem attaches a node under its parent only if the parent's item already exists, so a node
    // listed before its parent ends up at top level.
    for (const QString &key : m_tree->keys())
        addItem(key);
    for (const QString &key : m_tree->keys())
        showExpanded(key, m_tree->find(key)->expanded);
    showSelection(m_tree->selectedKey());
}

void KeyedTreeView::addItem(const QString &key)
{
    // An unknown key or a key that already has an item is ignored, so a repeated nodeAdded creates
    // no duplicate.
    const KeyedTreeNode *node = m_tree->find(key);
    if (!node || m_items.contains(key))
        return;
    QScopedValueRollback guard(m_mirroring, true);
    auto *item = new QTreeWidgetItem;
    item->setData(0, KeyRole, key);
    item->setText(0, node->text);
    item->setIcon(0, iconFor(node->image));
    // An empty or unknown parentKey gives null here, and the item becomes a top-level item.
    if (QTreeWidgetItem *parentItem = m_items.value(node->parentKey))
        parentItem->addChild(item);
    else
        addTopLevelItem(item);
    m_items.insert(key, item);
}

// Removes the keys of the whole subtree from m_items, children first. Deleting an item also
// deletes its children, so without this m_items would keep pointers to deleted items.
void KeyedTreeView::forgetItems(QTreeWidgetItem *item)
{
    for (int i = 0; i < item->childCount(); ++i)
        forgetItems(item->child(i));
    m_items.remove(keyOf(item));
}

void KeyedTreeView::removeItem(const QString &key)
{
    QTreeWidgetItem *item = m_items.value(key);
    if (!item)
        return;
    // Deleting the current item changes the current item, and the guard stops that change from
    // selecting another node in the model.
    QScopedValueRollback guard(m_mirroring, true);
    forgetItems(item);
    delete item;
}

// Only the text and the icon are updated; a node whose parent changed keeps its place.
void KeyedTreeView::refreshItem(const QString &key)
{
    const KeyedTreeNode *node = m_tree->find(key);
    QTreeWidgetItem *item = m_items.value(key);
    if (!node || !item)
        return;
    item->setText(0, node->text);
    item->setIcon(0, iconFor(node->image));
}

void KeyedTreeView::showExpanded(const QString &key, bool expanded)
{
    // An unknown key is ignored.
    if (QTreeWidgetItem *item = m_items.value(key)) {
        QScopedValueRollback guard(m_mirroring, true);
        item->setExpanded(expanded);
    }
}

void KeyedTreeView::showSelection(const QString &key)
{
    QScopedValueRollback guard(m_mirroring, true);
    QTreeWidgetItem *item = m_items.value(key);
    // setCurrentItem(nullptr) can leave a selection behind, so an empty or unknown key also clears
    // the selection.
    setCurrentItem(item);
    if (!item)
        clearSelection();
}
