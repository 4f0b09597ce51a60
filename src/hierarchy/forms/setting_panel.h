// A setting panel that the database editor opens beside itself for the selected item: the
// alarm limits or route settings of a direction, or the settings of a manual-entry point.
#pragma once

#include <QList>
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
    // The first step of a move that takes several panels to another item at once (a click on a
    // direction takes the alarm and the route panel along): the panel stores the unsaved changes
    // of the item it holds and asks about a refused store, but moves nothing. True when
    // setItemId(id) then moves it without asking again (what the user chose to go on without
    // goes only with the move); false when the panel keeps its item. A panel without this step
    // moves here at once, so it must be the only panel that follows its kind of item.
    [[nodiscard]] virtual bool agreeToLeaveItem(std::int32_t id) { return setItemId(id); }
    // The move the panel agreed to does not come (another panel kept its item): it holds what it
    // held before it was asked, and the next move asks again.
    virtual void withdrawLeave() {}

    // The panels that follow one item to another (a click in an editor's tree) move as one
    // decision, as a close does: each is asked in turn (agreeToLeaveItem), and the first that the
    // user keeps on its item keeps every panel there: no later panel is asked, and the answers
    // given are withdrawn. True when every panel agreed; the caller then moves them
    // (setItemId) and withdraws the answers a panel did not use (withdrawLeaves).
    [[nodiscard]] static bool allAgreeToLeaveItem(const QList<SettingPanel *> &panels, std::int32_t id);
    static void withdrawLeaves(const QList<SettingPanel *> &panels);
    // Loads the held item's settings into the panel and clears its changed flag. A panel that
    // cannot read them says why and names the item in place of its values, holds none of them
    // and stores nothing until the user's next action in it reads them.
    virtual void UpdateControls() = 0;
    // The first pane of the panel's status bar (the manual-entry panel shows the point's path).
    virtual void UpDateStatusBar(const QString &text) { (void)text; }
};
