/*
 * Tests the name-entry dialogs frmEditItem and frmNewPoint by scripting what a user does while
 * each runs modally. whenModalShown registers a callback that acts on the shown dialog, and the
 * test then checks what the dialog handed back. frmEditItem::Ask returns the typed text, or
 * NameEntry::Cancelled for Cancel, Escape, the close box and blank input. A name over the limit
 * raises a message box, scripted through ScopedPrompter, and keeps the dialog open. frmNewPoint
 * also reports the kind of point chosen through TipPunct.
 */
#include "shared/forms/frmEditItem.h"
#include "shared/name_entry.h"
#include "hierarchy/forms/frmNewPoint.h"
#include "shell/startup_modal.h"
#include "support/message_database.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "shared/translation.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QFontMetrics>
#include <functional>

namespace {

// Shows the dialog with an initial text, lets the user act on it and returns the result.
QString answer(const QString &initial, std::function<void(frmEditItem &)> user)
{
    // The callback has to be registered before Ask, because Ask blocks in the dialog's modal loop
    // until the callback has closed it.
    whenModalShown<frmEditItem>(std::move(user));
    return frmEditItem::Ask(initial, nullptr);
}

// A key typed into a widget; what the widget leaves goes on to its window.
void type(QWidget *widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // Only the press is sent; what the tests check is triggered by the press alone.
    QApplication::sendEvent(widget, &press);
}

} // namespace

TEST(frmEditItem, OkHandsBackTheTextAsTypedUnlessItIsBlank)
{
    struct Case {
        const char *typed;
        const char *result;
    };
    // Blank means empty or spaces only. Blanks around a real name are kept, and only the exact
    // marker text counts as a cancel.
    const Case cases[] = {
        {"Pump 2", "Pump 2"},
        {"  Pump 2 ", "  Pump 2 "},   // blanks are kept
        {"", "CaNcEl"},
        {"    ", "CaNcEl"},
        {"CaNcEl", "CaNcEl"},         // the marker itself reads as a cancel
        {"cancel", "cancel"},         // the comparison is exact
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        // Each case opens a new modal dialog started from NewPlant, so a result cannot carry over
        // between cases.
        const QString result = answer("NewPlant", [typed](frmEditItem &dialog) {
            dialog.Text1->setText(typed);
            // Command1 is the OK button, as the translated captions test confirms.
            dialog.Command1->click();
        });
        EXPECT_EQ(result, QString::fromUtf8(c.result)) << c.typed;
    }
}

TEST(frmEditItem, OkOnTheUnchangedTextHandsItBack)
{
    EXPECT_EQ(answer("Fan 1", [](frmEditItem &dialog) { dialog.Command1->click(); }),
              QStringLiteral("Fan 1"));
}

TEST(frmEditItem, CancelEscapeAndTheCloseBoxAllCancel)
{
    // Each way changes the text first, so a cancel that handed back the typed text or the initial
    // text would fail.
    const std::function<void(frmEditItem &)> ways[] = {
        [](frmEditItem &d) {
            d.Text1->setText("typed");
            d.Command2->click();
        },
        [](frmEditItem &d) {
            d.Text1->setText("typed");
            type(d.Text1, Qt::Key_Escape);
        },
        [](frmEditItem &d) {
            d.Text1->setText("typed");
            d.close();
        },
    };
    for (const auto &way : ways)
        EXPECT_EQ(answer("Fan 1", way), NameEntry::Cancelled);
}

TEST(frmEditItem, EnterIsOk)
{
    EXPECT_EQ(answer("x", [](frmEditItem &d) {
                  d.Text1->setText("Motor");
                  // Return is left by the line edit and reaches the dialog as OK, handing back the
                  // typed text.
                  type(d.Text1, Qt::Key_Return);
              }),
              QStringLiteral("Motor"));
}

TEST(frmEditItem, ShowsTheInitialTextSelectedInTheCaptionAndTheBox)
{
    QString caption;
    QString selected;
    answer("Fan 1", [&](frmEditItem &d) {
        caption = d.windowTitle();
        selected = d.Text1->selectedText();
        d.Command2->click();
    });
    // The caption joins the prompt, " : " and the initial text, and with an empty initial text it
    // ends in the separator.
    EXPECT_EQ(caption, QStringLiteral("Enter new name for : Fan 1"));
    // The whole initial text is preselected, so typing replaces it.
    EXPECT_EQ(selected, QStringLiteral("Fan 1"));

    answer("", [&](frmEditItem &d) {
        caption = d.windowTitle();
        selected = d.Text1->text();
        d.Command2->click();
    });
    EXPECT_EQ(caption, QStringLiteral("Enter new name for : "));
    EXPECT_EQ(selected, QString());
}

TEST(frmEditItem, ANameLongerThanItsColumnIsRefusedAndTheDialogStaysOpen)
{
    ScopedPrompter prompts;
    // Three characters over the limit of 255 passed to Ask, so after refusing, the dialog selects
    // exactly XYZ.
    const QString tooLong = QString(255, QLatin1Char('n')) + QStringLiteral("XYZ");
    // The message names the limit given to Ask. The prompter checks its text, its OK button and
    // its exclamation icon, and answers OK.
    prompts.expectMessage(QStringLiteral("The name is too long.\r\nThe most characters a name can have: 255"),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    bool stayedOpen = false;
    QString selected;
    whenModalShown<frmEditItem>([&](frmEditItem &d) {
        d.Text1->setText(tooLong);
        d.Command1->click();
        stayedOpen = d.isVisible();
        selected = d.Text1->selectedText();
        // The user deletes what is selected, the characters beyond the limit, and presses OK.
        d.Text1->del();
        d.Command1->click();
    });
    EXPECT_EQ(frmEditItem::Ask("NewPlant", nullptr, 255), QString(255, QLatin1Char('n')));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(selected, QStringLiteral("XYZ"));
    // Fails if the expected message was never shown.
    prompts.verifyDone();
}

TEST(frmEditItem, TheCaptionWithALongNameIsNotCut)
{
    const QString name = QStringLiteral("Primary crusher drive, gearbox output shaft bearing");
    int width = 0;
    QString caption;
    answer(name, [&](frmEditItem &d) {
        width = d.width();
        caption = d.windowTitle();
        // The name box spans the window and the buttons stay inside it.
        EXPECT_GT(d.Text1->width(), width * 9 / 10);
        EXPECT_LE(d.Command2->geometry().right(), width);
        d.Command2->click();
    });
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The window has to be at least as wide as the caption drawn in the bold application font, so
    // the title bar can show the whole name.
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(caption));
}

TEST(frmEditItem, AResultNeverLeaksIntoTheNextShowing)
{
    // One dialog object is run twice with exec, to see whether the first result survives into the
    // second showing.
    frmEditItem dialog;
    dialog.setEditString("Fan 1");
    whenModalShown<frmEditItem>([](frmEditItem &d) {
        d.Text1->setText("Fan 2");
        d.Command1->click();
    });
    dialog.exec();
    EXPECT_EQ(dialog.RetValue(), QStringLiteral("Fan 2"));
    // A second read shows that reading or closing does not reset RetValue.
    EXPECT_EQ(dialog.RetValue(), QStringLiteral("Fan 2")) << "it lasts after closing";

    QString whileShown;
    whenModalShown<frmEditItem>([&](frmEditItem &d) {
        // This is read while the second showing runs: the earlier OK's text must already have been
        // replaced by the cancel marker.
        whileShown = d.RetValue();
        d.close();
    });
    dialog.exec();
    EXPECT_EQ(whileShown, NameEntry::Cancelled);
    EXPECT_EQ(dialog.RetValue(), NameEntry::Cancelled);
}

TEST(frmEditItem, CaptionsComeFromTheMessagesDatabase)
{
    // Three message rows, each with an English and a translated text. With language 2 the tests
    // below expect the second text of each row.
    ASSERT_TRUE(TestMessages::create({{91, {"Ok", "Gut"}},
                                      {92, {"Cancel", "Abbrechen"}},
                                      {93, {"Enter new name for", "Neuer Name für"}}}));
    TestMessages::useLanguage(2);
    // The expected row count matches the three rows just created.
    ModShare::SetExpectedMessageRows(3);
    ModShare::InitTranslation();
    QString caption, ok, cancel;
    answer("Lüfter", [&](frmEditItem &d) {
        caption = d.windowTitle();
        ok = d.Command1->text();
        cancel = d.Command2->text();
        d.Command2->click();
    });
    // Only the prompt is translated; the separator and the name stay as they are.
    EXPECT_EQ(caption, QStringLiteral("Neuer Name für : Lüfter"));
    EXPECT_EQ(ok, QStringLiteral("Gut"));
    EXPECT_EQ(cancel, QStringLiteral("Abbrechen"));
}

TEST(frmNewPoint, HandsBackTheNameAndTheChosenKind)
{
    struct Case {
        // A pointer to a radio-button member lets one script click a different option in each
        // case.
        QRadioButton *frmNewPoint::*option;   // null: none changed
        int kind;
    };
    const Case cases[] = {
        {nullptr, 0},
        {&frmNewPoint::optManualEntry, 1},
        {&frmNewPoint::optTemperature, 2},
        {&frmNewPoint::optSpeed, 3},
    };
    for (const Case &c : cases) {
        frmNewPoint dialog;
        dialog.setEditString("NewPoint");
        QString caption;
        whenModalShown<frmNewPoint>([&](frmNewPoint &d) {
            caption = d.windowTitle();
            if (c.option)
                (d.*c.option)->click();
            d.cmdOK->click();
        });
        dialog.exec();
        EXPECT_EQ(caption, QStringLiteral("Enter new name for : NewPoint"));
        EXPECT_EQ(dialog.RetValue(), QStringLiteral("NewPoint"));
        // The kinds go from 0 to 3: vibration, manual entry, temperature and speed, as the next
        // test pairs them.
        EXPECT_EQ(dialog.TipPunct(), c.kind);
    }
}

// Offered again after a refused store: the box holds the name typed, selected, and the option of
// the kind chosen is checked; the caption keeps the offer. OK at once hands both back.
TEST(frmNewPoint, OfferedAgainItHoldsTheNameAndKindTypedBefore)
{
    const struct {
        QRadioButton *frmNewPoint::*option;
        std::uint8_t kind;
    } cases[] = {
        {&frmNewPoint::optVibration, 0},
        {&frmNewPoint::optManualEntry, 1},
        {&frmNewPoint::optTemperature, 2},
        {&frmNewPoint::optSpeed, 3},
    };
    for (const auto &c : cases) {
        frmNewPoint dialog;
        dialog.setEditString("NewPoint");
        // setTyped puts back the name and kind from an earlier offer, while the caption still uses
        // the setEditString text.
        dialog.setTyped("Speed4", c.kind);
        QString caption, selected;
        bool checked = false;
        whenModalShown<frmNewPoint>([&](frmNewPoint &d) {
            caption = d.windowTitle();
            selected = d.Text1->selectedText();
            checked = (d.*c.option)->isChecked();
            // OK with nothing changed must hand back the name and kind that were put back.
            d.cmdOK->click();
        });
        dialog.exec();
        EXPECT_EQ(caption, QStringLiteral("Enter new name for : NewPoint"));
        EXPECT_EQ(selected, QStringLiteral("Speed4"));
        EXPECT_TRUE(checked) << int(c.kind);
        EXPECT_EQ(dialog.RetValue(), QStringLiteral("Speed4"));
        EXPECT_EQ(dialog.TipPunct(), c.kind);
    }
}

TEST(frmNewPoint, ANameLongerThanItsColumnIsRefusedAndACaptionIsNotCut)
{
    ScopedPrompter prompts;
    prompts.expectMessage(QStringLiteral("The name is too long.\r\nThe most characters a name can have: 4"),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    frmNewPoint dialog;
    dialog.setEditString("NewPoint of the primary crusher drive, gearbox output shaft");
    // A limit of 4 refuses Motor, with its 5 characters, through one message, and accepts Fan,
    // with 3.
    dialog.setNameLimit(4);
    int width = 0;
    whenModalShown<frmNewPoint>([&](frmNewPoint &d) {
        width = d.width();
        d.Text1->setText("Motor");
        d.cmdOK->click();
        d.Text1->setText("Fan");
        d.cmdOK->click();
    });
    dialog.exec();
    EXPECT_EQ(dialog.RetValue(), QStringLiteral("Fan"));
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The caption carries the long edit string, so this checks that the window widened to fit it.
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()));
    prompts.verifyDone();
}

TEST(frmNewPoint, CancelKeepsTheKindButCancelsTheName)
{
    frmNewPoint dialog;
    dialog.setEditString("NewPoint");
    whenModalShown<frmNewPoint>([](frmNewPoint &d) {
        d.optSpeed->click();
        d.cmdCancel->click();
    });
    dialog.exec();
    EXPECT_EQ(dialog.RetValue(), NameEntry::Cancelled);
    // Cancel clears only the name: the speed option clicked before still reports kind 3.
    EXPECT_EQ(dialog.TipPunct(), 3);
}
