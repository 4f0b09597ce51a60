// Drives a modal window that the code under test shows with exec(): the action runs on the
// window once the event loop of its exec() turns.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QList>
#include <functional>
#include <memory>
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

// Answers the modal windows of type Window that open one after another, each with the next step
// (a window that comes again after a refusal, for one).
template <typename Window>
void answerInTurn(std::shared_ptr<QList<std::function<void(Window &)>>> steps)
{
    whenModalShown<Window>([steps](Window &window) {
        const std::function<void(Window &)> step = steps->takeFirst();
        // The next window opens after this one has closed (it may be shown again itself).
        if (!steps->isEmpty())
            QObject::connect(&window, &QDialog::finished, &window,
                             [steps] { answerInTurn<Window>(steps); }, Qt::SingleShotConnection);
        step(window);
    });
}
template <typename Window>
void answerInTurn(QList<std::function<void(Window &)>> steps)
{
    answerInTurn<Window>(std::make_shared<QList<std::function<void(Window &)>>>(std::move(steps)));
}
