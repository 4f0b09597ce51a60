// Where a setting panel goes down the main window's child area when the editor opens it.
#include "hierarchy/setting_panel_placement.h"

#include <gtest/gtest.h>

namespace SettingPanelPlacementTest {

using namespace DatabaseEdit;

TEST(PanelPlacementDown, APanelThatWouldEndBelowTheChildAreaMovesUpButNeverDown)
{
    struct Case {
        const char *name;
        PanelKind kind;
        double editorTop;
        double areaHeight;   // 0: not known
        double expectedTop;
    };
    // The alarm panel of 6600 twips with its title; the other panels one and two title heights
    // of 300 below the editor's top.
    const Case cases[] = {
        {"fits", PanelKind::AlarmLimits, 400, 9000, 400},
        {"ends at the bottom", PanelKind::AlarmLimits, 2400, 9000, 2400},
        {"would end below", PanelKind::AlarmLimits, 3000, 9000, 2400},
        {"at 1024 x 768", PanelKind::AlarmLimits, 2700, 8400, 1800},
        {"taller than the area", PanelKind::AlarmLimits, 400, 6000, 0},
        {"area not known", PanelKind::AlarmLimits, 3000, 0, 3000},
        {"editor above the area", PanelKind::AlarmLimits, -2900, 6000, -2900},
        {"route panel below", PanelKind::RouteSettings, 2400, 9000, 2400},
        {"route panel fits", PanelKind::RouteSettings, 400, 9000, 700},
        {"manual entry below", PanelKind::ManualEntrySettings, 2400, 9000, 2400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PanelGeometry g;
        g.editorLeft = 500;
        g.editorTop = c.editorTop;
        g.editorWidth = 8200;
        g.titleHeight = 300;
        g.panelWidth = 4725;
        g.panelHeight = 6600;
        g.screenWidth = 28800;
        g.mainInnerWidth = 20000;
        g.mainInnerHeight = c.areaHeight;
        const PanelPlacement unlimited = [&] {
            PanelGeometry open = g;
            open.mainInnerHeight = 0;
            return placeBeside(c.kind, open);
        }();
        const PanelPlacement p = placeBeside(c.kind, g);
        EXPECT_EQ(p.panelTopLeft.y(), c.expectedTop);
        // Across, and for the editor, nothing changes.
        EXPECT_EQ(p.panelTopLeft.x(), unlimited.panelTopLeft.x());
        EXPECT_EQ(p.editorLeft, unlimited.editorLeft);
    }
}

} // namespace SettingPanelPlacementTest
