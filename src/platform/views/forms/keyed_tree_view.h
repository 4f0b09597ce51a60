// The tree-view control of the database trees: a QTreeView on a KeyedTree's item model and
// selection, which keeps the nodes' open state in step with the model, reports the user's
// clicks and expansions by key, reads a node whose children could not be read again when the
// user comes back to it, and shows the rows that tell rather than name whole.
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
    // The user clicked a node (after the click has selected it; a click on the remark row of
    // an unread node counts as one on the node), or moved the selection to another node with
    // the keyboard (arrows, page keys, typing a name).
    void nodeClicked(const QString &key);
    // The user opened or closed a node. A node whose children are not loaded yet is selected
    // before it opens, so that the loaders, which fill the selected node, fill this one.
    void nodeExpanded(const QString &key);
    void nodeCollapsed(const QString &key);
    // The selected node changed, by the user or by the program; empty for none.
    void selectedNodeChanged(const QString &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Tells the window of the user's click on, or opening of, a node. The children of an
    // unread node are read again too, once: a node whose own text says that they could not be
    // read before the window hears of it, so that the window shows the text it has now; one
    // with a remark row after, unless the window tried to read it itself during the action (as
    // it does every level it opens, with what it does after a read; some already as the button
    // goes down), since a window that remembers the node it handled last does not read it
    // again. One action so meets another program's lock once.
    void tellUser(const QString &key, void (KeyedTreeView::*signal)(const QString &));
    // Rows shown wrapped are as high as their lines; the others keep one height.
    void followWrappedRows();
    void showModelExpansion(const QModelIndex &parent);
    void showExpanded(const QString &key, bool expanded);
    void takeUserExpansion(const QModelIndex &index, bool expanded);

    KeyedTree *m_tree;
    bool m_mirroring = false;   // the view is following the model, not the user
    // The tree's unreadChanges when the user's last action on the view ended (the mouse button
    // or a key released, a key pressed) or the view was shown: a node tried after it was tried
    // in the action going on, by the window (some windows read as the button goes down).
    quint64 m_actionStart = 0;
};
