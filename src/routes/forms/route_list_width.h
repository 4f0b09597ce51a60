// The width a route list's columns share: the list view's inside, less room for a scroll bar.
#pragma once

#include "platform/views/forms/list_items_view.h"
#include "platform/windows/twips.h"

#include <QScrollBar>
#include <QStyle>

namespace RouteListWidth {

// In twips, so that the columns fit without a horizontal scroll bar, also when the rows need
// a vertical one; the view gives any room left over to the columns.
inline double Of(const ListItemsView &view)
{
    const int scrollBar = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    return Twips::fromPixelsX(std::max(0, view.width() - 2 * view.frameWidth() - scrollBar));
}

} // namespace RouteListWidth
