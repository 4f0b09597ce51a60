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
void FillMEListView(Connection &connection, ListItems &list, qint32 pointId);

} // namespace modManualEntry
