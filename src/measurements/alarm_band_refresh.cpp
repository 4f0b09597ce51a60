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
    return ok && VB::roundHalfEven(value) > 0;
}

void showState(CommandBar &bar, const AlarmBandState &state)
{
    if (CommandTool *refresh = bar.tool(QStringLiteral("butARefresh"))) {
        refresh->setEnabled(state.refreshEnabled);
        refresh->setChecked(state.refreshPressed);
        refresh->setTipText(state.refreshTooltip);
        refresh->setCaption(state.refreshTooltip);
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
        if (auto *own = dynamic_cast<AlarmIconTreeWindow *>(window)) {
            own->RefreshTreeAlarmIcons();
            continue;
        }
        // Every tree the window holds, whatever view shows it.
        Connection *connection = openMainConnection();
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

    if (!globals().ServerConnected) {
        refresh->setEnabled(false);
    } else if (!bandEnabled()) {
        band->setVisible(false);
    } else {
        const std::optional<AlarmBandState> state =
            connection ? LookAtAlarmStatus(*connection) : AlarmBandStateFor(std::nullopt, 0);
        if (!state)
            return false;
        band->setVisible(true);
        showState(bar, *state);
        if (state->refreshTrees)
            RefreshAlarmTrees();
    }

    if (CommandTool *menuRefresh = bar.tool(QStringLiteral("butDARefresh"))) {
        menuRefresh->setEnabled(refresh->enabled());
        menuRefresh->setChecked(refresh->checked());
        menuRefresh->setVisible(band->visible());
    }
    if (CommandTool *separator = bar.tool(QStringLiteral("Tool163")))
        separator->setVisible(band->visible());
    return true;
}

} // namespace modONLINE
