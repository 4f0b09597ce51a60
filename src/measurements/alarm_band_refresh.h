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

// While no database is connected (or `connection` is null) disables butARefresh and says on the
// band that the record was not read, leaving the band shown or hidden as it was. Otherwise hides
// bandToolAlarm while "AlarmStatus" "Enable" is not above 0, and else shows it with the record's
// state read through `connection`, or with "Not read" and the reason when it could not be read:
// the date never stays from an earlier read, which may have been of another database. Then
// butDARefresh of the Database menu takes the state of butARefresh, and it and its separator
// show exactly while the band does. Nothing is ever shown to the user beyond the band. False
// when another program's lock kept the record from being read, so that a look that must not wait
// for it (the timer's) looks again at its next tick.
[[nodiscard]] bool RefreshAlarmStatus(CommandBar &bar, Connection *connection);

// Renews the alarm icons of every tree of every loaded window, in load order, on
// MainConnection.
void RefreshAlarmTrees();

} // namespace modONLINE
