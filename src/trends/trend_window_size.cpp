#include "trends/trend_window_size.h"

#include <algorithm>

namespace Trends {

QSize NewWindowSize(const QSize &area, const QSize &designed, const QSize &minimum)
{
    if (area.isEmpty())
        return designed;
    const auto within = [](int wanted, int least, int room) {
        return std::max(wanted, std::min(least, room));
    };
    return {within(int(0.48 * area.width()), minimum.width(), area.width()),
            within(area.height() / 3, minimum.height(), area.height())};
}

} // namespace Trends
