/*
 * Tests the language choice window and the first-start step that shows it. Each test builds a
 * messages database through TestMessages, where row 1 holds the names of the six languages and row
 * 2 a text whose columns decide which options are enabled. The test then constructs
 * frmSelectLanguage and reads its options back through the captions and enabled helpers. The
 * stored choice is read from Tavrel.ini through iniLanguage. Prompts are scripted with
 * ScopedPrompter or PrompterWithPause, and whenModalShown drives the window when
 * ChooseLanguageOnFirstStart shows it modally.
 */
#include "platform/system/profile_file.h"
#include "platform/system/program_folder.h"
#include "shell/forms/frmSelectLanguage.h"
#include "shell/forms/program.h"
#include "shared/ini_settings.h"
#include "support/file_bytes.h"
#include "support/file_lock_holder.h"
#include "support/message_database.h"
#include "support/prompter_with_pause.h"
#include "support/qstring_printer.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "startup_modal.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QRadioButton>
#include <QKeyEvent>
#include <QLabel>
#include <gtest/gtest.h>

using TestMessages::Row;

namespace {

// The six names for row 1, one per language column, kept as a QVariantList so they can go straight
// into a Row.
const QVariantList LanguageNames = {"English", "Deutsch", "Français", "Español", "Italiano", "Polski"};

// The default "missing" tells an absent key apart from any number OK writes, including "0".
QString iniLanguage()
{
    return ProfileFile::readString(modGeneral::ProgramIniFilePath(), QStringLiteral("General"),
                                   QStringLiteral("Language"), QStringLiteral("missing"));
}

// The text of every Option1 button in order, so one comparison covers all six options.
QStringList captions(const frmSelectLanguage &window)
{
    QStringList list;
    for (const QRadioButton *option : window.Option1)
        list << option->text();
    return list;
}

// The enabled state of every Option1 button in order, compared as a whole with the expected list.
QList<bool> enabled(const frmSelectLanguage &window)
{
    QList<bool> list;
    for (const QRadioButton *option : window.Option1)
        list << option->isEnabled();
    return list;
}

} // namespace

TEST(LanguageChoiceTest, OffersTheNamedLanguagesAndEnablesTheTranslatedOnes)
{
    struct Case {
        const char *name;
        std::vector<Row> rows;
        QStringList captions;
        QList<bool> enabled;
    };
    const QStringList named = {"English", "Deutsch", "Français", "Español", "Italiano", "Polski"};
    // In the first case row 2 has a text in columns 1 and 3, a Null in column 2 and nothing
    // beyond, so only options 1 and 3 are enabled. A missing or Null name keeps its "Language n"
    // placeholder, and "&" is doubled so the button shows it instead of taking it as a shortcut.
    const Case cases[] = {
        {"row 2 in Lang1 and Lang3 only",
         {{1, LanguageNames}, {2, {"Reading database settings", QVariant(), "Lecture"}}},
         named,
         {true, false, true, false, false, false}},
        {"an empty text counts as translated",
         {{1, LanguageNames}, {2, {"", "", "", "", "", ""}}},
         named,
         {true, true, true, true, true, true}},
        {"without row 2 every language is on offer",
         {{1, LanguageNames}},
         named,
         {true, true, true, true, true, true}},
        {"a Null name keeps its placeholder",
         {{1, {"English", QVariant(), "Français"}}, {2, {"x", "x", "x", "x", "x", "x"}}},
         {"English", "Language 2", "Français", "Language 4", "Language 5", "Language 6"},
         {true, true, true, true, true, true}},
        {"a name is shown as it is written",
         {{1, {"R&D", "Deutsch"}}, {2, {"x", "x"}}},
         {"R&&D", "Deutsch", "Language 3", "Language 4", "Language 5", "Language 6"},
         {true, true, false, false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a messages database, so only its own rows are read.
        QFile::remove(TestMessages::defaultPath());
        ASSERT_TRUE(TestMessages::create(c.rows));
        frmSelectLanguage window;
        EXPECT_EQ(captions(window), c.captions);
        EXPECT_EQ(enabled(window), c.enabled);
        // Whatever is on offer, the first option starts checked.
        EXPECT_TRUE(window.Option1[0]->isChecked());
    }
}

TEST(LanguageChoiceTest, WithoutAMessagesDatabaseOnlyEnglishIsOnOfferAndOkWritesLanguage1)
{
    ASSERT_TRUE(modGeneral::WriteDefaultIni(modGeneral::ProgramIniFilePath()));
    frmSelectLanguage window;
    EXPECT_EQ(captions(window), QStringList({"English", "Language 2", "Language 3", "Language 4",
                                             "Language 5", "Language 6"}));
    // With nothing to read, only the English option is enabled.
    EXPECT_EQ(enabled(window), QList<bool>({true, false, false, false, false, false}));

    window.Command1->click();
    // The option number written is the index plus one, so the first option writes "1".
    EXPECT_EQ(iniLanguage(), QStringLiteral("1"));
}

// Another program holds the messages database locked: the choice says so, since English alone
// would pass for every language there is, and reads the list again when the user retries (once
// the other program let go, the whole list is on offer) or goes on in English.
TEST(LanguageChoiceTest, ALockedMessagesDatabaseIsToldAndReadAgainOnRetry)
{
    struct Case {
        const char *what;
        std::vector<MsgResult> answers;   // to the question, in order
        // Whether the lock is let go just before the second question, so that the Retry answering
        // it finds the database free.
        bool releasedAtSecondQuestion;
        QStringList captions;
        QList<bool> enabled;
    };
    const Case cases[] = {
        {"retried until the other program let go", {MsgResult::Retry, MsgResult::Retry}, true,
         {"English", "Deutsch", "Français", "Español", "Italiano", "Polski"},
         {true, false, true, false, false, false}},
        {"gone on in English", {MsgResult::Retry, MsgResult::Cancel}, false,
         {"English", "Language 2", "Language 3", "Language 4", "Language 5", "Language 6"},
         {true, false, false, false, false, false}},
    };
    ASSERT_TRUE(TestMessages::create(
        {{1, LanguageNames}, {2, {"Reading database settings", QVariant(), "Lecture"}}}));
    const QString locked = QStringLiteral("The database \"") + TestMessages::defaultPath()
                           + QStringLiteral("\" is locked by another program.\nThe languages it "
                                            "holds cannot be read now. Retry to read them again, "
                                            "or Cancel to go on in English.");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FileLockHolder otherProgram;
        // An empty text means the lock was taken.
        ASSERT_EQ(otherProgram.lockDatabase(TestMessages::defaultPath()), QString());
        PrompterWithPause prompts;
        for (const MsgResult answer : c.answers)
            prompts.expectMessage(locked, MsgButtons::RetryCancel, MsgIcon::Exclamation, 1, answer);
        // The first hook runs before the first question and only installs the second, which
        // releases the lock just before the second question. In the first case, Retry to question
        // 1 still finds the lock, and Retry to question 2 reads the full list, so no third
        // question comes.
        if (c.releasedAtSecondQuestion) {
            prompts.beforeNextMessage = [&] {
                prompts.beforeNextMessage = [&] { EXPECT_TRUE(otherProgram.release()); };
            };
        }
        frmSelectLanguage window;
        // Every scripted answer was used, so the question came exactly as many times as listed.
        prompts.verifyDone();
        EXPECT_EQ(captions(window), c.captions);
        EXPECT_EQ(enabled(window), c.enabled);
    }
}

TEST(LanguageChoiceTest, ReadsTheMessagesDatabaseThatTavrelIniNames)
{
    const QString elsewhere = TestEnvironment::programFolder() + QStringLiteral("/Other.mdb");
    ASSERT_TRUE(TestMessages::create({{1, {"Eins", "Zwei"}}}, elsewhere));
    ASSERT_TRUE(TestMessages::create({{1, LanguageNames}}));
    // The MessageLvx key points the window at Other.mdb instead of the default file, so the
    // options read "Eins" and "Zwei" rather than the default names.
    TestMessages::setIniKey(QStringLiteral("MessageLvx"), elsewhere);

    frmSelectLanguage window;
    EXPECT_EQ(window.Option1[0]->text(), QStringLiteral("Eins"));
    EXPECT_EQ(window.Option1[1]->text(), QStringLiteral("Zwei"));
}

TEST(LanguageChoiceTest, OkWritesTheNumberOfTheChosenOptionAndClosesTheWindow)
{
    ASSERT_TRUE(TestMessages::create({{1, LanguageNames}}));
    struct Case {
        int option;   // -1: none chosen
        const char *written;
    };
    // An option index of 3 writes "4", and no checked option writes "0".
    for (const Case c : {Case{3, "4"}, Case{0, "1"}, Case{5, "6"}, Case{-1, "0"}}) {
        SCOPED_TRACE(c.option);
        frmSelectLanguage window;
        window.show();
        if (c.option >= 0) {
            window.Option1[c.option]->setChecked(true);
        } else {
            // Radio buttons of a group cannot all be cleared by a click.
            for (QRadioButton *option : window.Option1) {
                // An exclusive group keeps one button checked, so exclusivity goes off first and
                // each button can then be cleared.
                option->setAutoExclusive(false);
                option->setChecked(false);
            }
        }
        window.Command1->click();
        EXPECT_EQ(iniLanguage(), QString::fromLatin1(c.written));
        EXPECT_FALSE(window.isVisible());
    }
}

// A choice that cannot be stored (here the settings file's name stands for a folder) is told, and
// the program goes on.
TEST(LanguageChoiceTest, AChoiceThatCannotBeStoredIsTold)
{
    // A folder now stands where the settings file should be, so writing Tavrel.ini fails.
    ASSERT_TRUE(QDir().mkpath(modGeneral::ProgramIniFilePath()));
    ScopedPrompter prompts;
    prompts.expectMessage(QStringLiteral("The chosen language could not be stored in %1.")
                              .arg(QDir::toNativeSeparators(modGeneral::ProgramIniFilePath())),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);
    frmSelectLanguage window;
    window.show();
    QTest::mouseClick(window.Command1, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_FALSE(window.isVisible());
    // The folder is taken away so that later tests can write Tavrel.ini again.
    ASSERT_TRUE(QDir(modGeneral::ProgramIniFilePath()).removeRecursively());
}

TEST(LanguageChoiceTest, OnlyTheOkButtonClosesTheWindow)
{
    frmSelectLanguage window;
    window.show();
    // Escape and close() are both tried, and the window stays up after each. It has no close
    // button, and Enter presses OK because OK is the default button.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window.Command1->isDefault());
}

// The area beside the options shows the program's picture, whole and in its own shape (the
// splash window's), not an empty grey area.
TEST(LanguageChoiceTest, ShowsTheProgramsPictureBesideTheOptions)
{
    frmSelectLanguage window;
    window.show();
    const QPixmap picture = window.Image1->pixmap();
    ASSERT_FALSE(picture.isNull());
    const QSize room = window.Image1->contentsRect().size();
    EXPECT_LE(picture.width(), room.width());
    EXPECT_LE(picture.height(), room.height());
    // Keeping its shape, the picture is scaled until one side fills the room.
    EXPECT_TRUE(picture.width() == room.width() || picture.height() == room.height())
        << "the largest size that fits";
    // The picture keeps the splash window's proportions of 6750 to 4050, about 1.667, within 0.02.
    EXPECT_NEAR(double(picture.width()) / picture.height(), 6750.0 / 4050.0, 0.02);
    const QImage image = picture.toImage();
    // The middle pixel differs from one near the corner, so the picture shows something other than
    // a plain area.
    EXPECT_NE(image.pixel(image.width() / 2, image.height() / 2), image.pixel(1, 1))
        << "a panel on a clear ground";
}

TEST(FirstStartTest, WritesTheDefaultIniBeforeTheChoiceWhichChangesOnlyTheLanguage)
{
    ASSERT_TRUE(TestMessages::create({{1, LanguageNames}}));
    const QString ini = modGeneral::ProgramIniFilePath();
    QByteArray seenByTheChoice;
    // The action is posted before the call, so it runs inside the event loop of the window's
    // exec().
    whenModalShown<frmSelectLanguage>([&](frmSelectLanguage &window) {
        // The file as it stands while the choice is shown, after the default Tavrel.ini was
        // written.
        seenByTheChoice = FileBytes::read(ini);
        window.Option1[3]->setChecked(true);
        window.Command1->click();
    });
    modGeneral::ChooseLanguageOnFirstStart();

    const QString expectedFile = TestEnvironment::programFolder() + QStringLiteral("/expected.ini");
    // The file seen by the choice equals the default written with language 0. After option index 3
    // is chosen, the file equals the default written with 4, so only the language differs.
    ASSERT_TRUE(modGeneral::WriteDefaultIni(expectedFile, 0));
    EXPECT_EQ(seenByTheChoice, FileBytes::read(expectedFile));
    ASSERT_TRUE(modGeneral::WriteDefaultIni(expectedFile, 4));
    EXPECT_EQ(FileBytes::read(ini), FileBytes::read(expectedFile));
}

TEST(FirstStartTest, ALaterStartKeepsTavrelIniAndAsksNothing)
{
    const QString ini = modGeneral::ProgramIniFilePath();
    // An existing Tavrel.ini marks a later start.
    ASSERT_TRUE(FileBytes::write(ini, "[General]\r\nLanguage=3\r\n"));
    modGeneral::ChooseLanguageOnFirstStart();
    EXPECT_EQ(FileBytes::read(ini), QByteArray("[General]\r\nLanguage=3\r\n"));
    // No modal window was left open, so nothing was asked.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
