/*
 * Drives the alarm band of the main command bar. RefreshAlarmStatus picks one of three paths: a
 * no-database state, a hidden band when the Enable setting is off, or a read of the record through
 * LookAtAlarmStatus. showState copies the resulting state onto butARefresh and lblADate. When the
 * read reports a stamp not yet acted on, RefreshAlarmTrees renews the icons of every loaded
 * window's trees. Whichever path ran, the Database menu's refresh item and its separator are then
 * made to follow the band.
 */
#include "measurements/alarm_band_refresh.h"

#include "measurements/alarm_band_state.h"
#include "measurements/tree_alarm_icons.h"
#include "platform/windows/command_bar.h"
#include "platform/sql/connection.h"
#include "platform/windows/forms_registry.h"
#include "platform/views/keyed_tree.h"
#include "platform/system/settings.h"
#include "platform/vb/vb_numbers.h"
#include "shared/globals.h"

#include <QObject>

namespace modONLINE {

namespace {

// "Enable" as a whole number; a text that is no number turns the band off.
bool bandEnabled()
{
    bool ok = false;
    const double value = Settings::GetSetting(QStringLiteral("Tavrel"),
                                              QStringLiteral("AlarmStatus"),
                                              QStringLiteral("Enable"), QStringLiteral("1"))
                             .trimmed()
                             .toDouble(&ok);
    // Rounding is half to even, so an Enable of 0.5 rounds to 0 and keeps the band off, while 0.6
    // rounds to 1 and turns it on.
    return ok && VB::roundHalfEven(value) > 0;
}

void showState(CommandBar &bar, const AlarmBandState &state)
{
    // Each tool is looked up by name and skipped when the bar lacks it, so a bar without lblADate
    // still gets its refresh button set.
    if (CommandTool *refresh = bar.tool(QStringLiteral("butARefresh"))) {
        refresh->setEnabled(state.refreshEnabled);
        refresh->setChecked(state.refreshPressed);
        refresh->setTipText(state.refreshTooltip);
        refresh->setCaption(state.refreshCaption);
        refresh->setIconName(state.refreshIcon);
    }
    if (CommandTool *date = bar.tool(QStringLiteral("lblADate"))) {
        date->setEnabled(state.dateEnabled);
        date->setCaption(state.dateCaption);
    }
}

} // namespace

void RefreshAlarmTrees()
{
    for (QObject *window : Forms::all()) {
        // A window that implements AlarmIconTreeWindow renews its own trees and does not take the
        // generic KeyedTree walk below.
        if (auto *own = dynamic_cast<AlarmIconTreeWindow *>(window)) {
            own->RefreshTreeAlarmIcons();
            continue;
        }
        // Every tree the window holds, whatever view shows it.
        Connection *connection = openMainConnection();
        // The connection is fetched again for each window that takes the generic path; when it is
        // null, that window's trees are left as they are.
        if (!connection)
            continue;
        for (KeyedTree *tree : window->findChildren<KeyedTree *>())
            modDatabase::RefreshTreeAlarmIcons(*connection, *tree);
    }
}

bool RefreshAlarmStatus(CommandBar &bar, Connection *connection)
{
    CommandBand *band = bar.band(QStringLiteral("bandToolAlarm"));
    CommandTool *refresh = bar.tool(QStringLiteral("butARefresh"));
    if (!band || !refresh)
        return true;

    // Without an open database there is no record to show: the band says so rather than keep
    // what it read of a database that is no longer (or not yet) open.
    const auto noDatabase = [] {
        AlarmBandState state =
            UnreadAlarmBandState(QStringLiteral("No database is open."), false);
        state.refreshEnabled = false;
        return state;
    };
    // Only a lock refusal makes this false; the no-database and disabled paths count as looked at,
    // so the timer does not retry them early.
    bool lookedAt = true;
    if (!globals().ServerConnected) {
        showState(bar, noDatabase());
    } else if (!bandEnabled()) {
        band->setVisible(false);
    } else {
        // A null connection while the server counts as connected still gets the no-database state
        // rather than keeping an older read on the band.
        const AlarmBandState state = connection ? LookAtAlarmStatus(*connection) : noDatabase();
        band->setVisible(true);
        showState(bar, state);
        if (state.refreshTrees)
            RefreshAlarmTrees();
        lookedAt = !state.lockRefused;
    }

    // This runs after every path, so the menu copy mirrors whatever the band tool was left with,
    // including a band hidden just now.
    if (CommandTool *menuRefresh = bar.tool(QStringLiteral("butDARefresh"))) {
        menuRefresh->setEnabled(refresh->enabled());
        menuRefresh->setChecked(refresh->checked());
        menuRefresh->setVisible(band->visible());
    }
    if (CommandTool *separator = bar.tool(QStringLiteral("Tool163")))
        separator->setVisible(band->visible());
    return lookedAt;
}

} // namespace modONLINE
