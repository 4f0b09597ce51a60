// The model of a tree-view control whose nodes are addressed by unique text keys: the database
// trees add, find and remove their nodes by key. The nodes live in a Qt item model, which tree
// views show as it is; the selection lives in a selection model that the views share.
#pragma once

#include "platform/views/keyed_item_model.h"

#include <QHash>
#include <QItemSelectionModel>
#include <functional>
#include <QObject>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>
#include <QVariant>

// A handle on one node. It reads the node as it is now and stays valid while other nodes are
// added, removed or changed; once its own node is removed it reads as invalid and empty.
class KeyedTreeNode {
public:
    KeyedTreeNode() = default;
    explicit KeyedTreeNode(const QModelIndex &index) : m_index(index) {}

    bool isValid() const { return m_index.isValid(); }
    explicit operator bool() const { return isValid(); }

    QString key() const;
    QString text() const;
    int image() const;   // a position in the tree's image list, counted from 1; 0 for none
    QVariant tag() const;
    bool expanded() const;
    // The node was told that children may come which are not loaded yet.
    bool childrenPending() const;
    // The children could not be read (KeyedTree::markUnread).
    bool unread() const;
    // The child nodes; the remark row of an unread node is none.
    int childCount() const;
    // The parent node; invalid for a node at the top level.
    KeyedTreeNode parent() const;
    QString parentKey() const { return parent().key(); }

    QModelIndex index() const { return m_index; }

private:
    QPersistentModelIndex m_index;
};

// Why an add was refused; an add that is refused changes nothing.
enum class KeyedTreeAdd { Added, EmptyKey, DuplicateKey, MissingParent };

// A text for a refused add, for messages and test failures.
QString describe(KeyedTreeAdd result);

class KeyedTree : public QObject {
    Q_OBJECT
public:
    explicit KeyedTree(QObject *parent = nullptr);
    ~KeyedTree() override;

    // The item model and the selection the views show; one column, the node texts.
    QStandardItemModel *model() const { return m_model; }
    QItemSelectionModel *selectionModel() const { return m_selection; }
    // The key of a model index and the index of a key (invalid for an unknown key).
    static QString keyOf(const QModelIndex &index);
    QModelIndex indexOf(const QString &key) const;

    // The name of the image list the pictures are taken from ("ImageListTree" for every
    // database tree).
    QString imageList() const { return m_model->imageList(); }
    void setImageList(const QString &name);

    // Adds a node as the last child of parentKey (an empty parentKey adds at the top level).
    KeyedTreeAdd add(const QString &parentKey, const QString &key, const QString &text,
                     int image = 0);
    // Adds a node as the child at `position` among the children of parentKey (0 the first; a
    // position past the last child, or a negative one, adds it last). The same refusals as add.
    KeyedTreeAdd insert(const QString &parentKey, int position, const QString &key,
                        const QString &text, int image = 0);

    bool contains(const QString &key) const { return m_items.contains(key); }
    // A handle on the node of a key; invalid when there is none.
    KeyedTreeNode node(const QString &key) const;
    int count() const { return int(m_items.size()); }
    // Every key in the order the nodes were added (the node collection).
    QStringList keys() const;
    // A mark to take before adding nodes; keysAddedSince gives the keys of the nodes added
    // after it that are still there, in the order of adding.
    quint64 addMark() const { return m_nextSerial; }
    QStringList keysAddedSince(quint64 mark) const;
    QStringList topLevelKeys() const;
    QStringList children(const QString &key) const;
    int childCount(const QString &key) const;

    // Puts the children of a node (an empty parentKey: the top-level nodes) into the order of
    // `order`: the children it names come first, in its order, the others follow in the order
    // they had. Each child keeps its subtree, open state and selection, and handles on it stay
    // valid. False when the parent is unknown.
    bool orderChildren(const QString &parentKey, const QStringList &order);

    // Removes a node together with everything below it; false when the key is unknown.
    bool remove(const QString &key);
    // Removes every child (with its subtree) of a node, keeping the node itself; an unread node's
    // remark goes too.
    void removeChildren(const QString &key);
    void clear();

    // The texts from the top-level node down to this node, joined by "\"; empty for an unknown
    // key.
    QString fullPath(const QString &key) const;

    bool setText(const QString &key, const QString &text);
    bool setImage(const QString &key, int image);
    bool setTag(const QString &key, const QVariant &tag);
    bool setExpanded(const QString &key, bool expanded);
    // Expands every ancestor of the node, so that it can be seen.
    bool ensureVisible(const QString &key);
    // Marks a node whose children are loaded on demand: while it has none, the views still
    // show that it can be opened. The loader clears the mark once it has looked.
    bool setChildrenPending(const QString &key, bool pending);

    // The children of a node could not be read (another program held the database locked, or the
    // read failed otherwise). A remark row stands under the node in their place and says so: it
    // has no key, is greyed, is never selected and shows its whole text; `reason`, the full
    // account, is its tooltip.
    // An empty remark adds no row, for a node whose own text says it. The node keeps showing
    // that it opens and counts as having no children, so that its next opening reads them:
    // `readAgain` reads them (none: the window does, as it reads every level it opens).
    void markUnread(const QString &key, const QString &remark, const QString &reason,
                    std::function<void()> readAgain);
    // The children of the node are read: its remark row goes.
    void clearUnread(const QString &key);
    bool isUnread(const QString &key) const { return node(key).unread(); }
    // Reads the children of an unread node again as markUnread was told; false when it was told
    // no way. The tree may be filled anew meanwhile.
    bool readAgain(const QString &key);
    // Counts the calls of markUnread and clearUnread (of an unread node), so that a view can
    // tell whether a window tried to read a node again by itself: lastReadTry is the count at
    // the node's last such call, 0 for none.
    quint64 unreadChanges() const { return m_unreadChanges; }
    quint64 lastReadTry(const QString &key) const;
    // Whether the row of a node shows its whole text wrapped to the view's width: a row that
    // tells the user something rather than naming an item. Remark rows always do.
    bool setWrapped(const QString &key, bool wrapped);
    // Whether any row is shown wrapped; the views then let rows differ in height.
    bool hasWrappedRows() const { return m_wrappedRows > 0; }

    // The selected node's key; empty while nothing is selected.
    QString selectedKey() const { return m_selected; }
    // Selects a node; an empty key clears the selection. False for an unknown key.
    bool select(const QString &key);
    // The number of children of the selected node; 0 while nothing is selected.
    int selectedChildCount() const { return childCount(m_selected); }

signals:
    void nodeAdded(const QString &key);
    // Sent after the node and its subtree are gone from the model.
    void nodeRemoved(const QString &key);
    void nodeChanged(const QString &key);
    void expandedChanged(const QString &key, bool expanded);
    // The selected node changed, by the program or in a view; empty for none.
    void selectionChanged(const QString &key);
    // A node is to be scrolled into the views.
    void visibilityRequested(const QString &key);
    void cleared();
    void imageListChanged(const QString &name);
    // A row came to be shown wrapped, or the last such row went.
    void wrappedRowsChanged();

private:
    struct Added {
        quint64 serial;
        QString key;
    };

    QStandardItem *itemOf(const QString &key) const { return m_items.value(key); }
    QStandardItem *parentItemOf(QStandardItem *item) const;
    // Drops the keys of a node and its subtree from the bookkeeping.
    void forget(QStandardItem *item);
    // The remark row of an unread node (its last row); null when it has none.
    static QStandardItem *remarkRowOf(const QStandardItem *item);
    static int childNodeCount(const QStandardItem *item);
    // Counts a row that comes to be shown wrapped (+1) or goes (-1), telling the views when the
    // first one comes or the last one goes.
    void countWrapped(int change);
    // The node of key is ancestor itself or lies below it.
    bool isWithin(const QString &key, const QString &ancestor) const;
    // Takes the selection away without telling anyone; the caller reports it.
    void dropSelectionQuietly();
    void followCurrent(const QModelIndex &current);

    KeyedItemModel *m_model;
    QItemSelectionModel *m_selection;
    QHash<QString, QStandardItem *> m_items;
    // A removed node's entry stays until the list is swept; a key added again gets a new one.
    bool isLive(const Added &added) const;
    QList<Added> m_added;   // in the order of adding, serials rising
    quint64 m_nextSerial = 0;
    QString m_selected;
    bool m_quiet = false;   // the selection model follows the tree, not a view
    QHash<QString, std::function<void()>> m_readAgain;   // of the unread nodes told how
    quint64 m_unreadChanges = 0;
    int m_wrappedRows = 0;
};
