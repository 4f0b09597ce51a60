// A setting panel that the database editor opens beside itself for the selected item: the
// alarm limits or route settings of a direction, or the settings of a manual-entry point.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

class SettingPanel {
public:
    virtual ~SettingPanel() = default;

    // The panel's window, shown as a child window of the main window beside the editor.
    virtual QWidget *panelWindow() = 0;
    // The direction (alarm and route panels) or point (manual-entry panel) the panel holds.
    // Another item first stores the unsaved changes of the one held; when the database refuses
    // them, the user chooses whether to keep them. False when the panel keeps its item and what
    // was typed for it: the caller then neither names nor reads the other item in it.
    [[nodiscard]] virtual bool setItemId(std::int32_t id) = 0;
    // Loads the held item's settings into the panel and clears its changed flag. A panel that
    // cannot read them says why and names the item in place of its values, holds none of them
    // and stores nothing until the user's next action in it reads them.
    virtual void UpdateControls() = 0;
    // The first pane of the panel's status bar (the manual-entry panel shows the point's path).
    virtual void UpDateStatusBar(const QString &text) { (void)text; }
};
