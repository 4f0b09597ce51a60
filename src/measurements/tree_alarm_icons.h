// The alarm pictures of a database tree: each node shows the stored alarm level of its row.
#pragma once

class Connection;
class KeyedTree;

namespace modDatabase {

// Unless "AlarmStatus" "Enable" (default "1") reads as exactly 1, changes nothing. Otherwise
// gives every plant, machine, point and direction node of the tree, in collection order, the
// picture for its kind and the FlagAlarm of its row (one query a node). The root, keys that do
// not parse, rows that are gone, failed queries and levels outside 0 to 3 leave the picture as
// it is. Windows with trees implement AlarmIconTreeWindow by calling this on MainConnection.
void RefreshTreeAlarmIcons(Connection &connection, KeyedTree &tree);

} // namespace modDatabase
