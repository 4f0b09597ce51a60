// The database editor's list of the values of a manual-entry, temperature or speed point.
#pragma once

#include <QtGlobal>

class Connection;
class ListItems;

namespace modManualEntry {

// Pictures of the rows in ImageListTree by alarm code.
namespace ValuePicture {
constexpr int NoCode = 53;
constexpr int Danger = 54;
constexpr int Warning = 55;
constexpr int Ok = 56;
} // namespace ValuePicture

// Lists the newest values of the point (at most the trend buffer), newest first, keyed "HP" and
// the DataID, each with its value in the unit shown and a picture for its alarm code. Point 0
// leaves the rows as they are. The list is sorted on its date column and visible at the end.
// False when the values could not be read (the connection's lastError() says why): the list then
// has its columns and no rows, which the caller must not show as a point without values.
[[nodiscard]] bool FillMEListView(Connection &connection, ListItems &list, qint32 pointId);

} // namespace modManualEntry
