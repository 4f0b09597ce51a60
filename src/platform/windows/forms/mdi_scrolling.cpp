#include "platform/windows/forms/mdi_scrolling.h"

#include "platform/windows/scroll_into_view.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

namespace MdiScrolling {

void showScrollBarsAsNeeded(QMdiArea &area)
{
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void bringIntoView(QMdiArea &area, QMdiSubWindow *window)
{
    if (!window || window->mdiArea() != &area || !window->isVisible() || window->isMaximized())
        return;
    // The scroll bars that the last placements called for appear or go first (the area shows or
    // hides them in a queued call): they take from the view.
    QCoreApplication::sendPostedEvents(&area, QEvent::MetaCall);
    const QPoint move = ScrollIntoView::contentsMove(area.viewport()->rect(), window->geometry());
    // A scroll bar's value grows as the contents move up or left.
    if (move.x() != 0)
        area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->value() - move.x());
    if (move.y() != 0)
        area.verticalScrollBar()->setValue(area.verticalScrollBar()->value() - move.y());
}

void scrollToOrigin(QMdiArea &area)
{
    // The area keeps 0 inside its scroll range whatever its windows do, so placements made from
    // here never push the scroll bars' values out of range and the windows with them.
    area.horizontalScrollBar()->setValue(0);
    area.verticalScrollBar()->setValue(0);
}

} // namespace MdiScrolling
