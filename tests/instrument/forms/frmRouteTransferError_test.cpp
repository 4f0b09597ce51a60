/*
 * Tests the route transfer report dialog by showing it modally through ShowReport and acting on it
 * from a zero-delay timer. The helper first records what the dialog shows: its text box, its
 * question label and whether Cancel is enabled. It then performs the action and returns the answer
 * string that ShowReport gives back. The test checks the answer left by OK, Cancel, the close box
 * and Escape.
 */
#include "instrument/forms/frmRouteTransferError.h"
#include "support/window_clicks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shows the report dialog modally and does `press` to it once it is up; its RetValue.
QString answerWith(const std::function<void(frmRouteTransferError &)> &press, bool cancelEnabled,
                   QString *shownText = nullptr, QString *shownQuestion = nullptr,
                   bool *cancelShownEnabled = nullptr)
{
    // The zero-delay timer fires only once ShowReport's modal loop is running, so the dialog is up
    // by then. Capturing by reference holds because answerWith does not return until that loop
    // ends.
    QTimer::singleShot(0, [&] {
        // Only a visible report dialog is acted on, so a hidden top-level widget of the same type
        // is passed over.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = dynamic_cast<frmRouteTransferError *>(top); dialog && dialog->isVisible()) {
                if (shownText)
                    *shownText = dialog->Text1->toPlainText();
                if (shownQuestion)
                    *shownQuestion = dialog->Label1->text();
                if (cancelShownEnabled)
                    *cancelShownEnabled = dialog->cmdCancel->isEnabled();
                press(*dialog);
            }
    });
    // cancelEnabled sets both the question, which is empty when false, and whether Cancel is
    // enabled.
    return frmRouteTransferError::ShowReport(nullptr, "Route successfully loaded!",
                                             cancelEnabled ? "Do you want proceed anyway?" : "",
                                             cancelEnabled);
}

} // namespace

TEST(RouteTransferReport, TheAnswerTellsHowTheDialogWasLeft)
{
    QString text, question;
    // Starts true, so the later check for false passes only if the helper wrote the shown state.
    bool cancelEnabled = true;
    EXPECT_EQ(answerWith([](frmRouteTransferError &d) { WindowClicks::press(d.cmdOK); }, false, &text,
                         &question, &cancelEnabled),
              "OK");
    EXPECT_EQ(text, "Route successfully loaded!");
    EXPECT_EQ(question, "");
    EXPECT_FALSE(cancelEnabled);
    EXPECT_EQ(answerWith([](frmRouteTransferError &d) { WindowClicks::press(d.cmdCancel); }, true, &text,
                         &question),
              "Cancel");
    EXPECT_EQ(question, "Do you want proceed anyway?");
    // The close box leaves the answer the dialog started with.
    EXPECT_EQ(answerWith([](frmRouteTransferError &d) { d.close(); }, true), "CANCEL");
    // Escape presses Ok.
    EXPECT_EQ(answerWith(
                  [](frmRouteTransferError &d) {
                      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                      QCoreApplication::sendEvent(&d, &escape);
                  },
                  true),
              "OK");
}
