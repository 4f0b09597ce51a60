#include "platform/views/forms/keyed_tree_view.h"

#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Draws the text of a wrapped row whole, over as many lines as the view's width needs.
class WrappedRowDelegate : public QStyledItemDelegate {
public:
    explicit WrappedRowDelegate(QTreeView *view) : QStyledItemDelegate(view), view(view) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!index.data(KeyedRole::Wrapped).toBool())
            return QStyledItemDelegate::sizeHint(option, index);
        QStyleOptionViewItem within = option;
        within.rect = QRect(0, 0, widthFor(index, option), std::max(1, option.rect.height()));
        return QStyledItemDelegate::sizeHint(within, index);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem within = option;
        if (index.data(KeyedRole::Wrapped).toBool())
            within.rect.setWidth(std::min(option.rect.width(), widthFor(index, option)));
        QStyledItemDelegate::paint(painter, within, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(KeyedRole::Wrapped).toBool())
            option->features |= QStyleOptionViewItem::WrapText;
    }

private:
    // The width from the row's indentation to the view's right edge, so that the whole text
    // shows without scrolling sideways; never below a few words.
    int widthFor(const QModelIndex &index, const QStyleOptionViewItem &option) const
    {
        int level = view->rootIsDecorated() ? 1 : 0;
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            ++level;
        const int few = 12 * option.fontMetrics.averageCharWidth();
        return std::max(few, view->viewport()->width() - level * view->indentation());
    }

    QTreeView *view;
};

} // namespace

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
    setItemDelegate(new WrappedRowDelegate(this));
    setModel(m_tree->model());
    // The tree's own selection, so that the program and the user select the same node.
    QItemSelectionModel *made = selectionModel();
    setSelectionModel(m_tree->selectionModel());
    delete made;
    showModelExpansion(QModelIndex());
    if (const QModelIndex current = m_tree->selectionModel()->currentIndex(); current.isValid())
        scrollTo(current);

    connect(this, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        QString key = KeyedTree::keyOf(index);
        if (index.data(KeyedRole::Remark).toBool()) {
            // The remark stands for the node's children: the click is one on the node.
            key = KeyedTree::keyOf(index.parent());
            m_tree->select(key);
        }
        tellUser(key, &KeyedTreeView::nodeClicked);
    });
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
    // that learns of pending children, or that they are none, is laid out again, and so is a
    // wrapped row, whose text and wrapping decide its height.
    connect(m_tree->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &, const QList<int> &roles) {
                if (roles.contains(KeyedRole::ChildrenPending) || roles.contains(KeyedRole::Wrapped)
                    || (!uniformRowHeights() && topLeft.data(KeyedRole::Wrapped).toBool()))
                    scheduleDelayedItemsLayout();
            });
    connect(m_tree, &KeyedTree::wrappedRowsChanged, this, &KeyedTreeView::followWrappedRows);
    followWrappedRows();
}

void KeyedTreeView::followWrappedRows()
{
    setUniformRowHeights(!m_tree->hasWrappedRows());
    scheduleDelayedItemsLayout();
}

void KeyedTreeView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    // A wrapped row takes other lines at another width.
    if (m_tree->hasWrappedRows())
        scheduleDelayedItemsLayout();
}

void KeyedTreeView::tellUser(const QString &key, void (KeyedTreeView::*signal)(const QString &))
{
    // The loaders fill the selected node.
    const auto unread = [this, &key] {
        return m_tree->selectedKey() == key && m_tree->isUnread(key);
    };
    const QModelIndex index = m_tree->indexOf(key);
    const bool saysItself =
        unread() && m_tree->model()->rowCount(index) == m_tree->node(key).childCount();
    if (saysItself) {
        m_tree->readAgain(key);
    }
    emit(this->*signal)(key);
    if (!saysItself && unread() && m_tree->lastReadTry(key) <= m_actionStart)
        m_tree->readAgain(key);
}

void KeyedTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    m_actionStart = m_tree->unreadChanges();
}

void KeyedTreeView::showEvent(QShowEvent *event)
{
    QTreeView::showEvent(event);
    m_actionStart = m_tree->unreadChanges();
}

void KeyedTreeView::keyPressEvent(QKeyEvent *event)
{
    // A node reached with the keyboard is chosen as a clicked one is, so that the windows
    // showing the selected node's details follow it.
    const QString before = m_tree->selectedKey();
    QTreeView::keyPressEvent(event);
    const QString after = m_tree->selectedKey();
    // A node newly reached is new to every window, which reads it as it reads any node it comes
    // to (some as the key goes up).
    if (after != before && !after.isEmpty())
        emit nodeClicked(after);
    m_actionStart = m_tree->unreadChanges();
}

void KeyedTreeView::keyReleaseEvent(QKeyEvent *event)
{
    QTreeView::keyReleaseEvent(event);
    m_actionStart = m_tree->unreadChanges();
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
        tellUser(key, &KeyedTreeView::nodeExpanded);
    else
        emit nodeCollapsed(key);
}
