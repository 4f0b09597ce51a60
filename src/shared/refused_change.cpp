/*
 * Builds and shows the text for a change the database refused, and asks whether to leave without
 * what was typed.
 */
#include "shared/refused_change.h"

#include "platform/windows/prompter.h"
#include "shared/action_lock_wait.h"
#include "shared/translation.h"

namespace ModShare {

QString RefusedChangeText(const QString &reason)
{
    QString text = TranslateMessage(QStringLiteral("The database refused the change."), 8059);
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n\r\n") + reason;
    return text;
}

void ReportRefusedChange(const QString &reason, const QString &title)
{
    prompter().message(RefusedChangeText(reason), MsgButtons::OK, MsgIcon::Critical, 1, title);
}

bool KeepRefusedChange(const QString &told, const QString &question, const QString &title)
{
    ActionLockWait lockWait;
    lockWait.afterStep();
    const MsgResult answer = prompter().message(told + QStringLiteral("\r\n\r\n") + question,
                                                MsgButtons::YesNo, MsgIcon::Exclamation, 2, title);
    // Button 2, No, is the default; any answer other than Yes counts as keeping the change.
    return answer != MsgResult::Yes;
}

} // namespace ModShare
