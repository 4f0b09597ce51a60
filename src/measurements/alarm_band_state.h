// What the alarm band of the main window shows for one look at the shared alarm-status record.
#pragma once

#include "measurements/alarm_status.h"

#include <QString>
#include <optional>

class Connection;

namespace modONLINE {

// The states of the band's tools for a connected database whose band is enabled; the main
// window applies them to butARefresh and lblADate.
struct AlarmBandState {
    bool refreshEnabled = true;
    // Pressed: this copy knows of no change that needs an alarm update.
    bool refreshPressed = false;
    QString refreshTooltip;   // message 361 when pressed, 363 when released
    bool dateEnabled = false;
    QString dateCaption;      // LastUpdate as medium date, a line break and long time
    // The record shows a stamp this copy has not acted on: refresh the alarm icons of the trees.
    bool refreshTrees = false;
    // The button shows its state as a picture (a theme icon name) and as its caption, a short
    // form of the tooltip, so that it is never a blank square.
    QString refreshIcon;
    QString refreshCaption;
    // Another program's lock kept the record from being read: a look that must not wait (the
    // timer's) looks again at its next chance.
    bool lockRefused = false;
};

// The band for a read of the record (nullopt: no row), given the LastUpdate this copy last
// acted on. A missing row shows a required update and never refreshes the trees.
AlarmBandState AlarmBandStateFor(const std::optional<AlarmStatusRecord> &record,
                                 double lastUpdateSeen);

// The band for a record that was not read (`why`: the reason, which the refresh tool's tooltip
// gives; `locked` when another program's lock refused it): the date says "Not read", never a date
// of another read, and the refresh tool is released, since this copy does not know that no update
// is needed. The trees are not touched.
AlarmBandState UnreadAlarmBandState(const QString &why, bool locked);

// Reads the record, works out the band and notes a new LastUpdate as acted on
// (LastAlarmUpdateSeen), so that each stamp refreshes the trees once. A record that could not be
// read (another program's lock, a table that is not there) gives the unread band.
[[nodiscard]] AlarmBandState LookAtAlarmStatus(Connection &connection);

} // namespace modONLINE
