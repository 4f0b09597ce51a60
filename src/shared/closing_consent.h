// The first step of a close that takes several windows at once (the program's end, the database
// editor's Exit over its panels): every window that holds something to store is asked before any
// window closes, so that one window the user keeps leaves every window as it was.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class ClosingConsent {
public:
    virtual ~ClosingConsent() = default;

    // Whether the window may close: it stores what it holds unsaved and asks the user about what
    // the database refused, but closes nothing. True when it may; false when it keeps the close
    // from happening (the user said No, or was told why it cannot close), and it is then in
    // front. The answer holds, and the window is not asked again, until it closes or the answer
    // is withdrawn; what the user chose to close without goes only with the close itself.
    [[nodiscard]] virtual bool agreeToClose() = 0;
    // The decision is over without this window's close (another window, or this one, kept it):
    // the window holds what it held before it was asked, and the next close asks again.
    virtual void withdrawAgreement() = 0;

    // Asks the windows in turn, in their order, and stops at the first that keeps its close: no
    // window after it is asked. True when every window agreed; a window that is no ClosingConsent
    // agrees without being asked, and one that is gone is passed over. Whoever asked ends the
    // decision that did not close with withdrawAll.
    [[nodiscard]] static bool allAgree(const QList<QPointer<QObject>> &windows);
    // Withdraws the answers of the windows that are ClosingConsents.
    static void withdrawAll(const QList<QPointer<QObject>> &windows);
    // Closes the windows in turn that are still loaded, each through `unload` once it agreed: one
    // that keeps its close, or kept it when another window asked it (a panel its editor asked),
    // stays without keeping the others and is not asked again. The windows left then hold what
    // they held before they were asked.
    static void closeEachThatAgrees(const QList<QPointer<QObject>> &windows,
                                    const std::function<void(QObject *)> &unload);
};
