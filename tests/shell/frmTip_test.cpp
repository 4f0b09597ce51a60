/*
 * Tests of the tip-of-the-day window. When the language's tips file is missing, the window writes
 * the default tips to it. It notes the file's length in an option, shows the first tip when the
 * file is new or its length changed, and otherwise uses a random fraction from an injected source.
 * Next steps through the tips. The check box stores the startup choice. ShowTipOfDay keeps a
 * single registered instance, and the window stays centred on its parent until it is moved.
 */
#include "shell/forms/frmTip.h"

#include "platform/windows/forms_registry.h"
#include "platform/system/settings.h"
#include "shared/translation.h"
#include "support/message_database.h"
#include "support/qstring_printer.h"
#include "tips_test_files.h"
#include "support/test_environment.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace TipsTestFiles;

// Draws the numbers 0, 1/n, 2/n, ... so the tips come in file order.
TipOfTheDay::Tips::RandomSource inOrder(int count)
{
    // For count 4 this yields 0, 0.25, 0.5, 0.75 and then wraps to 0; next lives in the mutable
    // lambda.
    return [count, next = 0]() mutable { return double(next++ % count) / count; };
}

TEST(frmTip, AMissingFileIsWrittenAndItsFirstTipShownOnce)
{
    {
        // The file is written by this open, so the first tip shows whatever the source returns.
        frmTip tip(nullptr, [] { return 0.9; });
        EXPECT_TRUE(QFile::exists(languageFile(0))) << "no language is in use";
        EXPECT_EQ(tip.windowTitle(), QStringLiteral("Tip of the day"));
        EXPECT_EQ(tip.Label1->text(), QStringLiteral("Did you know..."));
        EXPECT_EQ(tip.cmdNextTip->text(), QStringLiteral("Next tip"));
        EXPECT_EQ(tip.chkLoadTipsAtStartup->text(), QStringLiteral("Show Tips at Startup"));
        EXPECT_TRUE(tip.chkLoadTipsAtStartup->isChecked());
        EXPECT_EQ(tip.lblTipText->text(), TipOfTheDay::DefaultTips().first());
        // The length noted here is how the next open tells an unchanged file from a new one.
        EXPECT_EQ(option(QStringLiteral("Show Tips file lenght")),
                  QString::number(QFile(languageFile(0)).size()));
    }
    // The same file next time: a random tip.
    frmTip tip(nullptr, [] { return 0.9; });
    EXPECT_EQ(tip.lblTipText->text(), TipOfTheDay::DefaultTips().last());
}

TEST(frmTip, AReplacedFileStartsWithItsFirstTipAndTheTipsCycleThroughIt)
{
    { frmTip first(nullptr, [] { return 0.5; }); }
    // A new length marks the file as replaced. The empty third line still counts as a tip.
    writeBytes(languageFile(0), "One\r\nTwo\r\n\r\nFour\r\n");
    frmTip tip(nullptr, inOrder(4));
    EXPECT_EQ(tip.lblTipText->text(), QStringLiteral("One"));
    QStringList shown;
    for (int i = 0; i < 5; ++i) {
        tip.cmdNextTip->click();
        shown << tip.lblTipText->text();
    }
    // Five clicks pass through the four lines in file order and wrap back to the start.
    EXPECT_EQ(shown, (QStringList{"Two", "", "Four", "One", "Two"}));
}

// A tips file that cannot be read (a folder stands at its name) has no length: the length of
// the file read before stays noted, so that the same file, once readable, is no new one.
TEST(frmTip, AFileThatCannotBeReadNotesNoLength)
{
    storeOption(QStringLiteral("Show Tips file lenght"), QStringLiteral("123"));
    // A folder at the file's path makes the file unreadable.
    ASSERT_TRUE(QDir().mkpath(languageFile(0)));
    frmTip tip(nullptr, [] { return 0.5; });
    EXPECT_EQ(tip.lblTipText->text(), QString());
    EXPECT_EQ(option(QStringLiteral("Show Tips file lenght")), QStringLiteral("123"));
}

TEST(frmTip, TheFileOfTheLanguageInUseIsRead)
{
    // Message 3002 gives the title in language 2, and the tips come from that language's file
    // only.
    ASSERT_TRUE(TestMessages::create({{3002, {"Tip of the day", "Tipp des Tages"}}}));
    TestMessages::useLanguage(2);
    ModShare::SetExpectedMessageRows(1);
    ModShare::InitTranslation();
    writeBytes(languageFile(2), "Nur einer\r\n");
    frmTip tip;
    EXPECT_EQ(tip.windowTitle(), QStringLiteral("Tipp des Tages"));
    EXPECT_EQ(tip.lblTipText->text(), QStringLiteral("Nur einer"));
    EXPECT_FALSE(QFile::exists(languageFile(0)));
}

TEST(frmTip, TheCheckBoxDecidesWhetherTheStartUpShowsTheWindow)
{
    QWidget main;
    {
        frmTip tip;
        // Unchecking stores "0" at once, and ShowAtStartup then opens nothing.
        tip.chkLoadTipsAtStartup->click();
        EXPECT_EQ(option(QStringLiteral("Show Tips at Startup")),
                  QStringLiteral("0"));
    }
    frmTip::ShowAtStartup(&main);
    EXPECT_TRUE(Forms::byName(QStringLiteral("frmTip")).isEmpty());

    storeOption(QStringLiteral("Show Tips at Startup"), QStringLiteral("1"));
    frmTip::ShowAtStartup(&main);
    // With "1" stored, ShowAtStartup opens exactly one visible, non-modal window owned by main.
    ASSERT_EQ(Forms::byName(QStringLiteral("frmTip")).size(), 1);
    auto *shown = qobject_cast<frmTip *>(Forms::byName(QStringLiteral("frmTip")).first());
    EXPECT_EQ(shown->parent(), &main);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isModal());
}

TEST(frmTip, ShowingItAgainBringsTheOpenWindowForwardAndEnterOrEscapeCloseIt)
{
    QWidget main;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QPointer<frmTip> tip = frmTip::ShowTipOfDay(&main);
        // A second call returns the window already open instead of making another.
        EXPECT_EQ(frmTip::ShowTipOfDay(&main), tip.data());
        EXPECT_EQ(Forms::byName(QStringLiteral("frmTip")).size(), 1);
        EXPECT_TRUE(tip->cmdOK->isDefault());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(tip.data(), &press);
        // The closed window deletes itself later, so deferred deletes are run before the QPointer
        // is checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(tip.isNull()) << key;
    }
}

TEST(frmTip, ItStaysCentredOnTheMainWindowWhileThatTakesItsPlaceUntilTheUserMovesIt)
{
    QWidget main;
    main.setGeometry(0, 0, 500, 400);
    main.show();
    frmTip tip(&main);
    tip.show();
    QApplication::processEvents();
    EXPECT_EQ(tip.frameGeometry().center(), main.frameGeometry().center());

    // A window manager maximises the main window after it was shown.
    main.setGeometry(0, 0, 780, 580);
    QApplication::processEvents();
    EXPECT_EQ(tip.frameGeometry().center(), main.frameGeometry().center());

    // Moved by the user at once: it stays there, whatever the main window does.
    tip.move(5, 5);
    QApplication::processEvents();
    EXPECT_EQ(tip.pos(), QPoint(5, 5));
    main.setGeometry(0, 0, 700, 500);
    QApplication::processEvents();
    EXPECT_EQ(tip.pos(), QPoint(5, 5));
}

TEST(frmTip, AFileThatCannotBeReadLeavesTheWindowEmpty)
{
    QDir().mkpath(languageFile(0));   // a folder in the file's place
    frmTip tip;
    EXPECT_EQ(tip.lblTipText->text(), QString());
    // With nothing read, Next leaves the text empty.
    tip.cmdNextTip->click();
    EXPECT_EQ(tip.lblTipText->text(), QString());
}

} // namespace
