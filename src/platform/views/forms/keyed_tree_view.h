// The tree-view control of the database trees: a QTreeView on a KeyedTree's item model and
// selection, which keeps the nodes' open state in step with the model and reports the user's
// clicks and expansions by key.
#pragma once

#include "platform/views/keyed_tree.h"

#include <QTreeView>

class KeyedTreeView : public QTreeView {
    Q_OBJECT
public:
    // Shows its own tree.
    explicit KeyedTreeView(QWidget *parent = nullptr);
    // Shows a tree that someone else owns and that outlives the view.
    explicit KeyedTreeView(KeyedTree *tree, QWidget *parent = nullptr);

    KeyedTree &tree() { return *m_tree; }
    const KeyedTree &tree() const { return *m_tree; }

    // The key of the node at a point of the viewport; empty where there is none.
    QString keyAt(const QPoint &viewportPoint) const;
    // Whether the node of a key is shown open.
    bool isExpanded(const QString &key) const;
    using QTreeView::isExpanded;

signals:
    // The user clicked a node (after the click has selected it), or moved the selection to
    // another node with the keyboard (arrows, page keys, typing a name).
    void nodeClicked(const QString &key);
    // The user opened or closed a node. A node whose children are not loaded yet is selected
    // before it opens, so that the loaders, which fill the selected node, fill this one.
    void nodeExpanded(const QString &key);
    void nodeCollapsed(const QString &key);
    // The selected node changed, by the user or by the program; empty for none.
    void selectedNodeChanged(const QString &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showModelExpansion(const QModelIndex &parent);
    void showExpanded(const QString &key, bool expanded);
    void takeUserExpansion(const QModelIndex &index, bool expanded);

    KeyedTree *m_tree;
    bool m_mirroring = false;   // the view is following the model, not the user
};
