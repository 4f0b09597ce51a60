// Where the limit charts count the place they open at when none is stored: the top-left corner
// of the main window's child area on the screen, in twips, so that a chart opened for the first
// time stands in the program's working area and not over the main window's title, menu and
// toolbar at the screen's corner.
#pragma once

#include "platform/windows/twips.h"

#include <QMdiArea>
#include <QPointF>
#include <QWidget>

namespace ChartOrigin {

// The corner of the child area of the main window that `owner` belongs to; the corner of the
// outermost window's inner area when it has none.
inline QPointF of(const QWidget &owner)
{
    const QWidget *top = &owner;
    while (top->parentWidget())
        top = top->parentWidget();
    const QWidget *area = top;
    if (const auto *children = top->findChild<QMdiArea *>())
        area = children->viewport();
    const QPoint corner = area->mapToGlobal(QPoint(0, 0));
    return {Twips::fromPixelsX(corner.x()), Twips::fromPixelsY(corner.y())};
}

} // namespace ChartOrigin
