// Drives a modal window that the code under test shows after it has let the event loop run
// (a progress display, a report that yields between rows): the action runs on the window once
// it is the active modal window.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

template <typename Window>
void whenModalAppears(std::function<void(Window &)> action, int triesLeft = 500)
{
    QTimer::singleShot(10, [action, triesLeft] {
        if (auto *window = qobject_cast<Window *>(QApplication::activeModalWidget())) {
            action(*window);
            return;
        }
        if (triesLeft > 0) {
            whenModalAppears<Window>(action, triesLeft - 1);
            return;
        }
        ADD_FAILURE() << "The expected modal window is not shown";
    });
}

// Whether a modal window of this kind came up while the action ran; each that does is closed at
// once, so that an action that should show none does not wait on one.
template <typename Window>
bool modalShownBy(const std::function<void()> &action)
{
    bool shown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (auto *window = qobject_cast<Window *>(QApplication::activeModalWidget())) {
            shown = true;
            window->close();
        }
    });
    closer.start(10);
    action();
    closer.stop();
    return shown;
}
