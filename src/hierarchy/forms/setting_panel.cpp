/*
 * Asks setting panels in turn whether they leave their item, holding each answer within the open
 * PanelMove.
 */
#include "hierarchy/forms/setting_panel.h"

#include <QWidget>

HeldAnswer PanelMove::answerOf(SettingPanel &panel, std::int32_t id)
{
    return HeldAnswers<PanelMove>::answerOf(panel.panelWindow(),
                                            [&panel, id] { return panel.askToLeaveItem(id); });
}

SettingPanel *PanelMove::firstKeeping(const QList<SettingPanel *> &panels, std::int32_t id)
{
    // Asks in list order and stops at the first Keep, so later panels are never asked.
    for (SettingPanel *asked : panels)
        if (answerOf(*asked, id) == HeldAnswer::Keep)
            return asked;
    return nullptr;
}
