// A setting panel that the database editor opens beside itself for the selected item: the
// alarm limits or route settings of a direction, or the settings of a manual-entry point.
#pragma once

#include "shared/held_answers.h"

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
    [[nodiscard]] virtual std::int32_t itemId() const = 0;
    // Another item first stores the unsaved changes of the one held; when the database refuses
    // them, the user chooses whether to keep them. False when the panel keeps its item and what
    // was typed for it: the caller then neither names nor reads the other item in it.
    [[nodiscard]] virtual bool setItemId(std::int32_t id) = 0;
    // The first step of a move that takes several panels to another item at once (a click on a
    // direction takes the alarm and the route panel along): the panel stores the unsaved changes
    // of the item it holds and asks about a refused store, but moves and drops nothing. The
    // PanelMove that asked holds the answer, so that setItemId(id) inside it moves without asking
    // again. A panel without this step moves here at once, so it must be the only panel that
    // follows its kind of item.
    [[nodiscard]] virtual HeldAnswer askToLeaveItem(std::int32_t id)
    {
        return setItemId(id) ? HeldAnswer::Go : HeldAnswer::Keep;
    }
    // Loads the held item's settings into the panel and clears its changed flag. A panel that
    // cannot read them says why and names the item in place of its values, holds none of them
    // and stores nothing until the user's next action in it reads them.
    virtual void UpdateControls() = 0;
    // The first pane of the panel's status bar (the manual-entry panel shows the point's path).
    virtual void UpDateStatusBar(const QString &text) { (void)text; }
};

// One move of the panels that follow one item to another (a click in an editor's tree), as one
// decision, as a close is: each panel is asked once (askToLeaveItem), and the first that the user
// keeps on its item keeps every panel there: no later panel is asked. Whoever moves the panels
// opens one for as long as the move takes; the innermost open move holds the answers, and a
// panel's setItemId inside it takes the answer held for it without asking again.
class PanelMove {
public:
    PanelMove() = default;
    PanelMove(const PanelMove &) = delete;
    PanelMove &operator=(const PanelMove &) = delete;

    [[nodiscard]] static HeldAnswer answerOf(SettingPanel &panel, std::int32_t id);
    // The first panel that keeps its item rather than leave for item `id`; null when every panel
    // agreed, and the caller then moves them (setItemId) while the move is open.
    [[nodiscard]] static SettingPanel *firstKeeping(const QList<SettingPanel *> &panels,
                                                    std::int32_t id);

private:
    HeldAnswers<PanelMove> answers;
};
