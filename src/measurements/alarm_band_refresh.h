// Shows the state of the shared alarm-status record on the alarm band of the main command bar.
#pragma once

class CommandBar;
class Connection;

// A window with a database tree whose alarm icons follow the hierarchy's alarm levels. The
// refresh renews the icons of every loaded window that implements it when the record carries a
// stamp this copy has not acted on.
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
// does. Nothing is ever shown to the user.
void RefreshAlarmStatus(CommandBar &bar, Connection *connection);

// Renews the alarm icons of every loaded window with a database tree, in load order.
void RefreshAlarmTrees();

} // namespace modONLINE
