/*
 * Holds the behaviour shared by the direction setting panels: which direction is held, storing or
 * dropping pending edits before leaving it, the changed flag behind Save, and the unread state.
 * Subclasses supply storePending and the copy, paste and apply handlers. setDirectionID and closes
 * go through storedBeforeLeaving, which gets its answer from CloseDecision or PanelMove and drops
 * edits only on GoWithoutUnstored. makeButtonsAndStatusBar creates the unread helper, so it must
 * run before setValueControls and the unread calls.
 */
#include "hierarchy/forms/direction_setting_panel.h"

#include "hierarchy/forms/setting_panel_parts.h"
#include "hierarchy/forms/unread_panel.h"
#include "measurements/direction_settings.h"
#include "platform/windows/forms_registry.h"
#include "platform/windows/prompter.h"
#include "shared/forms/child_forms.h"
#include "shared/globals.h"
#include "shared/refused_change.h"
#include "shared/translation.h"

#include <QLabel>
#include <QPushButton>

using ModShare::TranslateMessage;

DirectionSettingPanel::DirectionSettingPanel(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    Forms::add(this, name);
}

bool DirectionSettingPanel::setDirectionID(qint32 id)
{
    // This is recorded even when the move is refused, so setTreePath can tell whether the panel
    // went where the opener asked.
    askedDirection = id;
    // The same direction needs no store, but the path an earlier opener gave is still forgotten.
    if (id == directionId) {
        treePath.clear();
        return true;
    }
    // Direction 0 means nothing is held, so the first direction stores nothing. A Keep answer
    // returns false and leaves directionId and treePath untouched.
    if (directionId != 0 && !storedBeforeLeaving(Leaving::Move))
        return false;
    treePath.clear();
    directionId = id;
    return true;
}

void DirectionSettingPanel::setTreePath(const QString &path)
{
    // After a refused move, askedDirection differs from directionId, and the path would name a
    // direction the panel does not hold.
    if (askedDirection == directionId)
        treePath = path;
}

HeldAnswer DirectionSettingPanel::askToLeaveItem(std::int32_t id)
{
    // Leaving for the same direction, or from none, asks nothing.
    return id == directionId || directionId == 0 ? HeldAnswer::Go : askToLeave(Leaving::Move);
}

HeldAnswer DirectionSettingPanel::askToLeave(Leaving leaving)
{
    QString refusal;
    // The store comes before any question, so a store that succeeds never asks the user.
    switch (storePending(refusal)) {
    case PendingStore::Done: return HeldAnswer::Go;
    // A box that holds no number was named: the panel stays open with it, and a move goes on
    // as it always has.
    case PendingStore::Stay:
        if (leaving == Leaving::Move)
            return HeldAnswer::Go;
        modGeneral::BringUpWindow(this);
        return HeldAnswer::Keep;
    case PendingStore::Refused: break;
    }
    const QString question =
        leaving == Leaving::Close ? QStringLiteral("Close the window without it?")
                                  : QStringLiteral("Show the other direction without it?");
    // A true answer keeps the edits. Only a kept close brings the panel forward.
    if (ModShare::KeepRefusedChange(ModShare::RefusedChangeText(refusal), question, windowTitle())) {
        if (leaving == Leaving::Close)
            modGeneral::BringUpWindow(this);
        return HeldAnswer::Keep;
    }
    // What was typed goes only when the panel leaves: a close or move that another window keeps
    // from happening leaves it as it is.
    return HeldAnswer::GoWithoutUnstored;
}

bool DirectionSettingPanel::storedBeforeLeaving(Leaving leaving)
{
    // The answer comes from the close or move under way, with the move judged against
    // askedDirection.
    const HeldAnswer answer = leaving == Leaving::Close
                                  ? CloseDecision::answerOf(this)
                                  : PanelMove::answerOf(*this, askedDirection);
    if (answer == HeldAnswer::GoWithoutUnstored) {
        // Dropped by the user's word: what the panel shows is no longer taken for a change.
        changed = false;
        EnableSave();
    }
    // Go and GoWithoutUnstored both let the panel leave; only Keep holds it.
    return answer != HeldAnswer::Keep;
}

void DirectionSettingPanel::makeButtonsAndStatusBar(double applyLeft)
{
    const SettingPanels::Buttons buttons = SettingPanels::MakeButtons(this, applyLeft);
    cmdCopy = buttons.copy;
    cmdPaste = buttons.paste;
    Command3 = buttons.apply;
    cmdOK = buttons.save;
    cmdCancel = buttons.exit;
    connect(cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdPaste, &QPushButton::clicked, this, [this] { cmdPaste_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    const SettingPanels::StatusBar status = SettingPanels::MakeStatusBar(this);
    StatusBar1 = status.bar;
    StatusPanel1 = status.pane;

    // The callback lets the unread helper read the direction again through UpdateControls.
    unread = new UnreadPanel(*this, [this] { UpdateControls(); });
    unread->setButtons({cmdCopy, cmdPaste, Command3, cmdOK});
    // Leaving the panel reads nothing.
    unread->passOver(cmdCancel);
}

void DirectionSettingPanel::setValueControls(const QList<QWidget *> &controls)
{
    unread->setValueControls(controls);
}

bool DirectionSettingPanel::isUnread() const { return unread && unread->unread(); }

QString DirectionSettingPanel::unreadText() const { return unread ? unread->text() : QString(); }

QString DirectionSettingPanel::readSettings(DirectionSettings &settings) const
{
    Connection *connection = openMainConnection();
    if (!connection)
        return UnreadPanel::Reason(connection);
    // The read goes into a copy, so `settings` changes only when ReadDirectionSettings succeeds.
    DirectionSettings read = settings;
    QString error;
    if (modDatabase::ReadDirectionSettings(*connection, directionId, read, &error))
        settings = read;
    return error;
}

void DirectionSettingPanel::showUnread(const QString &reason)
{
    changed = false;
    // -1 matches no direction, so keepsTypedEdits is false and the next UpdateControls reads
    // again.
    shownDirection = -1;
    // The status pane's current text, the direction's path, goes into the unread message.
    unread->show(reason, StatusPanel1->text());
}

void DirectionSettingPanel::showRead()
{
    // Marks what the controls now show, so keepsTypedEdits keeps edits typed for this direction.
    shownDirection = directionId;
    unread->clear();
    EnableSave();
}

void DirectionSettingPanel::translateButtonTips(const QString &applyTip)
{
    Command3->setToolTip(applyTip);
    cmdCopy->setToolTip(TranslateMessage(QStringLiteral("Copy"), 41));
    cmdPaste->setToolTip(TranslateMessage(QStringLiteral("Paste"), 97));
    cmdCancel->setToolTip(TranslateMessage(QStringLiteral("Exit"), 16));
    cmdOK->setToolTip(TranslateMessage(QStringLiteral("Save"), 131));
}

bool DirectionSettingPanel::confirmWholeMachine(const QString &oldChanged)
{
    // The change and the question are separated by a blank line, made of two CR-LF pairs.
    const QString question = oldChanged + QStringLiteral("\r\n\r\n")
                             + TranslateMessage(QStringLiteral("Will you continue?"), 8052);
    // Only Yes confirms; any other result counts as a refusal.
    return prompter().message(question, MsgButtons::YesNo, MsgIcon::Question, 2) == MsgResult::Yes;
}

void DirectionSettingPanel::markChanged()
{
    changed = true;
    EnableSave();
}

// Save needs both a change and a read direction, so while unread it stays off even after
// markChanged.
void DirectionSettingPanel::EnableSave() { cmdOK->setEnabled(changed && !isUnread()); }

void DirectionSettingPanel::cmdOK_Click()
{
    // The panel stays on its direction whatever came of the store: a refusal is told, and the
    // edits stay for the next try.
    QString refusal;
    // Done and Stay report nothing here; Stay has already told the user why.
    if (storePending(refusal) == PendingStore::Refused)
        ModShare::ReportRefusedChange(refusal, windowTitle());
}

void DirectionSettingPanel::cmdCancel_Click()
{
    // In the main window the frame closes, and with it the panel.
    SettingPanels::ClosePanel(this);
}

void DirectionSettingPanel::changeEvent(QEvent *event)
{
    // The frame helper sees the event first, then QWidget's own handling still runs.
    SettingPanels::FollowFrame(this, event);
    QWidget::changeEvent(event);
}
