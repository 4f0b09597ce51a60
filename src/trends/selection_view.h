// The decisions of the selection view, apart from its widgets: which database tree nodes become
// trend items and how they read, which items Show opens, and where the label of a dragged node
// follows the pointer.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>

namespace SelectionView {

// The tree pictures the list uses: a direction waiting to be shown, and an item already shown.
constexpr int DirectionItemImage = 25;
constexpr int ShownItemImage = 27;

// What a tree node adds to the list.
struct NodeItem {
    QString key;
    QString text;
    int smallImage = 0;
};

// A database tree node as the view reads it: its key, picture and caption, and the captions of
// its parent and grandparent.
struct TreeNodeTexts {
    QString key;
    int image = 0;
    QString text;
    QString parentText;
    QString grandparentText;
};

// The trend item a node stands for: a direction ("D") reads machine\point\direction with the
// direction item picture; a manual-entry, temperature or speed point ("H", "T", "Z") reads
// plant\machine\point with its own tree picture. Nothing for any other node (root, plant,
// machine, vibration point) or a key that is no tree key.
std::optional<NodeItem> ItemOfNode(const TreeNodeTexts &node);

// Whether a node may be dragged onto the list: the nodes ItemOfNode takes.
bool IsTrendNodeKey(const QString &key);

// The items Show opens, in list order: those of a trend kind whose picture is not yet the shown
// picture. `keys` and `smallImages` run in parallel.
QStringList ItemsToOpen(const QStringList &keys, const QList<int> &smallImages);

// Where the drag label goes while the pointer moves over one part of the window: the part's
// top-left corner in the window, plus the pointer in the part, plus the label's offset from the
// pointer. Nothing (the label stays where it is) while either pointer coordinate is 0.
std::optional<QPoint> DragLabelPlace(QPoint partTopLeft, QPoint pointerInPart, QPointF offset);

// The label's offset from the pointer: centred across it and standing just above it.
QPointF DragLabelOffset(QSize labelInnerSize);

} // namespace SelectionView
