#include "shared/closing_consent.h"

#include "platform/windows/forms_registry.h"

bool ClosingConsent::allAgree(const QList<QPointer<QObject>> &windows)
{
    // A question's box lets events run, so a window may be gone by the time its turn comes.
    for (const QPointer<QObject> &window : windows)
        if (auto *consent = dynamic_cast<ClosingConsent *>(window.data()); consent && !consent->agreeToClose())
            return false;
    return true;
}

void ClosingConsent::withdrawAll(const QList<QPointer<QObject>> &windows)
{
    for (const QPointer<QObject> &window : windows)
        if (auto *consent = dynamic_cast<ClosingConsent *>(window.data()))
            consent->withdrawAgreement();
}

void ClosingConsent::closeEachThatAgrees(const QList<QPointer<QObject>> &windows,
                                         const std::function<void(QObject *)> &unload)
{
    // Windows may close others as they close (an editor its panels, a quick view its trend
    // windows): each is looked at only while it is still loaded.
    for (const QPointer<QObject> &window : windows) {
        if (!Forms::isLoaded(window))
            continue;
        if (auto *consent = dynamic_cast<ClosingConsent *>(window.data()); consent && !consent->agreeToClose())
            continue;
        unload(window);
    }
    QList<QPointer<QObject>> left;
    for (const QPointer<QObject> &window : windows)
        if (Forms::isLoaded(window))
            left.append(window);
    withdrawAll(left);
}
