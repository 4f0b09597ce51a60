// The name dialog of a new route or filter.
#include "hierarchy/name_entry.h"
#include "routes/forms/frmRouteTip.h"
#include "shell/startup_modal.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// A key pressed while the widget has the focus.
void pressKey(QWidget *widget, Qt::Key key)
{
    // QApplication::sendEvent delivers the press synchronously, so the dialog has handled the key
    // before pressKey returns; no key release follows it.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Shows the dialog with an offered name, lets the user act, and gives the result.
QString ask(const QString &offered, std::function<void(frmRouteTip &)> act,
            QString *caption = nullptr)
{
    // The handler is registered before Ask because Ask blocks while the modal dialog is open. Each
    // act in this file ends the dialog with OK, Cancel, Escape or the close box so that Ask can
    // return.
    whenModalShown<frmRouteTip>([act, caption](frmRouteTip &dialog) {
        // The caption is read from inside the handler, while the dialog is still shown, and
        // reaches the test through the pointer.
        if (caption)
            *caption = dialog.windowTitle();
        // RetTip reads 0 while the dialog is open, before any button has been used.
        EXPECT_EQ(dialog.RetTip(), 0);
        act(dialog);
    });
    // Ask gives back either the accepted text or NameEntry::Cancelled, as the tests below check;
    // no parent window is passed.
    return frmRouteTip::Ask(offered, nullptr);
}

} // namespace

TEST(frmRouteTip, TheOfferedNameIsShownSelectedAndEnterTakesIt)
{
    QString caption;
    const QString result = ask(
        "NewRoute",
        [](frmRouteTip &dialog) {
            EXPECT_EQ(dialog.Text1->text(), QStringLiteral("NewRoute"));
            // The whole offered name starts selected, so the first key typed replaces it rather
            // than adding to it.
            EXPECT_EQ(dialog.Text1->selectedText(), QStringLiteral("NewRoute"));
            EXPECT_EQ(dialog.Command1->text(), QStringLiteral("OK"));
            EXPECT_EQ(dialog.Command2->text(), QStringLiteral("Cancel"));
            // Return pressed in the box accepts the text as it stands, here the unchanged offered
            // name.
            pressKey(dialog.Text1, Qt::Key_Return);
        },
        &caption);
    EXPECT_EQ(result, QStringLiteral("NewRoute"));
    // The caption is "Enter new name for: " followed by the offered name.
    EXPECT_EQ(caption, QStringLiteral("Enter new name for: NewRoute"));
}

TEST(frmRouteTip, OkGivesTheNameAsTypedOrTheCancelMarker)
{
    // Each case pairs the text put in the box with what Ask must return after OK.
    const struct {
        QString typed;
        QString result;
    } cases[] = {
        {"", NameEntry::Cancelled},
        {"   ", NameEntry::Cancelled},
        {"  North round ", "  North round "},
        {"cancel", "cancel"},
        {"CaNcEl", NameEntry::Cancelled},
    };
    // Empty and all-blank text give the cancel marker. Other text comes back exactly as typed,
    // with its spaces. The lower-case "cancel" is kept as a name, while "CaNcEl" gives the marker.
    for (const auto &c : cases) {
        const QString result = ask("NewFilter", [typed = c.typed](frmRouteTip &dialog) {
            dialog.Text1->setText(typed);
            dialog.Command1->click();
        });
        // The typed text is streamed into the failure message so that a failing case can be told
        // apart.
        EXPECT_EQ(result, c.result) << c.typed.toStdString();
    }
}

TEST(frmRouteTip, CancelEscapeAndTheCloseBoxGiveTheCancelMarker)
{
    EXPECT_EQ(ask("NewRoute",
                  [](frmRouteTip &dialog) {
                      // Text typed before Cancel is dropped, so the marker comes back and not
                      // "Kept?".
                      dialog.Text1->setText("Kept?");
                      dialog.Command2->click();
                  }),
              NameEntry::Cancelled);
    EXPECT_EQ(ask("NewRoute",
                  [](frmRouteTip &dialog) { pressKey(dialog.Text1, Qt::Key_Escape); }),
              NameEntry::Cancelled);
    // close() takes the close box's path, and it too yields the marker.
    EXPECT_EQ(ask("NewRoute", [](frmRouteTip &dialog) { dialog.close(); }), NameEntry::Cancelled);
}

TEST(frmRouteTip, ANameLongerThanTheColumnIsRefusedAndTheDialogStays)
{
    ScopedPrompter prompts;
    // The name column takes 255 characters. Pressing OK with 256 must raise the tooLongMessage for
    // 255 with an OK button and an exclamation icon, answered with OK.
    prompts.expectMessage(NameEntry::tooLongMessage(255), MsgButtons::OK, MsgIcon::Exclamation, 1,
                          MsgResult::OK);
    const QString result = ask("NewRoute", [](frmRouteTip &dialog) {
        dialog.Text1->setText(QString(256, QLatin1Char('x')));
        dialog.Command1->click();
        // After the refusal the dialog is still shown, so the same act can shorten the text and
        // press OK again.
        EXPECT_TRUE(dialog.isVisible());
        dialog.Text1->setText(QString(255, QLatin1Char('x')));
        dialog.Command1->click();
    });
    // Exactly 255 characters are accepted whole.
    EXPECT_EQ(result, QString(255, QLatin1Char('x')));
}
