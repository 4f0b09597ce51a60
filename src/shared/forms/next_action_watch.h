// The user's next click or key in a window, while it is awaited: how a window reads again what
// another program's lock kept from it, at the action that comes after the lock (one wait at most).
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class NextActionWatch : public QObject {
public:
    // Watches `window`; `act` runs at the next action while the watch is armed.
    NextActionWatch(QWidget &window, std::function<void()> act, QObject *parent = nullptr);
    ~NextActionWatch() override;

    // The whole program's events pass here only while armed.
    void setArmed(bool armed);
    bool armed() const { return on; }
    // Whether `act` is running now, before the action that brought it goes on.
    bool acting() const { return running; }

    // A control whose use reads nothing (leaving the window, stopping a transfer): its click
    // brings no read, so it costs no wait.
    void passOver(QWidget *control);
    // Whether the window may read now; a window in the middle of other work (a transfer that
    // lets events through) says no, and the next action after it reads.
    void setAllowed(std::function<bool()> allowed) { this->allowed = std::move(allowed); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A press of a mouse button or of a key on the window or one of its controls, not in a dialog
    // it owns. Escape (which leaves the window or stops its work), a modifier alone, a repeated
    // key and typing into a box (what is typed stays as it was typed) are no such action.
    bool isUserAction(QObject *watched, QEvent *event) const;

    QWidget &window;
    std::function<void()> act;
    QList<QPointer<QWidget>> passedOver;
    std::function<bool()> allowed;
    bool on = false;
    bool running = false;
};
