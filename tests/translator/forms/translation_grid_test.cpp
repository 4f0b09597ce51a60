/*
 * Tests the translators' editor from start to close. Each test builds a main program folder with
 * Tavrel.ini and MessageTL.mdb, opens the editor on it and drives it with simulated clicks, typing
 * and keys. The tests then check the grid, the search frame, the language dialog, the database
 * rows (read through TestMessages) and the exact bytes of Tavrel.ini. The language dialog appears
 * when the grid window closes, so its handler must be registered with whenDialogShows before
 * closeWindow is called.
 */
#include "platform/system/settings.h"
#include "platform/windows/twips.h"
#include "support/file_bytes.h"
#include "support/file_lock_holder.h"
#include "support/message_database.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/user_events.h"
#include "support/window_clicks.h"
#include "translator/forms/frmSetLang.h"
#include "translator/forms/frmTranslateLVX.h"
#include "translator/forms/translator_program.h"
#include "translator/message_table_model.h"
#include "translator/messages_fixture.h"
#include "translator/forms/translation_grid_fixture.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

TEST_F(TranslationGridTest, StartEndsWithAMessageWhenTheMainProgramIsMissing)
{
    // The prompter expects exactly this message box (OK button, exclamation icon) and answers it
    // with OK; verifyDone fails if an expected box never appeared.
    ScopedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Run Tavrel first"), MsgButtons::OK, MsgIcon::Exclamation,
                          1, MsgResult::OK);
    EXPECT_FALSE(modTranslate::OpenEditor(state));
    prompts.verifyDone();

    // Now the folder and Tavrel.ini exist but the database does not, so start gets past the main
    // program check and fails on the missing MessageTL.mdb instead.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(FileBytes::write(ini, TranslatorFixture::DefaultIni));
    prompts.expectMessage(QStringLiteral("Unable to find or open ") + folder +
                              QStringLiteral("/MessageTL.mdb file\r\nThe file does not exist."),
                          MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    EXPECT_FALSE(modTranslate::OpenEditor(state));
}

// Started while another program writes the messages database: the editor's own message, with
// the lock as its reason, and no window.
TEST_F(TranslationGridTest, StartEndsWithAMessageWhenTheDatabaseIsLocked)
{
    TranslatorFixture::makeMainProgram(folder);
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(TranslatorFixture::messagesPath(folder)), QString());
    ScopedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Unable to find or open ") + folder
                              + QStringLiteral("/MessageTL.mdb file\r\nThe database \"MessageTL.mdb\" "
                                               "is locked by another program."),
                          MsgButtons::OK, MsgIcon::None, 1, MsgResult::OK);
    EXPECT_FALSE(modTranslate::OpenEditor(state));
    prompts.verifyDone();
    // A failed start keeps no open connection to the database.
    EXPECT_FALSE(state.MessagesConnection);
}

TEST_F(TranslationGridTest, OptionsShowTheChosenLanguageBesideEnglish)
{
    auto window = open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Translate Tavrel messages (all messages are available)"));
    // Message 13 belongs to no window of FormTable; message 12 was moved to window 1.
    ASSERT_EQ(window->messages()->rowCount(), 6);
    // The fixture holds messages 1, 2, 3, 12, 13 and 20. Message 13 is left out, so the rows are
    // 1, 2, 3, 12, 20 and 21, and message 12 lands at row 3 under the General window.
    EXPECT_EQ(window->messages()->data(window->messages()->index(3, 0)).toInt(), 12);
    EXPECT_EQ(window->messages()->data(window->messages()->index(3, 7)).toString(),
              QStringLiteral("General"));
    // The default language here is 1 (English), so only the number, English and description
    // columns show.
    EXPECT_EQ(shownColumns(*window), (QList<int>{0, 1, 7}));
    EXPECT_EQ(header(*window, 0), QStringLiteral("No."));
    EXPECT_EQ(header(*window, 1), QStringLiteral("English"));
    EXPECT_EQ(header(*window, 7), QStringLiteral("Window description"));
    // English is the source language, so it can be neither chosen as the translation column nor
    // renamed.
    EXPECT_FALSE(window->option(1)->isEnabled());
    EXPECT_TRUE(window->nameBox(1)->isReadOnly());

    ASSERT_TRUE(WindowClicks::click(window->option(4)));
    // Picking another option swaps the single translation column rather than adding a second one.
    EXPECT_EQ(shownColumns(*window), (QList<int>{0, 1, 4, 7}));
    ASSERT_TRUE(WindowClicks::click(window->option(2)));
    EXPECT_EQ(shownColumns(*window), (QList<int>{0, 1, 2, 7}));
    // The title reads "Search in <column> - <typed text>". The current column is still English,
    // and with nothing typed the search button stays off.
    EXPECT_EQ(window->searchFrame()->title(), QStringLiteral("Search in English - "));
    EXPECT_FALSE(window->searchButton()->isEnabled());

    // Typing in a name box renames its column at once; the search frame follows at its next
    // refresh.
    UserEvents::click(window->nameBox(2));
    // The click leaves the caret after "Deutsch", so the typed X is appended to the name.
    UserEvents::type(window->nameBox(2), QStringLiteral("X"));
    EXPECT_EQ(header(*window, 2), QStringLiteral("DeutschX"));
    // Clicking a cell in column 2 makes it the search column, which refreshes the frame title.
    clickCell(*window, 1, 2);
    EXPECT_EQ(window->searchFrame()->title(), QStringLiteral("Search in DeutschX - "));
}

TEST_F(TranslationGridTest, OpensOnTheDefaultLanguage)
{
    // Language=3 in Tavrel.ini preselects option 3 and shows that language's column.
    auto window = open("[General]\r\nLanguage=3");
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->option(3)->isChecked());
    EXPECT_EQ(shownColumns(*window), (QList<int>{0, 1, 3, 7}));
}

// The grid window opens centred on the screen, clear of the main program's menu.
TEST_F(TranslationGridTest, TheGridOpensCentredOnTheScreen)
{
    auto window = open();
    ASSERT_TRUE(window);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A few pixels of tolerance absorb rounding in the frame and screen geometry.
    EXPECT_LE((window->frameGeometry().center() - screen.center()).manhattanLength(), 4)
        << window->frameGeometry().x() << "," << window->frameGeometry().y();
}

// The language dialog is wide enough for its caption as a title bar writes it (bold, beside an
// icon and three buttons about as wide as the bar is high) and for the path it names; widened,
// its lines still run across it and its button stands in the middle.
TEST(LanguageDialogLayout, ShowsItsCaptionAndPathWholeWithLinesAcrossAndTheButtonCentred)
{
    // A short path and a long one: the first lets the caption set the width, the second lets the
    // path set it.
    for (const QString &folder : {QStringLiteral("/t"), QStringLiteral("/opt/a/rather/long/folder/of/"
                                                                          "the/main/program/Tavrel")}) {
        SCOPED_TRACE(folder.toStdString());
        modTranslate::EditorState state;
        state.MainProgramFolder = folder;
        state.DefaultLanguage = 2;
        frmSetLang dialog(state, {}, nullptr);
        ASSERT_TRUE(WindowClicks::showWindow(&dialog));
        QFont bold = dialog.font();
        bold.setBold(true);
        const QFontMetrics bar(bold);
        // Caption width plus four squares of bar height plus 10 (icon and three buttons). For
        // example, a bar 20 high adds 4 × 30 = 120 pixels.
        EXPECT_GE(dialog.width(), bar.horizontalAdvance(dialog.windowTitle()) + 4 * (bar.height() + 10));
        EXPECT_LE(dialog.fileLabel()->geometry().right(), dialog.width());
        EXPECT_EQ(dialog.fileLabel()->text(), folder + QStringLiteral("/Tavrel.ini"));
        QList<int> lineWidths;
        for (const QFrame *line : dialog.findChildren<QFrame *>())
            if (line->frameShape() == QFrame::HLine)
                lineWidths << line->width();
        // Exactly two horizontal lines, each inset 60 twips on both sides of the dialog.
        EXPECT_EQ(lineWidths, (QList<int>{dialog.width() - 2 * Twips::pixelsX(60),
                                          dialog.width() - 2 * Twips::pixelsX(60)}));
        // One pixel of slack covers odd widths that halve unevenly.
        EXPECT_LE(std::abs(dialog.okButton()->geometry().center().x() - dialog.width() / 2), 1);
        dialog.hide();   // hidden, not closed: closing writes the language
    }
}

// A default language that cannot be stored (the main program's folder is a file here) is told,
// naming the file, and the dialog still closes.
TEST(LanguageDialogStore, ALanguageThatCannotBeStoredIsTold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file takes the place of the folder, so Tavrel.ini cannot be created beneath it.
    const QString folder = dir.filePath(QStringLiteral("notAFolder"));
    ASSERT_TRUE(FileBytes::write(folder, "x"));
    ScopedPrompter prompts;
    prompts.expectMessage(QStringLiteral("The default language could not be stored in %1.")
                              .arg(QDir::toNativeSeparators(folder + QStringLiteral("/Tavrel.ini"))),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    modTranslate::EditorState state;
    state.MainProgramFolder = folder;
    state.DefaultLanguage = 2;
    frmSetLang dialog(state, {}, nullptr);
    ASSERT_TRUE(WindowClicks::showWindow(&dialog));
    WindowClicks::click(dialog.okButton());
    prompts.verifyDone();
    // The dialog closes even though the language was not stored.
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(TranslationGridTest, SearchFindsTheTypedTextAsItStands)
{
    auto window = open();
    ASSERT_TRUE(window);
    QLineEdit *search = window->searchBox();
    UserEvents::click(search);
    UserEvents::type(search, QStringLiteral("ABC"));
    EXPECT_EQ(window->searchFrame()->title(), QStringLiteral("Search in English - ABC"));
    ASSERT_TRUE(window->searchButton()->isEnabled());
    ASSERT_TRUE(WindowClicks::click(window->searchButton()));
    // From row 0 the first English text holding "ABC" is message 20, "Find abc here", at row 4.
    EXPECT_EQ(window->grid()->currentIndex().row(), 4);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor) << "the found text is selected in its cell";
    EXPECT_EQ(editor->selectedText(), QStringLiteral("abc"));
    // The text is matched without regard to case. The editor selects the cell's own "abc" at
    // offset 5, not the typed case.
    EXPECT_EQ(editor->selectionStart(), 5);

    // Enter in the search box searches on; after the last match the search wraps.
    UserEvents::click(search);
    UserEvents::key(search, Qt::Key_Return);
    // Message 21, "Next abc", is the next match.
    EXPECT_EQ(window->grid()->currentIndex().row(), 5);
    UserEvents::click(search);
    UserEvents::key(search, Qt::Key_Return);
    // No row after 5 matches, so the search wraps to row 0.
    EXPECT_EQ(window->grid()->currentIndex().row(), 0);

    // Quotes and percent signs are found as text.
    UserEvents::retype(search, QStringLiteral("'all' 100%"));
    UserEvents::key(search, Qt::Key_Return);
    // Message 3, "Save 'all' 100%", at row 2: the quotes and percent sign are matched literally.
    EXPECT_EQ(window->grid()->currentIndex().row(), 2);
    UserEvents::click(search);
    UserEvents::retype(search, QStringLiteral("%"));
    UserEvents::key(search, Qt::Key_Return);
    EXPECT_EQ(window->grid()->currentIndex().row(), 0) << "no cell after it holds a percent sign";

    // In the number column the typed number is looked for.
    clickCell(*window, 0, 0);
    // Clicking a cell of column 0 switches the search to the number column.
    EXPECT_EQ(window->searchColumn(), 0);
    UserEvents::click(search);
    UserEvents::retype(search, QStringLiteral("12"));
    UserEvents::key(search, Qt::Key_Return);
    EXPECT_EQ(window->grid()->currentIndex(), window->messages()->index(3, 0));
    // Searching changed no rows: the database still holds the fixture's seven messages.
    EXPECT_EQ(TestMessages::count(TranslatorFixture::messagesPath(folder)), 7);
}

TEST_F(TranslationGridTest, EditsAreStoredWhenTheRowChangesAndClosingWritesTheLanguage)
{
    const QByteArray iniText = "; settings\r\n[General]\r\nLanguage=1\r\nMessageLvx=x\r\n[Tail]\r\nA=1\r\n";
    auto window = open(iniText);
    ASSERT_TRUE(window);
    // Option 2 shows the German column (Lang2).
    ASSERT_TRUE(WindowClicks::click(window->option(2)));
    // Row 2 is message 3, whose German text is Null. Typing "S" opens an editor seeded with that
    // letter, and the rest is typed into the editor.
    clickCell(*window, 2, 2);
    UserEvents::type(window->grid(), QStringLiteral("S"));
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit *>(editor));
    UserEvents::type(editor, QStringLiteral("peichern 'x' 5%"));
    UserEvents::key(editor, Qt::Key_Return);
    EXPECT_TRUE(TestMessages::value(3, QStringLiteral("Lang2"),
                                    TranslatorFixture::messagesPath(folder)).isNull())
        << "nothing is written while the row stays current";
    // Leaving the row is what stores the edit.
    UserEvents::key(window->grid(), Qt::Key_Down);
    EXPECT_EQ(TestMessages::value(3, QStringLiteral("Lang2"), TranslatorFixture::messagesPath(folder)),
              QVariant(QStringLiteral("Speichern 'x' 5%")));

    // A cell still being edited when the window closes is written too.
    clickCell(*window, 1, 2);
    UserEvents::type(window->grid(), QStringLiteral("Z"));
    // An emptied language name is stored as "-" and a name with blanks keeps them, as the checks
    // below show.
    UserEvents::retype(window->nameBox(5), QString());
    UserEvents::retype(window->nameBox(4), QStringLiteral(" Ital "));

    QString shownFile;
    QString shownKey;
    whenDialogShows([&](frmSetLang &dialog) {
        shownFile = dialog.fileLabel()->text();
        // The dialog shows the emptied name as "-", and option 1 is checked because Language=1 is
        // in the file.
        EXPECT_EQ(dialog.nameBox(5)->text(), QStringLiteral("-"));
        EXPECT_TRUE(dialog.option(1)->isChecked());
        WindowClicks::click(dialog.option(3));
        shownKey = dialog.keyLabel()->text();
        WindowClicks::click(dialog.okButton());
    });
    WindowClicks::closeWindow(window.get());
    // The dialog names the Tavrel.ini of the main program folder.
    EXPECT_EQ(shownFile, ini);
    EXPECT_EQ(shownKey, QStringLiteral("Language=3"));
    QByteArray expected = iniText;
    // Only the Language line changes. The comment, the other keys and the [Tail] section stay byte
    // for byte.
    expected.replace("Language=1", "Language=3");
    EXPECT_EQ(FileBytes::read(ini), expected);
    EXPECT_EQ(state.DefaultLanguage, 3);
    // Closing releases the database connection.
    EXPECT_FALSE(state.MessagesConnection);
    const QString path = TranslatorFixture::messagesPath(folder);
    EXPECT_EQ(TestMessages::value(2, QStringLiteral("Lang2"), path), QVariant(QStringLiteral("Z")));
    EXPECT_EQ(TestMessages::value(1, QStringLiteral("Lang5"), path), QVariant(QStringLiteral("-")));
    EXPECT_EQ(TestMessages::value(1, QStringLiteral("Lang4"), path), QVariant(QStringLiteral(" Ital ")));
    // The German name in row 1 was not touched and stays "Deutsch".
    EXPECT_EQ(TestMessages::value(1, QStringLiteral("Lang2"), path), QVariant(QStringLiteral("Deutsch")));
}

TEST_F(TranslationGridTest, ClosingTheDialogByItsCloseBoxWritesTheLanguageToo)
{
    auto window = open("[General]\r\nLanguage=4\r\n");
    ASSERT_TRUE(window);
    // The dialog is dismissed by its close box, without OK, yet the language is still written: the
    // file bytes stay the same and the state still holds 4.
    whenDialogShows([](frmSetLang &dialog) { WindowClicks::closeWindow(&dialog); });
    WindowClicks::closeWindow(window.get());
    EXPECT_EQ(FileBytes::read(ini), QByteArray("[General]\r\nLanguage=4\r\n"));
    EXPECT_EQ(state.DefaultLanguage, 4);
}

// The language goes into Tavrel.ini with the file's own line ends: a file of bare line feeds
// stays so, one of CR LF lines too.
TEST_F(TranslationGridTest, ClosingKeepsTheLineEndsOfTavrelIni)
{
    // In the second case [General] is missing and is appended after an empty line, using the
    // file's own bare line feeds.
    struct Case {
        const char *what;
        QByteArray before, after;
    } cases[] = {
        {"bare line feeds", "; settings\n[General]\nLanguage=4\nMessageLvx=x\n[Tail]\nA=1\n",
         "; settings\n[General]\nLanguage=2\nMessageLvx=x\n[Tail]\nA=1\n"},
        {"bare line feeds, no section yet", "[Tail]\nA=1\n", "[Tail]\nA=1\n\n[General]\nLanguage=2\n"},
        {"CR LF", "[General]\r\nLanguage=4\r\n[Tail]\r\nA=1\r\n", "[General]\r\nLanguage=2\r\n[Tail]\r\nA=1\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(TranslatorFixture::messagesPath(folder));   // each case makes it anew
        auto window = open(c.before);
        ASSERT_TRUE(window);
        whenDialogShows([](frmSetLang &dialog) {
            WindowClicks::click(dialog.option(2));
            WindowClicks::click(dialog.okButton());
        });
        WindowClicks::closeWindow(window.get());
        EXPECT_EQ(FileBytes::read(ini), c.after);
    }
}

TEST_F(TranslationGridTest, GridFillsTheWindowAndKeepsItsSizeWhenTheWindowIsTooLow)
{
    auto window = open();
    ASSERT_TRUE(window);
    window->resize(900, 600);
    UserEvents::settle();
    const QRect grid = window->grid()->geometry();
    // The grid spans the full window width, and the search frame fills the space from just below
    // the grid down to the bottom pixel row (599 of 600).
    EXPECT_EQ(grid.width(), 900);
    EXPECT_EQ(window->searchFrame()->geometry().top(), grid.bottom() + 1);
    EXPECT_EQ(window->searchFrame()->geometry().bottom(), 599);

    // Too low for the grid: it keeps its last size, and the search frame stays below it.
    window->resize(700, 90);
    UserEvents::settle();
    // At 90 pixels high the grid keeps its whole earlier rectangle, including the 900 width, while
    // the search frame takes the new 700 width.
    EXPECT_EQ(window->grid()->geometry(), grid);
    EXPECT_EQ(window->searchFrame()->geometry().top(), grid.bottom() + 1);
    EXPECT_EQ(window->searchFrame()->width(), 700);
}
