/*
 * Places the editor and a setting panel beside it: the switch sets the editor's left and the
 * panel's corner for each kind, then one clamp lifts the panel into the main window's child area
 * when that height is known.
 */
#include "hierarchy/setting_panel_placement.h"

#include <algorithm>

namespace DatabaseEdit {

PanelPlacement placeBeside(PanelKind kind, const PanelGeometry &g)
{
    PanelPlacement p;
    switch (kind) {
    case PanelKind::AlarmLimits:
        // For example, an inner width of 12000, an editor 6000 wide and a panel 4000 wide give
        // 6000 - 3000 - 2000 = 1000, with the panel at 7000, so the pair spans 1000 to 11000.
        p.editorLeft = g.mainInnerWidth / 2 - g.editorWidth / 2 - g.panelWidth / 2;
        p.panelTopLeft = QPointF(p.editorLeft + g.editorWidth, g.editorTop);
        break;
    case PanelKind::RouteSettings:
    case PanelKind::ManualEntrySettings: {
        const double offset =
            kind == PanelKind::RouteSettings ? g.titleHeight : 2 * g.titleHeight;
        p.editorLeft = g.screenWidth / 2 - (g.panelWidth + g.editorWidth) / 2;
        p.panelTopLeft = QPointF(p.editorLeft + g.editorWidth + offset, g.editorTop + offset);
        break;
    }
    }
    if (g.mainInnerHeight > 0) {
        // Only ever up: a panel beside an editor that starts above the area stays with it.
        const double lowestTop = std::max(0.0, g.mainInnerHeight - g.panelHeight);
        p.panelTopLeft.setY(std::min(p.panelTopLeft.y(), lowestTop));
    }
    return p;
}

} // namespace DatabaseEdit
