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
