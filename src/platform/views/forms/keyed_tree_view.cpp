#include "platform/views/forms/keyed_tree_view.h"

#include <QScopedValueRollback>

KeyedTreeView::KeyedTreeView(QWidget *parent) : KeyedTreeView(new KeyedTree, parent)
{
    m_tree->setParent(this);
}

KeyedTreeView::KeyedTreeView(KeyedTree *tree, QWidget *parent) : QTreeView(parent), m_tree(tree)
{
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(m_tree->model());
    // The tree's own selection, so that the program and the user select the same node.
    QItemSelectionModel *made = selectionModel();
    setSelectionModel(m_tree->selectionModel());
    delete made;
    showModelExpansion(QModelIndex());
    if (const QModelIndex current = m_tree->selectionModel()->currentIndex(); current.isValid())
        scrollTo(current);

    connect(this, &QTreeView::clicked, this,
            [this](const QModelIndex &index) { emit nodeClicked(KeyedTree::keyOf(index)); });
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex &index) { takeUserExpansion(index, true); });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex &index) { takeUserExpansion(index, false); });
    connect(m_tree, &KeyedTree::expandedChanged, this, &KeyedTreeView::showExpanded);
    connect(m_tree, &KeyedTree::selectionChanged, this, &KeyedTreeView::selectedNodeChanged);
    connect(m_tree, &KeyedTree::visibilityRequested, this, [this](const QString &key) {
        scrollTo(m_tree->indexOf(key));
    });
    // Whether a node shows that it opens is worked out when the rows are laid out; a node
    // that learns of pending children, or that they are none, is laid out again.
    connect(m_tree->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                if (roles.contains(KeyedRole::ChildrenPending))
                    scheduleDelayedItemsLayout();
            });
}

void KeyedTreeView::keyPressEvent(QKeyEvent *event)
{
    // A node reached with the keyboard is chosen as a clicked one is, so that the windows
    // showing the selected node's details follow it.
    const QString before = m_tree->selectedKey();
    QTreeView::keyPressEvent(event);
    const QString after = m_tree->selectedKey();
    if (after != before && !after.isEmpty())
        emit nodeClicked(after);
}

QString KeyedTreeView::keyAt(const QPoint &viewportPoint) const
{
    return KeyedTree::keyOf(indexAt(viewportPoint));
}

bool KeyedTreeView::isExpanded(const QString &key) const
{
    return isExpanded(m_tree->indexOf(key));
}

void KeyedTreeView::showModelExpansion(const QModelIndex &parent)
{
    QAbstractItemModel *model = m_tree->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data(KeyedRole::Expanded).toBool()) {
            QScopedValueRollback guard(m_mirroring, true);
            setExpanded(index, true);
        }
        showModelExpansion(index);
    }
}

void KeyedTreeView::showExpanded(const QString &key, bool expanded)
{
    QScopedValueRollback guard(m_mirroring, true);
    setExpanded(m_tree->indexOf(key), expanded);
}

void KeyedTreeView::takeUserExpansion(const QModelIndex &index, bool expanded)
{
    if (m_mirroring)
        return;
    const QString key = KeyedTree::keyOf(index);
    const KeyedTreeNode node = m_tree->node(key);
    if (expanded && node.childrenPending() && node.childCount() == 0)
        m_tree->select(key);
    {
        QScopedValueRollback guard(m_mirroring, true);
        m_tree->setExpanded(key, expanded);
    }
    if (expanded)
        emit nodeExpanded(key);
    else
        emit nodeCollapsed(key);
}
