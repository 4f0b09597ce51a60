// Reads a trend-like window again at the user's next click or key in it, while another
// program's lock keeps from it what it was opened to show.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

class ReadAgainWatch : public QObject {
public:
    // Watches `window`; `readAgain` reads what the lock refused, and draws it.
    ReadAgainWatch(QWidget &window, std::function<void()> readAgain);
    ~ReadAgainWatch() override;

    // Whether the next action reads again: on while what the window shows was refused.
    void setWatching(bool watching);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A press of a mouse button or a key (typing into a box of the window excepted: what is typed
    // there stays as it was typed) on the window or one of its controls.
    bool isUserAction(QObject *watched, QEvent *event) const;

    QWidget &window;
    std::function<void()> readAgain;
    bool on = false;
    bool reading = false;
};
