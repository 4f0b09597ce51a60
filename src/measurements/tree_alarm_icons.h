// The alarm pictures of a database tree: each node shows the stored alarm level of its row.
#pragma once

#include <QChar>

class Connection;
class KeyedTree;
class QVariant;

namespace modDatabase {

// Whether the trees show alarm pictures: the per-user setting "AlarmStatus" "Enable" (default
// "1") reads as exactly 1.
bool TreeAlarmIconsShown();

// The picture a node of the kind of `letter` gets when it is added with the stored FlagAlarm of
// its row: the picture of that level while the trees show alarm pictures, `plain` otherwise and
// for a level that is Null, not a number or outside 0 to 3. The tree fills read the level with
// the rows they add, so a fill gives its new nodes their pictures without another read.
int NewNodeImage(QChar letter, const QVariant &storedLevel, int plain, bool alarmIconsShown);

// Unless the trees show alarm pictures, changes nothing. Otherwise reads the FlagAlarm of the
// plants, machines, points and directions the tree holds, one statement for each of these
// kinds it holds, and gives every node, in collection order, the picture for its kind and
// level. The root, keys that do not parse, rows that are gone, failed reads and levels outside
// 0 to 3 leave the picture as it is. Windows with trees implement AlarmIconTreeWindow by calling
// this on MainConnection after an alarm update.
void RefreshTreeAlarmIcons(Connection &connection, KeyedTree &tree);

} // namespace modDatabase
