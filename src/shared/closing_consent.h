// The first step of a close that takes several windows at once (the program's end, a change of
// the active database, the database editor's Exit over its panels): every window that holds
// something to store is asked before any window closes, so that one window the user keeps leaves
// every window as it was. The close holds each window's answer, so that no window is asked twice.
#pragma once

#include "shared/held_answers.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class ClosingConsent {
public:
    virtual ~ClosingConsent() = default;

    // Whether the window may close: it stores what it holds unsaved and asks the user about what
    // the database refused, but closes nothing and drops nothing. Keep when it keeps the close
    // from happening (the user said No, or was told why it cannot close), and it is then in
    // front; GoWithoutUnstored when the user chose to close without what was refused, which the
    // window drops only as it closes. Asked through a CloseDecision, which holds the answer.
    [[nodiscard]] virtual HeldAnswer askToClose() = 0;
};

// One close of one window or several. Whoever closes opens one for as long as the close takes
// (a window its own close, in its close handler) and asks through the functions below: while a
// close is open each window is asked once, and the innermost open close holds its answer, which
// an enclosing close's answer for the window spares; when it ends the answers go with it, so
// that the next close asks again. A window that asks the windows closing with it (an editor its
// panels) asks through the same functions, so that the close under way holds their answers too.
class CloseDecision {
public:
    CloseDecision() = default;
    CloseDecision(const CloseDecision &) = delete;
    CloseDecision &operator=(const CloseDecision &) = delete;

    // The window's answer: held by an open close, or asked now; a window that is no
    // ClosingConsent goes unasked.
    [[nodiscard]] static HeldAnswer answerOf(QObject *window);
    [[nodiscard]] static bool agrees(QObject *window) { return answerOf(window) != HeldAnswer::Keep; }
    // Asks the windows in turn, in their order, and stops at the first that keeps its close: no
    // window after it is asked. True when every window agreed; one that is gone is passed over.
    [[nodiscard]] static bool allAgree(const QList<QPointer<QObject>> &windows);
    // Closes the windows in turn that are still loaded, each through `unload` once it agreed: one
    // that keeps its close stays without keeping the others.
    static void closeEachThatAgrees(const QList<QPointer<QObject>> &windows,
                                    const std::function<void(QObject *)> &unload);

private:
    HeldAnswers<CloseDecision> answers;
};
