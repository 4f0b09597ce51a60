// The model of a tree-view control whose nodes are addressed by unique text keys: the database
// trees add, find and remove their nodes by key, and a widget view mirrors the model.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// One node. Children stay in the order in which they were added; nothing sorts them.
struct KeyedTreeNode {
    QString key;
    QString text;
    int image = 0;       // a position in the tree's image list, counted from 1; 0 for none
    QString parentKey;   // empty for a node at the top level
    QStringList children;
    bool expanded = false;
    QVariant tag;
};

// Why an add was refused; an add that is refused changes nothing.
enum class KeyedTreeAdd { Added, EmptyKey, DuplicateKey, MissingParent };

// A text for a refused add, for messages and test failures.
QString describe(KeyedTreeAdd result);

class KeyedTree : public QObject {
    Q_OBJECT
public:
    explicit KeyedTree(QObject *parent = nullptr);

    // The name of the image list the pictures are taken from ("ImageListTree" for every
    // database tree); the view looks the pictures up in it.
    QString imageList() const { return m_imageList; }
    void setImageList(const QString &name);

    // Adds a node as the last child of parentKey (an empty parentKey adds at the top level).
    KeyedTreeAdd add(const QString &parentKey, const QString &key, const QString &text,
                     int image = 0);

    bool contains(const QString &key) const { return m_nodes.contains(key); }
    // The node of a key, or null when there is none. The pointer is valid until the next change.
    const KeyedTreeNode *find(const QString &key) const;
    int count() const { return int(m_order.size()); }
    // Every key in the order the nodes were added (the node collection).
    const QStringList &keys() const { return m_order; }
    QStringList topLevelKeys() const { return m_topLevel; }
    QStringList children(const QString &key) const;
    int childCount(const QString &key) const;

    // Removes a node together with everything below it; false when the key is unknown.
    bool remove(const QString &key);
    // Removes every child (with its subtree) of a node, keeping the node itself.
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
    void selectionChanged(const QString &key);
    void cleared();
    void imageListChanged(const QString &name);

private:
    void forget(const QString &key);
    // The node of key is ancestor itself or lies below it.
    bool isWithin(const QString &key, const QString &ancestor) const;

    QHash<QString, KeyedTreeNode> m_nodes;
    QStringList m_order;
    QStringList m_topLevel;
    QString m_selected;
    QString m_imageList;
};
