// The base of the direction setting panels (alarm limits, route settings): the held direction,
// the changed flag that enables Save, the row of buttons and the status bar along the bottom,
// the child-window frame, and what the panel shows while it could not read its direction.
#pragma once

#include "hierarchy/forms/setting_panel.h"
#include "shared/closing_consent.h"
#include "shared/direction_settings_record.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QStatusBar;
class UnreadPanel;

class DirectionSettingPanel : public QWidget, public SettingPanel, public ClosingConsent {
    Q_OBJECT
public:
    qint32 DirectionID() const { return directionId; }
    // A new direction first stores the pending edits of the one held, for it alone. When the
    // database refuses them, the user is told and asked whether to go on without them; No, the
    // default, keeps the panel on its direction with the edits: false, and nothing else changes.
    // Loads nothing: the opener calls UpdateControls. Forgets the path an opener gave.
    [[nodiscard]] bool setDirectionID(qint32 id);
    // The direction's path as the opener's tree shows it (an opener other than the database
    // editor, after setDirectionID): named in place of the path the panel reads while the panel
    // cannot read the direction, so that the user learns which item is meant. A path given for a
    // direction the panel did not go to (it kept its own) is no path of the one it holds.
    void setTreePath(const QString &path);

    QWidget *panelWindow() override { return this; }
    std::int32_t itemId() const override { return directionId; }
    bool setItemId(std::int32_t id) override { return setDirectionID(id); }
    HeldAnswer askToLeaveItem(std::int32_t id) override;

    // A close asks the panel first: it stores its pending edits, and when the database refuses
    // them the user chooses; the edits the user chose to close without go only with the close.
    HeldAnswer askToClose() override { return askToLeave(Leaving::Close); }

    bool isChanged() const { return changed; }
    // The held direction could not be read: the panel says why in place of its values and reads
    // again at the user's next action in it.
    bool isUnread() const;
    // What it says then (the reason and the direction's path); empty while the direction is read.
    QString unreadText() const;

    void cmdOK_Click();
    void cmdCancel_Click();
    virtual void cmdCopy_Click() = 0;
    virtual void cmdPaste_Click() = 0;
    virtual void Command3_Click() = 0;

    QPushButton *cmdCopy = nullptr;
    QPushButton *cmdPaste = nullptr;
    QPushButton *Command3 = nullptr;   // apply to the whole machine
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel1 = nullptr;   // its one pane: the direction's path

protected:
    // The panel registers under `name`, which is also its object name.
    DirectionSettingPanel(const QString &name, QWidget *parent);

    // What became of a store of the pending edits.
    enum class [[nodiscard]] PendingStore {
        Done,      // stored, or nothing was pending
        Refused,   // the database refused it, for the reason given; the edits stay pending
        Stay,      // not stored, and the user was told why (a box that holds no number)
    };
    // Stores the pending edits of the held direction alone (Save, leaving the direction).
    virtual PendingStore storePending(QString &refusal) = 0;
    // How the panel leaves its direction.
    enum class Leaving { Close, Move };
    // Stores the pending edits before the panel leaves its direction. A refused store is told,
    // and the user chooses: leave without the edits (they are dropped), or keep them (No, the
    // default; a close kept brings the panel to the front). A box that holds no number keeps the
    // panel open, but not from another direction. True when the panel may leave; the answer the
    // close or move under way holds (askToClose, askToLeaveItem) is taken without asking again.
    [[nodiscard]] bool storedBeforeLeaving(Leaving leaving);

    // The buttons along the bottom, wired to the click handlers, and the status bar below them.
    // applyLeft: the place of the apply button in twips.
    void makeButtonsAndStatusBar(double applyLeft);
    // The buttons' tooltips; applyTip is the apply button's.
    void translateButtonTips(const QString &applyTip);
    // The question before the settings of the whole machine are replaced: `oldChanged` names
    // what changes, the user is asked to go on. True on Yes.
    static bool confirmWholeMachine(const QString &oldChanged);

    // The controls that show the direction's values; `makeButtonsAndStatusBar` comes first.
    void setValueControls(const QList<QWidget *> &controls);
    // Reads the held direction's settings into `settings`; a direction without a row (deleted
    // meanwhile) leaves them as they were, and a save writes nothing for it. Why the read failed,
    // empty when it did not.
    [[nodiscard]] QString readSettings(DirectionSettings &settings) const;
    // The held direction could not be read for `reason`: the panel holds no values of it, says
    // why and names the direction (the status pane's path), its values and the buttons that
    // copy, paste, apply or save are disabled, and the user's next action in the panel calls
    // UpdateControls again. Counts the panel as unchanged.
    void showUnread(const QString &reason);
    // The held direction was read: its values take input again, the buttons are as they were
    // before it went unread, and Save is enabled when something changed.
    void showRead();
    // The controls hold what was typed for the direction they show: UpdateControls keeps it
    // rather than reading it over (the editor brings its panels up to date again for the same
    // item when a node is expanded or collapsed). A move to another direction stores or drops
    // it first.
    bool keepsTypedEdits() const { return changed && shownDirection == directionId; }

    void markChanged();
    void EnableSave();

    void changeEvent(QEvent *event) override;

    qint32 directionId = 0;
    bool changed = false;
    // The path the opener gave for the held direction; empty when it gave none.
    QString treePath;
    // The direction an opener last asked for; the panel holds another while it keeps edits the
    // database refused.
    qint32 askedDirection = 0;

private:
    // The first step of storedBeforeLeaving: stores and asks, but drops nothing.
    HeldAnswer askToLeave(Leaving leaving);
    // The direction whose values the controls were last filled with; -1 while they hold none.
    qint32 shownDirection = -1;
    UnreadPanel *unread = nullptr;
};
