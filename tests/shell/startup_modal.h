// Drives a modal window that the code under test shows with exec(): the action runs on the
// window once the event loop of its exec() turns.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

template <typename Window>
void whenModalShown(std::function<void(Window &)> action)
{
    QTimer::singleShot(0, [action] {
        QWidget *active = QApplication::activeModalWidget();
        if (auto *window = qobject_cast<Window *>(active)) {
            action(*window);
            return;
        }
        ADD_FAILURE() << "The expected modal window is not shown";
        // Never leave a test waiting on a window that nobody closes.
        if (auto *dialog = qobject_cast<QDialog *>(active))
            dialog->done(QDialog::Rejected);
    });
}
