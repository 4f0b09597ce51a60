/*
 * Sorts database tree nodes by the letter of their parsed key: direction nodes ("D") and the point
 * letters H, T and Z become trend items, and every other node or unparsable key is refused.
 * ItemOfNode and IsTrendNodeKey apply the same letter test, so what may be dragged is what becomes
 * an item, and ItemsToOpen filters the list through it too. The drag-label helpers are plain
 * arithmetic on points the caller measures.
 */
#include "trends/selection_view.h"

#include "shared/tree_node_key.h"

#include <QSize>
#include <cmath>

namespace SelectionView {

namespace {

// The point letters that are items on their own; "D" is tested apart because it takes a fixed
// picture.
bool isPointLetter(QChar letter)
{
    return letter == QLatin1Char('H') || letter == QLatin1Char('T') || letter == QLatin1Char('Z');
}

} // namespace

std::optional<NodeItem> ItemOfNode(const TreeNodeTexts &node)
{
    const std::optional<modDatabase::TreeNodeKey> key = modDatabase::ParseTreeNodeKey(node.key);
    if (!key)
        return std::nullopt;
    const QString path = node.grandparentText + QLatin1Char('\\') + node.parentText
                         + QLatin1Char('\\') + node.text;
    if (key->letter == QLatin1Char('D'))
        return NodeItem{node.key, path, DirectionItemImage};
    if (isPointLetter(key->letter))
        return NodeItem{node.key, path, node.image};
    return std::nullopt;
}

bool IsTrendNodeKey(const QString &key)
{
    const std::optional<modDatabase::TreeNodeKey> node = modDatabase::ParseTreeNodeKey(key);
    return node && (node->letter == QLatin1Char('D') || isPointLetter(node->letter));
}

QStringList ItemsToOpen(const QStringList &keys, const QList<int> &smallImages)
{
    QStringList open;
    for (int i = 0; i < keys.size(); ++i)
        if (IsTrendNodeKey(keys[i]) && smallImages.value(i) != ShownItemImage)
            open << keys[i];
    return open;
}

std::optional<QPoint> DragLabelPlace(QPoint partTopLeft, QPoint pointerInPart, QPointF offset)
{
    if (pointerInPart.x() == 0 || pointerInPart.y() == 0)
        return std::nullopt;
    // Each sum is rounded with lround, halves away from zero: 10 + 5 + (-7.5) = 7.5 becomes 8.
    return QPoint(int(std::lround(partTopLeft.x() + pointerInPart.x() + offset.x())),
                  int(std::lround(partTopLeft.y() + pointerInPart.y() + offset.y())));
}

QPointF DragLabelOffset(QSize labelInnerSize)
{
    // A 40 by 20 label gives (-20, -22): its centre sits over the pointer and its bottom edge 2
    // pixels above it.
    return QPointF(-0.5 * labelInnerSize.width(), -1.1 * labelInnerSize.height());
}

} // namespace SelectionView
