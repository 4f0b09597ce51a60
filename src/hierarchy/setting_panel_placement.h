// Where the database editor and a setting panel go when the panel opens beside it (twips).
#pragma once

#include <QPointF>

namespace DatabaseEdit {

enum class PanelKind { AlarmLimits, RouteSettings, ManualEntrySettings };

struct PanelGeometry {
    double editorLeft = 0, editorTop = 0, editorWidth = 0;
    double titleHeight = 0;       // the editor's outer height less its inner height
    double panelWidth = 0;
    double screenWidth = 0;       // the route and manual-entry panels centre on the screen
    double mainInnerWidth = 0;    // the alarm panel centres in the main window
    double panelHeight = 0;       // the panel's outer height
    double mainInnerHeight = 0;   // the height of the main window's child area; 0: not known
};

struct PanelPlacement {
    double editorLeft = 0;        // the editor moves across only
    QPointF panelTopLeft;
};

// The alarm panel stands flush against the editor's right edge, the pair centred in the main
// window; the route panel one title height and the manual-entry window two title heights to the
// right of and below the editor's top right corner, the pair centred on the screen. Across,
// nothing is limited: a pair wider than its area starts left of it. Down, a panel that would
// end below the child area (under the status bar) moves up until it ends at the area's
// bottom, but not above the area's top; a panel is never moved down.
PanelPlacement placeBeside(PanelKind kind, const PanelGeometry &g);

} // namespace DatabaseEdit
