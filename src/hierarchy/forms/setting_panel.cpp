#include "hierarchy/forms/setting_panel.h"

bool SettingPanel::allAgreeToLeaveItem(const QList<SettingPanel *> &panels, std::int32_t id)
{
    for (SettingPanel *asked : panels) {
        if (!asked->agreeToLeaveItem(id)) {
            withdrawLeaves(panels);
            return false;
        }
    }
    return true;
}

void SettingPanel::withdrawLeaves(const QList<SettingPanel *> &panels)
{
    for (SettingPanel *asked : panels)
        asked->withdrawLeave();
}
