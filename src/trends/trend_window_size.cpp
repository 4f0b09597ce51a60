/*
 * Sizes a new child window as a share of the child area less its frame, or gives the designed size
 * before layout; a small result is raised toward the minimum only as far as the room allows.
 */
#include "trends/trend_window_size.h"

#include <algorithm>

namespace Trends {

QSize NewWindowSize(const QSize &area, const QSize &frame, const QSize &designed, const QSize &minimum)
{
    if (area.isEmpty())
        return designed;
    const auto within = [](int wanted, int least, int room) {
        return std::max(wanted, std::min(least, room));
    };
    const QSize room = (area - frame).expandedTo(QSize(0, 0));
    return {within(int(0.48 * area.width()) - frame.width(), minimum.width(), room.width()),
            within(area.height() / 3 - frame.height(), minimum.height(), room.height())};
}

} // namespace Trends
