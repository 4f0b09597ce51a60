#include "shared/closing_consent.h"

bool ClosingConsent::allAgree(const QList<QPointer<QObject>> &windows)
{
    // A question's box lets events run, so a window asked earlier may be gone by the end.
    QList<QPointer<QObject>> asked;
    for (const QPointer<QObject> &window : windows) {
        auto *consent = dynamic_cast<ClosingConsent *>(window.data());
        if (!consent)
            continue;
        asked.append(window);
        if (consent->agreeToClose())
            continue;
        for (const QPointer<QObject> &given : asked)
            if (auto *withdrawn = dynamic_cast<ClosingConsent *>(given.data()))
                withdrawn->withdrawAgreement();
        return false;
    }
    return true;
}
