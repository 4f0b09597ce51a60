// The list of everything of one machine that can be shown as a trend: each measuring direction
// with stored measurements (only those the active filter's route includes, while one is active)
// and each manual-entry, temperature and speed point, keyed by their tree keys.
#pragma once

#include <QString>
#include <cstdint>

class Connection;
class ListItems;

namespace modDatabase {

// The pictures of the rows, positions in ImageListTree.
namespace TrendItemPicture {
constexpr int Direction = 25;
constexpr int ManualEntryPoint = 53;
constexpr int TemperaturePoint = 65;
constexpr int SpeedPoint = 70;
} // namespace TrendItemPicture

// The column that holds each row's point order (hidden).
constexpr int TreeOrderColumn = 1;

// The directions statement: every direction of the machine that has rows in Data, once each,
// restricted to the directions the route includes when routeId is not 0; in the form of the
// connection's engine.
QString DirectionsWithDataSql(bool oracle, std::int32_t machineId, std::int32_t routeId);

// Empties the list of rows and columns, gives it the column "Selected directions" (0.9 of
// `listWidthTwips` wide) and the hidden order column, and lists the machine's directions with
// measurements ("D" + DirectionID, "machine\point\direction", picture 25) and its manual-entry
// points ("H", "T" or "Z" + PointID, "machine\point", pictures 53, 65, 70), whatever the route.
// The rows are sorted by their point's TreeOrder as a number, the directions of one point in the
// order read; the first row is selected. MachineID 0 lists nothing. A statement that fails adds
// none of its rows; the other still runs. False when a statement failed (the connection says why,
// when it was the last). The hourglass shows for the whole call.
[[nodiscard]] bool FillDirectionsWithData(Connection &connection, ListItems &list, double listWidthTwips,
                                          std::int32_t machineId, std::int32_t routeId);

} // namespace modDatabase
