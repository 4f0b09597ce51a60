#include "shared/closing_consent.h"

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
