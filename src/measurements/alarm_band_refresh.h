// Shows the state of the shared alarm-status record on the alarm band of the main command bar.
#pragma once

class CommandBar;
class Connection;

// A window whose database trees need more than their icons renewed when the record carries a
// stamp this copy has not acted on. Other windows need nothing: the refresh renews every tree
// (KeyedTree) they hold.
class AlarmIconTreeWindow {
public:
    virtual ~AlarmIconTreeWindow() = default;
    virtual void RefreshTreeAlarmIcons() = 0;
};

namespace modONLINE {

// While no database is connected only disables butARefresh. Otherwise hides bandToolAlarm
// while "AlarmStatus" "Enable" is not above 0, and else shows it with the record's state read
// through `connection` (null reads as a missing record). Then butDARefresh of the Database
// menu takes the state of butARefresh, and it and its separator show exactly while the band
// does. Nothing is ever shown to the user. False, with the band as it was, when another
// program holds the database locked.
[[nodiscard]] bool RefreshAlarmStatus(CommandBar &bar, Connection *connection);

// Renews the alarm icons of every tree of every loaded window, in load order, on
// MainConnection.
void RefreshAlarmTrees();

} // namespace modONLINE
