#include "shell/child_window_arrangement.h"

#include <cmath>
#include <numeric>
#include <utility>

namespace MainCommands {

QList<QRect> TileBands(const QRect &area, int count, Qt::Orientation orientation)
{
    QList<QRect> bands;
    if (count <= 0)
        return bands;
    const bool stacked = orientation == Qt::Horizontal;
    const int length = stacked ? area.height() : area.width();
    const int share = length / count;
    const int extra = length % count;
    int start = stacked ? area.top() : area.left();
    for (int i = 0; i < count; ++i) {
        const int size = share + (i < extra ? 1 : 0);
        bands.append(stacked ? QRect(area.left(), start, area.width(), size)
                             : QRect(start, area.top(), size, area.height()));
        start += size;
    }
    return bands;
}

std::vector<int> MachinePlotOrder(const std::vector<std::int32_t> &nrOrders)
{
    std::vector<int> order(nrOrders.size());
    std::iota(order.begin(), order.end(), 0);
    // This exchange sort puts windows of the same number in the reverse of their load order,
    // which users know from the machine plots; a stable sort would not.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            if (nrOrders[order[i]] >= nrOrders[order[j]])
                std::swap(order[i], order[j]);
        }
    }
    return order;
}

QSize MachinePlotSize(const QSize &clientArea)
{
    // The third is taken in whole pixels downwards: three plots rounded up would pass the
    // area's lower edge by a pixel and cut the third one's border.
    return {int(std::lround(clientArea.width() * 0.48)), clientArea.height() / 3};
}

} // namespace MainCommands
