// The selection view's tree pointer: a press selects the node under it and arms the drag of a
// trend node; moving the pointer with the button down drags the node, with its caption in a
// label over the pointer; releasing it over the list adds the node there. The tree keeps the
// pointer while its button is down, so every step of the drag arrives at the tree.
#include "trends/forms/frmViewLoad.h"

#include "platform/views/forms/keyed_tree_view.h"
#include "platform/views/forms/list_items_view.h"
#include "platform/views/keyed_tree.h"
#include "trends/selection_view.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>

bool frmViewLoad::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == List2->viewport()) {
        // Once an item of the list is dragged, no tree node can be dropped any more.
        if (event->type() == QEvent::MouseMove && itemList->isListDrag())
            isTreeDrag = false;
        return false;
    }
    if (watched != tvTreeView->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return treeMousePress(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return treeMouseMove(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return treeMouseRelease(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonDblClick:
        // The first press of the double click has selected the node.
        AddSelectedNode();
        return false;
    default:
        return false;
    }
}

bool frmViewLoad::treeMousePress(QMouseEvent *event)
{
    const QString remembered = tree().selectedKey();
    const QString key = tvTreeView->keyAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        leftPressed = true;
        pressPoint = event->position().toPoint();
    }
    if (key.isEmpty()) {
        // Empty space keeps the node selected before, and nothing may be dropped.
        tree().select(remembered);
        isTreeDrag = false;
        return true;
    }
    tree().select(key);
    NodeClick();
    isTreeDrag = SelectionView::IsTrendNodeKey(key);
    if (isTreeDrag)
        treeDragMode = true;
    return false;
}

bool frmViewLoad::treeMouseMove(QMouseEvent *event)
{
    if (!leftPressed || !(event->buttons() & Qt::LeftButton))
        return false;
    if (!treeDragging) {
        // Without a drag the pointer does not sweep the selection over the tree either.
        if (!treeDragMode)
            return true;
        if ((event->position().toPoint() - pressPoint).manhattanLength()
            < QApplication::startDragDistance())
            return true;
        startTreeDrag();
    }
    dragOver(event->globalPosition().toPoint());
    return true;
}

bool frmViewLoad::treeMouseRelease(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        leftPressed = false;
    if (!treeDragging)
        return false;
    // A drop anywhere on the list adds the node at its end; elsewhere nothing is added.
    if (isTreeDrag && overList(event->globalPosition().toPoint())) {
        AddSelectedNode();
        isTreeDrag = false;
    }
    endTreeDrag();
    return true;
}

void frmViewLoad::startTreeDrag()
{
    treeDragging = true;
    Label6->setText(tree().node(tree().selectedKey()).text());
    Label6->adjustSize();
    Label6->move(0, 0);
    Picture1->resize(Label6->width() + 2, Label6->height() + 2);
    Shape1->setGeometry(Picture1->rect());
    Shape1->raise();
    dragOffset = SelectionView::DragLabelOffset(Picture1->contentsRect().size());
    Picture1->raise();
}

QWidget *frmViewLoad::dragPartAt(const QPoint &globalPos)
{
    const QPoint local = mapFromGlobal(globalPos);
    if (!rect().contains(local))
        return nullptr;
    for (QWidget *w = childAt(local); w && w != this; w = w->parentWidget()) {
        if (w == Command1 || w == Command2 || w == Label2 || w == StatusBar1)
            return w;
        // The tree and the list follow the drag of a trend node only.
        if (w == tvTreeView || w == List2)
            return isTreeDrag ? w : nullptr;
    }
    return this;
}

void frmViewLoad::dragOver(const QPoint &globalPos)
{
    QWidget *part = dragPartAt(globalPos);
    QWidget *viewport = tvTreeView->viewport();
    if (!part) {
        Picture1->hide();
        Label6->setEnabled(false);
        viewport->setCursor(Qt::ForbiddenCursor);
        return;
    }
    const QPoint partTopLeft = part == this ? QPoint() : part->mapTo(this, QPoint());
    if (const auto place =
            SelectionView::DragLabelPlace(partTopLeft, part->mapFromGlobal(globalPos), dragOffset))
        Picture1->move(*place);
    Picture1->show();
    Picture1->raise();
    // Only the list takes the node, as a copy.
    const bool onList = part == List2;
    Label6->setEnabled(onList);
    viewport->setCursor(onList ? Qt::DragCopyCursor : Qt::ForbiddenCursor);
}

bool frmViewLoad::overList(const QPoint &globalPos) const
{
    return List2->isVisible() && List2->rect().contains(List2->mapFromGlobal(globalPos));
}

void frmViewLoad::endTreeDrag()
{
    treeDragging = false;
    treeDragMode = false;
    isTreeDrag = false;
    Picture1->hide();
    Label6->setEnabled(false);
    tvTreeView->viewport()->unsetCursor();
}
