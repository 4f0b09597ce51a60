// The geometry of the main window's arrangements of its child windows: bands side by side or
// one above the other, and the order of the machine plots.
#pragma once

#include <QList>
#include <QRect>
#include <cstdint>
#include <vector>

namespace MainCommands {

// `count` rectangles that fill `area`: full-width bands one above the other (Qt::Horizontal,
// as the horizontal tiling lays them) or full-height columns side by side (Qt::Vertical). The
// pixels that do not divide evenly go to the first ones.
QList<QRect> TileBands(const QRect &area, int count, Qt::Orientation orientation);

// The order in which the plot windows are placed, top to bottom, as indexes into `nrOrders`
// (their NrOrder in load order): ascending, and windows of the same number in the reverse of
// their load order.
std::vector<int> MachinePlotOrder(const std::vector<std::int32_t> &nrOrders);

// The size of each plot window: 0.48 of the client area's width and a third of its height, so
// that the first three fill the area's height without passing it.
QSize MachinePlotSize(const QSize &clientArea);

} // namespace MainCommands
