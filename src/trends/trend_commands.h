// The commands of the Trend menu over the open trend windows, and the refresh of every trend
// window that the database editor asks for when it closes.
#pragma once

#include "trends/trend_command_target.h"

#include <QList>
#include <QString>

class CommandBar;
class QObject;

namespace MainCommands {

extern const QString TrendWindowName;     // "frmTrend"
extern const QString METrendWindowName;   // "frmMETrend"

// The loaded windows loaded under exactly this window name, in load order.
QList<QObject *> OpenWindowsOf(const QString &windowName);

// The active child window as a trend window of the given kind; null when it is none.
TrendCommandTarget *ActiveTrendOf(QObject *active, const QString &windowName);

// Grid on or off in the active trend or manual-entry trend window only.
void ToggleTrendGrid(QObject *active);
// Alarm zones: every open window of the active window's kind takes the opposite of the active
// window's state; the other kind is not touched.
void ToggleAlarmLimits(QObject *active);
// The active trend window's Y range given to the trend windows linked by LinkLevel; nothing
// changes when the active window holds no trend of its direction, which has no range to give.
void MakeSameAmplitude(QObject *active);
// Cursor synchronisation: reverses the check mark of butTSincroCursor and stores it under
// "Trend" "SincroCursor".
void ToggleSyncCursor(CommandBar &bar);
// LinkLevel 0 (all), 1 (the same machine) or 2 (the same point), stored under "Trend"
// "LevelSincro". Nothing is redrawn and no check mark changes.
void SetLinkLevel(std::uint8_t level);

// A member of the active child window (Copy2Clip, ...); nothing when the window has none.
void CallActiveMember(QObject *active, void (TrendCommandTarget::*member)());

// Reads and redraws every open trend window, letting pending events run after each one;
// manual-entry trend windows are left as they are.
void RefreshAllForms();

} // namespace MainCommands
