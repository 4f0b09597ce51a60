// The tree-view control of the database trees: a widget that mirrors a KeyedTree, shows the
// pictures of its image list and reports the user's clicks, expansions and selection by key.
#pragma once

#include "platform/keyed_tree.h"

#include <QHash>
#include <QTreeWidget>

class ImageList;

class KeyedTreeView : public QTreeWidget {
    Q_OBJECT
public:
    // Shows its own tree.
    explicit KeyedTreeView(QWidget *parent = nullptr);
    // Shows a tree that someone else owns and that outlives the view.
    explicit KeyedTreeView(KeyedTree *tree, QWidget *parent = nullptr);

    KeyedTree &tree() { return *m_tree; }
    const KeyedTree &tree() const { return *m_tree; }

    // The item that shows a node; null for an unknown key.
    QTreeWidgetItem *itemOf(const QString &key) const { return m_items.value(key); }
    QString keyOf(const QTreeWidgetItem *item) const;

signals:
    // The user clicked a node (after the click has selected it).
    void nodeClicked(const QString &key);
    // The user opened or closed a node.
    void nodeExpanded(const QString &key);
    void nodeCollapsed(const QString &key);
    // The selected node changed, by the user or by the program; empty for none.
    void selectedNodeChanged(const QString &key);

private:
    void connectTree();
    void rebuild();
    void addItem(const QString &key);
    void removeItem(const QString &key);
    void refreshItem(const QString &key);
    void showExpanded(const QString &key, bool expanded);
    void showSelection(const QString &key);
    void forgetItems(QTreeWidgetItem *item);
    QIcon iconFor(int image) const;

    KeyedTree *m_tree;
    const ImageList *m_images = nullptr;
    QHash<QString, QTreeWidgetItem *> m_items;
    bool m_mirroring = false;   // the view is following the model, not the user
};
