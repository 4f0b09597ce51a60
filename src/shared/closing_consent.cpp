#include "shared/closing_consent.h"

#include "platform/windows/forms_registry.h"

HeldAnswer CloseDecision::answerOf(QObject *window)
{
    return HeldAnswers<CloseDecision>::answerOf(window, [window] {
        auto *consent = dynamic_cast<ClosingConsent *>(window);
        return consent ? consent->askToClose() : HeldAnswer::Go;
    });
}

bool CloseDecision::allAgree(const QList<QPointer<QObject>> &windows)
{
    // A question's box lets events run, so a window may be gone by the time its turn comes.
    for (const QPointer<QObject> &window : windows)
        if (window && !agrees(window))
            return false;
    return true;
}

void CloseDecision::closeEachThatAgrees(const QList<QPointer<QObject>> &windows,
                                        const std::function<void(QObject *)> &unload)
{
    const CloseDecision close;
    // Windows may close others as they close (an editor its panels, a quick view its trend
    // windows): each is looked at only while it is still loaded.
    for (const QPointer<QObject> &window : windows)
        if (Forms::isLoaded(window) && agrees(window))
            unload(window);
}
