/*
 * Tests the numeric-input helpers: the key filter, numeric text boxes that drop non-number
 * characters, select their text on entry and keep focus when left holding no number, locale-based
 * validation, and select-all across control types.
 */
#include "shell/forms/numeric_text_box.h"
#include "shell/numeric_key.h"
#include "support/locale_guard.h"
#include "support/qstring_printer.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using modGeneral::FilterNumericKey;
using modGeneral::IsNumericKey;
using modGeneral::SelectAllText;
using modGeneral::ValidateNumericText;

TEST(NumericKey, OnlyDigitsPointCommaAndBackspacePass)
{
    // Every code from 0 to 255 is checked. Only backspace (8), comma, point and the digits pass,
    // and the filter turns every other code into 0.
    for (int key = 0; key < 256; ++key) {
        const bool passes = key == 8 || key == ',' || key == '.' || (key >= '0' && key <= '9');
        EXPECT_EQ(IsNumericKey(key), passes) << key;

        int filtered = key;
        FilterNumericKey(filtered);
        EXPECT_EQ(filtered, passes ? key : 0) << key;
    }
}

namespace {

// A window with two numeric boxes, shown and active, so that focus moves as the user moves it.
class NumericBoxes : public EnglishLocaleTest {
protected:
    QWidget window;
    // Declared after window, so the window exists when these are parented to it, and it deletes
    // them.
    QLineEdit *first = new QLineEdit(&window);
    QLineEdit *second = new QLineEdit(&window);

    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        modGeneral::MakeNumericTextBox(first);
        modGeneral::MakeNumericTextBox(second);
        window.show();
        // An active window makes setFocus deliver real focus events, which the box's behaviour
        // depends on.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(window.isActiveWindow());
    }

    // Sends press and release straight to the widget; `text` is the character the key types, if
    // any.
    static void type(QWidget *box, Qt::Key key, const QString &text,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(box, &release);
    }

    static void typeText(QWidget *box, const QString &text)
    {
        for (QChar c : text)
            type(box, Qt::Key(c.toUpper().unicode()), QString(c));
    }
};

} // namespace

TEST_F(NumericBoxes, TypedCharactersOtherThanNumberCharactersAreDropped)
{
    first->setFocus();
    // Letters, the minus and the space are dropped, so "1a,2-.3 x" leaves "1,2.3".
    typeText(first, QStringLiteral("1a,2-.3 x"));
    EXPECT_EQ(first->text(), QStringLiteral("1,2.3"));

    type(first, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(first->text(), QStringLiteral("1,2."));

    // Keys that type no character still move the cursor and edit.
    type(first, Qt::Key_Home, QString());
    // Home, then Delete, removes the leading 1.
    type(first, Qt::Key_Delete, QString());
    EXPECT_EQ(first->text(), QStringLiteral(",2."));
    type(first, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    EXPECT_EQ(first->selectedText(), QStringLiteral(",2."));
}

TEST_F(NumericBoxes, EnteringABoxSelectsItsText)
{
    first->setText(QStringLiteral("12.5"));
    second->setText(QStringLiteral("7"));
    // Focusing the second box first makes the first one receive a real focus-in, here by mouse.
    second->setFocus(Qt::MouseFocusReason);
    first->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_EQ(first->selectedText(), QStringLiteral("12.5"));
}

TEST_F(NumericBoxes, LeavingABoxThatHoldsNoNumberSendsTheUserBack)
{
    struct Case {
        const char *text;
        bool sentBack;
    };
    // Leaving with an empty box is allowed, although ValidateNumericText itself rejects empty
    // text.
    const Case cases[] = {
        {"12.5", false},
        {"1,2.3", false},   // a number in the English locale
        {"", false},        // an empty box may be left
        {"1.2.3", true},
        {"12a", true},
    };
    for (const Case &c : cases) {
        first->setText(QString::fromUtf8(c.text));
        first->setFocus(Qt::TabFocusReason);
        // Clears the selection made on entry, so that a selection seen later can only come from
        // being sent back.
        first->deselect();
        second->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(first->hasFocus(), c.sentBack) << c.text;
        EXPECT_EQ(second->hasFocus(), !c.sentBack) << c.text;
        if (c.sentBack) {
            EXPECT_EQ(first->selectedText(), QString::fromUtf8(c.text));
        }
    }
}

TEST_F(NumericBoxes, LeavingTheWindowIsNotLeavingTheBox)
{
    first->setText(QStringLiteral("abc"));
    first->setFocus();
    first->deselect();
    // A focus-out caused by the window losing activation does not trigger the check, so invalid
    // "abc" stays unselected.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(first, &out);
    EXPECT_FALSE(first->hasSelectedText());
}

TEST(ValidateNumericText, DecidesByTheUsersLocale)
{
    QLineEdit box;
    box.setText(QStringLiteral("1,5"));
    {
        // Under German rules the comma is the decimal point, so "1,5" passes and "1,2.3" fails and
        // is selected.
        LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_TRUE(ValidateNumericText(&box));
        box.setText(QStringLiteral("1,2.3"));
        EXPECT_FALSE(ValidateNumericText(&box));
        EXPECT_EQ(box.selectedText(), QStringLiteral("1,2.3"));
    }
    box.setText(QString());
    // Empty text and a null box both fail.
    EXPECT_FALSE(ValidateNumericText(&box));
    EXPECT_FALSE(ValidateNumericText(nullptr));
}

TEST(SelectAllText, SelectsTheTextOfAnyEditableControl)
{
    QLineEdit line(QStringLiteral("12"));
    SelectAllText(&line);
    EXPECT_EQ(line.selectedText(), QStringLiteral("12"));

    QSpinBox spin;
    spin.setValue(34);
    SelectAllText(&spin);
    // For a spin box, the text of its inner line edit is selected.
    EXPECT_EQ(spin.findChild<QLineEdit *>()->selectedText(), QStringLiteral("34"));

    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("56"));
    SelectAllText(&combo);
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("56"));

    QTextEdit text(QStringLiteral("78"));
    SelectAllText(&text);
    EXPECT_EQ(text.textCursor().selectedText(), QStringLiteral("78"));

    // Controls without a text to select, and no control, are left alone.
    QLabel label(QStringLiteral("9"));
    SelectAllText(&label);
    SelectAllText(nullptr);
    EXPECT_EQ(label.text(), QStringLiteral("9"));
}
