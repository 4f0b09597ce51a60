// The first step of a close that takes several windows at once (the program's end, the database
// editor's Exit over its panels): every window that holds something to store is asked before any
// window closes, so that one window the user keeps leaves every window as it was.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class ClosingConsent {
public:
    virtual ~ClosingConsent() = default;

    // Whether the window may close: it stores what it holds unsaved and asks the user about what
    // the database refused, but closes nothing. True when it may; the answer holds until the
    // window closes or the answer is withdrawn, and what the user chose to close without goes
    // only with the close itself. False when the window keeps the close from happening (the user
    // said No, or was told why it cannot close); it is then in front.
    [[nodiscard]] virtual bool agreeToClose() = 0;
    // The close the window agreed to does not come (another window kept it): the window holds
    // what it held before it was asked, and the next close asks again.
    virtual void withdrawAgreement() = 0;

    // Asks the windows in turn, in their order, and stops at the first that keeps its close: no
    // window after it is asked, and every window asked withdraws its answer. True when every
    // window agreed; a window that is no ClosingConsent agrees without being asked, and one that
    // is gone is passed over.
    [[nodiscard]] static bool allAgree(const QList<QPointer<QObject>> &windows);
};
