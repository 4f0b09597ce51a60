/*
 * Tests the helpers behind numeric text boxes. The key filter passes only digits, point, comma and
 * backspace. NumericBoxValue reads either separator as the decimal one in any locale.
 * MakeNumericTextBox makes a line edit drop other characters, select its text when entered and
 * send the focus back when it is left holding no number. ValidateNumericText and SelectAllText are
 * also tested on their own. The widget tests run in a shown, active window under the English
 * locale fixture, so focus changes behave as they do for a user.
 */
#include "shared/forms/numeric_text_box.h"
#include "shared/numeric_key.h"
#include "support/locale_guard.h"
#include "support/qstring_printer.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

using modGeneral::FilterNumericKey;
using modGeneral::IsNumericKey;
using modGeneral::NumericBoxValue;
using modGeneral::SelectAllText;
using modGeneral::ValidateNumericText;

TEST(NumericKey, OnlyDigitsPointCommaAndBackspacePass)
{
    // Every code from 0 to 255 is checked, so any extra character that passes would be caught.
    for (int key = 0; key < 256; ++key) {
        // 8 is the backspace code.
        const bool passes = key == 8 || key == ',' || key == '.' || (key >= '0' && key <= '9');
        EXPECT_EQ(IsNumericKey(key), passes) << key;

        int filtered = key;
        // The filter works in place, setting a refused key to 0 so the caller drops it.
        FilterNumericKey(filtered);
        EXPECT_EQ(filtered, passes ? key : 0) << key;
    }
}

TEST(NumericBoxValue, PointAndCommaAreTheDecimalSeparatorInEveryLocale)
{
    struct Case {
        const char *text;
        std::optional<double> value;
    };
    // Every case runs in three locales, so a result must not depend on which separator the locale
    // prefers.
    const Case cases[] = {
        {"12", 12},
        {"1.5", 1.5},
        {"1,5", 1.5},          // never fifteen
        {"0,25", 0.25},
        {" 3,75 ", 3.75},
        {",5", 0.5},
        {"5,", 5},
        {".5", 0.5},
        {"-2,5", -2.5},        // the panel writes stored negative values back into its boxes
        {"+4", 4},
        {"1.2.3", std::nullopt},
        {"1,2.3", std::nullopt},
        {"1,234.5", std::nullopt},   // no digit grouping
        {"1.234,5", std::nullopt},
        {"1,,5", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {",", std::nullopt},
        {"-", std::nullopt},
        {"2e3", std::nullopt},
        {"12a", std::nullopt},
        {"1 5", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::French, QLocale::France)}) {
        for (const Case &c : cases)
            EXPECT_EQ(NumericBoxValue(QString::fromUtf8(c.text), locale), c.value)
                << '"' << c.text << "\" " << locale.name().toStdString();
    }
    // The locale's own separator, in which the boxes show numbers, reads as well.
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    // The separator is taken from the locale itself, so whatever character the locale uses reads
    // back as well.
    EXPECT_EQ(NumericBoxValue(QStringLiteral("1") + arabic.decimalPoint() + QStringLiteral("5"),
                              arabic),
              std::optional<double>(1.5));
}

namespace {

// A window with two numeric boxes, shown and active, so that focus moves as the user moves it.
class NumericBoxes : public EnglishLocaleTest {
protected:
    QWidget window;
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
        // Focus moves reach a widget only in the active window. The assertion stops the test where
        // the platform will not activate it.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(window.isActiveWindow());
    }

    static void type(QWidget *box, Qt::Key key, const QString &text,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Press and release both carry the character text, as a real keystroke does.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(box, &release);
    }

    static void typeText(QWidget *box, const QString &text)
    {
        // For letters, the upper-case code is the Qt::Key value; digits and punctuation keep their
        // own codes.
        for (QChar c : text)
            type(box, Qt::Key(c.toUpper().unicode()), QString(c));
    }
};

} // namespace

TEST_F(NumericBoxes, TypedCharactersOtherThanNumberCharactersAreDropped)
{
    first->setFocus();
    // The letters, the minus, the space and the x are dropped. Both separators pass, because keys
    // are filtered one by one, not whole numbers.
    typeText(first, QStringLiteral("1a,2-.3 x"));
    EXPECT_EQ(first->text(), QStringLiteral("1,2.3"));

    // Backspace passes the filter as code 8 and deletes the final 3.
    type(first, Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(first->text(), QStringLiteral("1,2."));

    // Keys that type no character still move the cursor and edit.
    type(first, Qt::Key_Home, QString());
    // Home, then Delete, removes the leading 1.
    type(first, Qt::Key_Delete, QString());
    EXPECT_EQ(first->text(), QStringLiteral(",2."));
    // Ctrl+A, whose text is the control character 1, still selects the whole text.
    type(first, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    EXPECT_EQ(first->selectedText(), QStringLiteral(",2."));
}

TEST_F(NumericBoxes, EnteringABoxSelectsItsText)
{
    first->setText(QStringLiteral("12.5"));
    second->setText(QStringLiteral("7"));
    second->setFocus(Qt::MouseFocusReason);
    // Moving from second to first with a mouse reason counts as entering the box, which selects
    // its text.
    first->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_EQ(first->selectedText(), QStringLiteral("12.5"));
}

TEST_F(NumericBoxes, AClickIntoABoxSelectsItsTextAfterPlacingTheCursor)
{
    first->setText(QStringLiteral("4.50"));
    second->setFocus(Qt::TabFocusReason);
    // A click gives the focus, then the press places the cursor, which clears the selection.
    first->setFocus(Qt::MouseFocusReason);
    const QPointF inside(2, first->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, inside, first->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(first, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, first->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(first, &release);
    // The press has just cleared the selection made on focus, so the event loop is run to let the
    // later selection happen.
    QCoreApplication::processEvents();
    EXPECT_EQ(first->selectedText(), QStringLiteral("4.50"));
    typeText(first, QStringLiteral("1,5"));
    EXPECT_EQ(first->text(), QStringLiteral("1,5")) << "typing replaces the whole text";
}

TEST_F(NumericBoxes, LeavingABoxThatHoldsNoNumberSendsTheUserBack)
{
    struct Case {
        const char *text;
        bool sentBack;
    };
    // An empty box holds no value to reject, so it may be left.
    const Case cases[] = {
        {"12.5", false},
        {"12,5", false},    // a decimal comma, also in the English locale
        {"", false},        // an empty box may be left
        {"1,2.3", true},    // two separators: no number in any locale
        {"1.2.3", true},
        {"12a", true},
    };
    for (const Case &c : cases) {
        first->setText(QString::fromUtf8(c.text));
        first->setFocus(Qt::TabFocusReason);
        // Deselecting first means any selection seen afterwards was made by sending the user back.
        first->deselect();
        second->setFocus(Qt::TabFocusReason);
        // Sent back means the focus returns to first, and its whole text is selected for retyping.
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
    // Losing focus because another window became active is not leaving the box, so no check runs
    // and nothing is selected.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(first, &out);
    EXPECT_FALSE(first->hasSelectedText());
}

TEST(ValidateNumericText, ReadsAsTheNumericBoxesReadInEveryLocale)
{
    QLineEdit box;
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        // Each locale is set only for its own iteration.
        const LocaleGuard guard(locale);
        box.setText(QStringLiteral("1,5"));
        EXPECT_TRUE(ValidateNumericText(&box)) << locale.name().toStdString();
        box.setText(QStringLiteral("1.5"));
        EXPECT_TRUE(ValidateNumericText(&box)) << locale.name().toStdString();
        box.setText(QStringLiteral("1,2.3"));
        EXPECT_FALSE(ValidateNumericText(&box)) << locale.name().toStdString();
        // A failed check selects the whole text, as leaving the box does.
        EXPECT_EQ(box.selectedText(), QStringLiteral("1,2.3"));
    }
    box.setText(QString());
    // Unlike leaving a box, the check fails on an empty text, and it returns false for no control
    // at all.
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
    // For a spin box, the selection is made in its inner line edit.
    EXPECT_EQ(spin.findChild<QLineEdit *>()->selectedText(), QStringLiteral("34"));

    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("56"));
    SelectAllText(&combo);
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("56"));

    QTextEdit text(QStringLiteral("78"));
    SelectAllText(&text);
    // A QTextEdit's selection is read through its text cursor.
    EXPECT_EQ(text.textCursor().selectedText(), QStringLiteral("78"));

    // Controls without a text to select, and no control, are left alone.
    QLabel label(QStringLiteral("9"));
    SelectAllText(&label);
    SelectAllText(nullptr);
    // The label's text is left unchanged.
    EXPECT_EQ(label.text(), QStringLiteral("9"));
}
