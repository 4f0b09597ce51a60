/*
 * Carries out the Trend menu commands against the open trend windows. Windows are found by their
 * registered form name and reached through TrendCommandTarget or DirectionTrendTarget by
 * dynamic_cast, so a window of that name without the interface is passed over. Each command starts
 * from the active window; the alarm and range commands then spread its state to other windows. A
 * direction trend window's grid and range setters only store, so these commands call Desenare
 * after them. Settings go under the "Trend" section of the application's settings.
 */
#include "trends/trend_commands.h"
#include "shared/ini_settings.h"

#include "platform/windows/command_bar.h"
#include "platform/windows/forms_registry.h"
#include "platform/system/settings.h"
#include "shared/action_lock_wait.h"
#include "shared/globals.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>

namespace MainCommands {

const QString TrendWindowName = QStringLiteral("frmTrend");
const QString METrendWindowName = QStringLiteral("frmMETrend");

namespace {

using modGeneral::AppName;
const QString TrendSection = QStringLiteral("Trend");
constexpr std::uint8_t OnScreen = 0;

// Keeps the windows of that name whose object implements Target, in the order OpenWindowsOf gives.
template <typename Target> QList<Target *> targetsOf(const QString &windowName)
{
    QList<Target *> targets;
    for (QObject *window : OpenWindowsOf(windowName)) {
        if (auto *target = dynamic_cast<Target *>(window))
            targets.append(target);
    }
    return targets;
}

DirectionTrendTarget *activeDirectionTrend(QObject *active)
{
    return dynamic_cast<DirectionTrendTarget *>(ActiveTrendOf(active, TrendWindowName));
}

} // namespace

QList<QObject *> OpenWindowsOf(const QString &windowName)
{
    QList<QObject *> windows;
    for (QObject *window : Forms::all()) {
        if (Forms::nameOf(window) == windowName)
            windows.append(window);
    }
    return windows;
}

TrendCommandTarget *ActiveTrendOf(QObject *active, const QString &windowName)
{
    // The name is tested before the cast, so a window with the interface under another name is
    // refused.
    if (!active || Forms::nameOf(active) != windowName)
        return nullptr;
    return dynamic_cast<TrendCommandTarget *>(active);
}

void ToggleTrendGrid(QObject *active)
{
    if (DirectionTrendTarget *trend = activeDirectionTrend(active)) {
        // Only the trend window is drawn here; the manual-entry window redraws itself when its
        // state is set.
        trend->setShowGrid(!trend->ShowGrid());
        trend->Desenare(OnScreen);
    } else if (TrendCommandTarget *meTrend = ActiveTrendOf(active, METrendWindowName)) {
        meTrend->setShowGrid(!meTrend->ShowGrid());
    }
}

void ToggleAlarmLimits(QObject *active)
{
    if (DirectionTrendTarget *trend = activeDirectionTrend(active)) {
        // The new state is read once from the active window, so windows already out of step all
        // end up equal rather than each being flipped.
        const bool shown = !trend->ShowAlarm();
        for (DirectionTrendTarget *window : targetsOf<DirectionTrendTarget>(TrendWindowName)) {
            window->setShowAlarm(shown);
            window->Desenare(OnScreen);
        }
    } else if (TrendCommandTarget *meTrend = ActiveTrendOf(active, METrendWindowName)) {
        const bool shown = !meTrend->ShowAlarm();
        for (TrendCommandTarget *window : targetsOf<TrendCommandTarget>(METrendWindowName))
            window->setShowAlarm(shown);
    }
}

void MakeSameAmplitude(QObject *active)
{
    DirectionTrendTarget *trend = activeDirectionTrend(active);
    // A window that holds no trend of its direction has no range to give: what its ranges keep
    // is none of its direction's (the item shown before, or nothing), so nothing changes.
    if (!trend || !trend->TrendLoaded())
        return;
    // A measure outside 1 to 3 returns before any window changes.
    float range = 0;
    switch (trend->TypeGrafic()) {
    case 1: range = trend->RangeRMS(); break;
    case 2: range = trend->RangeBC(); break;
    case 3: range = trend->RangeEN(); break;
    default: return;
    }
    const std::int32_t machine = trend->MachineID();
    const std::int32_t point = trend->PointID();
    const std::uint8_t level = globals().LinkLevel;

    for (DirectionTrendTarget *window : targetsOf<DirectionTrendTarget>(TrendWindowName)) {
        // Level 0 links every trend window, 1 those of the active window's machine, 2 those of its
        // point; any other level links none, so nothing is redrawn.
        const bool linked = level == 0 || (level == 1 && window->MachineID() == machine)
                            || (level == 2 && window->PointID() == point);
        if (!linked)
            continue;
        // A window showing another measure takes the range as that measure's range.
        window->setGetRangeY(range);
        window->Desenare(OnScreen);
    }
}

void ToggleSyncCursor(CommandBar &bar)
{
    // A bar without that tool leaves both the check mark and the stored setting as they were.
    CommandTool *tool = bar.tool(QStringLiteral("butTSincroCursor"));
    if (!tool)
        return;
    tool->setChecked(!tool->checked());
    // The value stored is the state after the flip.
    Settings::SaveSetting(AppName, TrendSection, QStringLiteral("SincroCursor"),
                          tool->checked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void SetLinkLevel(std::uint8_t level)
{
    globals().LinkLevel = level;
    Settings::SaveSetting(AppName, TrendSection, QStringLiteral("LevelSincro"),
                          QString::number(level));
}

void CallActiveMember(QObject *active, void (TrendCommandTarget::*member)())
{
    // The cast fails for a child that is not a trend window, so the command does nothing there.
    if (auto *target = dynamic_cast<TrendCommandTarget *>(active))
        (target->*member)();
}

void RefreshAllForms()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Windows are held through QPointer, which turns null when a window is destroyed;
    // processEvents below can close windows before their turn, and the cast of null skips them.
    QList<QPointer<QObject>> windows;
    for (QObject *window : OpenWindowsOf(TrendWindowName))
        windows.append(window);
    // A database another program holds locked costs the first window the wait, not each one.
    ActionLockWait lockWait;
    for (const QPointer<QObject> &window : windows) {
        // A window that closed while an earlier one let events run is passed over.
        if (auto *trend = dynamic_cast<DirectionTrendTarget *>(window.data())) {
            trend->RefreshTREND();
            // The lock wait is told of each finished read before pending events run, so the
            // application stays responsive between windows.
            lockWait.afterStep();
            QCoreApplication::processEvents();
        }
    }
    // The wait cursor set at the start is taken off only after every window is done.
    QGuiApplication::restoreOverrideCursor();
}

} // namespace MainCommands
