// The answers that the windows gave to one decision that asks several of them first (a close of
// several windows, a move of the setting panels to another item): each window is asked once,
// and its answer is held here, not by the window, until the decision is over.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

// What a window answers when it is asked before it goes (closes, or leaves its item): it may go
// (what it held is stored, or it held nothing), it may go without what the database refused to
// store (the user's word; dropped only as it goes), or it keeps its place (the user said No, or
// was told why it cannot go).
enum class HeldAnswer { Go, GoWithoutUnstored, Keep };

// One decision of a kind (Kind tells closes from moves, so that neither takes the other's
// answers). Decisions nest as the code that makes them does: a window's own close inside the
// program's end takes the answer the end holds for it. While one is open, a window is asked at
// most once; when it ends, its answers go, and the windows that stayed hold what they held
// before they were asked (no window drops anything when it answers).
template <typename Kind>
class HeldAnswers {
public:
    HeldAnswers() : outer(innermost) { innermost = this; }
    ~HeldAnswers() { innermost = outer; }
    HeldAnswers(const HeldAnswers &) = delete;
    HeldAnswers &operator=(const HeldAnswers &) = delete;

    // The answer an open decision of this kind holds for `window`, else `ask`'s answer, held by
    // the innermost open decision. Without an open decision `ask` runs and nothing is held.
    [[nodiscard]] static HeldAnswer answerOf(const QObject *window,
                                             const std::function<HeldAnswer()> &ask)
    {
        for (HeldAnswers *open = innermost; open; open = open->outer)
            if (const auto held = open->answers.constFind(window);
                held != open->answers.cend() && held->window)
                return held->answer;
        // Decisions end in the reverse order of their making, so the one open now outlives `ask`.
        HeldAnswers *asking = innermost;
        const HeldAnswer answer = ask();
        if (asking)
            asking->answers.insert(window, {QPointer<const QObject>(window), answer});
        return answer;
    }

private:
    struct Held {
        QPointer<const QObject> window;   // a window gone leaves no answer for one made at its place
        HeldAnswer answer;
    };
    QHash<const QObject *, Held> answers;
    HeldAnswers *outer;
    static inline HeldAnswers *innermost = nullptr;
};
