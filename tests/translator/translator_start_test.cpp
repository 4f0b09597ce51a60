/*
 * Tests the editor's start-up helpers. They find the main program folder from the user setting,
 * read and write Language in Tavrel.ini while keeping the rest of the file, open MessageTL.mdb,
 * and read and store the language names. Opening the database moves windowless messages to window
 * 1, refuses files that are not the expected database without touching them, and reports a lock
 * after one wait. Each test builds its files under a main folder inside the test program's folder.
 */
#include "platform/sql/lock_wait.h"
#include "platform/system/settings.h"
#include "support/file_bytes.h"
#include "support/file_lock_holder.h"
#include "support/message_database.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"
#include "translator/messages_fixture.h"
#include "translator/translator_start.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class TranslatorStartTest : public testing::Test {
protected:
    QString folder = TestEnvironment::programFolder() + QStringLiteral("/main");
    QString ini = folder + QStringLiteral("/Tavrel.ini");
};

} // namespace

TEST_F(TranslatorStartTest, MainProgramFolderComesFromTheUserSetting)
{
    // With no AppPath setting the test program's own folder is used; once the setting is saved it
    // takes over.
    EXPECT_EQ(modTranslate::findMainProgramFolder(), TestEnvironment::programFolder());
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("General"),
                          QStringLiteral("AppPath"), folder);
    EXPECT_EQ(modTranslate::findMainProgramFolder(), folder);
}

TEST_F(TranslatorStartTest, DefaultLanguageIsOneToSix)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    // Values outside 1 to 6, non-numbers, empty values and a missing key all give 1. A leading
    // number counts ("6x" gives 6), blanks around the key and value are skipped, and fractions
    // round ("2.5" gives 2, "3.5" gives 4).
    EXPECT_EQ(modTranslate::readDefaultLanguage(folder), 1) << "no file";
    struct Case {
        QByteArray file;
        int language;
    } cases[] = {
        {"[General]\r\nLanguage=3\r\n", 3},
        // The last line without a line break keeps its last character.
        {"[General]\r\nLanguage=3", 3},
        {"[General]\r\nLanguage=0\r\n", 1},
        {"[General]\r\nLanguage=7\r\n", 1},
        {"[General]\r\nLanguage=abc\r\n", 1},
        {"[General]\r\nLanguage=\r\n", 1},
        {"[General]\r\nOther=4\r\n", 1},
        {"[General]\r\nLanguage=2.5\r\n", 2},
        {"[General]\r\nLanguage=3.5", 4},
        {"[General]\r\nLanguage = 5 \r\n", 5},
        {"[General]\r\nLanguage=6x\r\n", 6},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(FileBytes::write(ini, c.file));
        EXPECT_EQ(modTranslate::readDefaultLanguage(folder), c.language) << c.file.toStdString();
    }
}

TEST_F(TranslatorStartTest, WritingTheLanguageKeepsEveryOtherLineByteForByte)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    // The file mixes a non-ASCII byte, a decoy Language=9 in another section, and a lower-case
    // section and key. Only language=2 under [general] changes, and its spelling is kept.
    const QByteArray before = "; Tavrel settings \xE4\r\n[Other]\r\nLanguage=9\r\n\r\n"
                              "[general]\r\nMessageLvx=C:\\x.mdb\r\nlanguage=2\r\nTail=1\r\n";
    ASSERT_TRUE(FileBytes::write(ini, before));
    ASSERT_TRUE(modTranslate::writeDefaultLanguage(folder, 5));
    QByteArray after = before;
    after.replace("language=2", "language=5");
    EXPECT_EQ(FileBytes::read(ini), after);

    // A file without the section gets it; a missing file is made.
    ASSERT_TRUE(FileBytes::write(ini, "[Settings]\r\nUnit=1\r\n"));
    ASSERT_TRUE(modTranslate::writeDefaultLanguage(folder, 3));
    // The missing section is appended after an empty line, with the file's CR LF line ends.
    EXPECT_EQ(FileBytes::read(ini),
              QByteArray("[Settings]\r\nUnit=1\r\n\r\n[General]\r\nLanguage=3\r\n"));
    EXPECT_EQ(modTranslate::readDefaultLanguage(folder), 3);
}

TEST_F(TranslatorStartTest, OpeningMovesWindowlessMessagesToTheFirstWindow)
{
    TranslatorFixture::makeMainProgram(folder);
    QString error;
    auto connection = modTranslate::openMessagesDatabase(folder, &error);
    ASSERT_TRUE(connection) << error.toStdString();
    const QVariantList names = modTranslate::readLanguageNames(*connection).value_or(QVariantList());
    EXPECT_EQ(names.value(0).toString(), QStringLiteral("English"));
    EXPECT_EQ(names.value(5).toString(), QStringLiteral("Română"));
    // The connection is closed before TestMessages reads the file itself.
    connection.reset();
    // Message 12 had FormNameID 0 and now has 1. Message 13 keeps 9 even though no window 9
    // exists, so only 0 is moved.
    EXPECT_EQ(TestMessages::value(12, QStringLiteral("FormNameID"),
                                  TranslatorFixture::messagesPath(folder)).toInt(), 1);
    EXPECT_EQ(TestMessages::value(13, QStringLiteral("FormNameID"),
                                  TranslatorFixture::messagesPath(folder)).toInt(), 9);
}

TEST_F(TranslatorStartTest, FilesThatAreNotOursAreRefusedUntouched)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = TranslatorFixture::messagesPath(folder);
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"jet", QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(200, '\0')},
        {"text", "not a database at all\r\n"},
        {"empty", QByteArray()},
    };
    QString error;
    // A missing file fails with a message, just like each bad file below.
    EXPECT_FALSE(modTranslate::openMessagesDatabase(folder, &error)) << "missing";
    EXPECT_FALSE(error.isEmpty());
    for (const Case &c : cases) {
        ASSERT_TRUE(FileBytes::write(path, c.bytes));
        error.clear();
        EXPECT_FALSE(modTranslate::openMessagesDatabase(folder, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        // A refused file is left byte for byte as it was.
        EXPECT_EQ(FileBytes::read(path), c.bytes) << c.name;
    }
    EXPECT_EQ(modTranslate::unableToOpenMessage(folder, QStringLiteral("No such file")),
              QStringLiteral("Unable to find or open ") + path + QStringLiteral(" file\r\nNo such file"));
}

TEST_F(TranslatorStartTest, LanguageNamesAreStoredWithTheirBlanks)
{
    TranslatorFixture::makeMainProgram(folder);
    QString error;
    auto connection = modTranslate::openMessagesDatabase(folder, &error);
    ASSERT_TRUE(connection) << error.toStdString();
    // Empty and all-blank names become "-", while " It'a " keeps its blanks and apostrophe.
    const QStringList names{QStringLiteral("English"), modTranslate::storedLanguageName(QString()),
                            modTranslate::storedLanguageName(QStringLiteral("   ")),
                            modTranslate::storedLanguageName(QStringLiteral(" It'a ")),
                            QStringLiteral("E"), QStringLiteral("R")};
    ASSERT_TRUE(modTranslate::writeLanguageNames(*connection, names));
    const QVariantList stored = modTranslate::readLanguageNames(*connection).value_or(QVariantList());
    connection.reset();
    EXPECT_EQ(stored.value(1).toString(), QStringLiteral("-"));
    EXPECT_EQ(stored.value(2).toString(), QStringLiteral("-"));
    EXPECT_EQ(stored.value(3).toString(), QStringLiteral(" It'a "));
}

// Another program holds the messages database: the start waits for it once and says what keeps
// the file closed in one sentence, not in the engine's words; the file stays as it was.
TEST_F(TranslatorStartTest, ALockedDatabaseIsToldAsLockedAfterOneWait)
{
    TranslatorFixture::makeMainProgram(folder);
    const QString path = TranslatorFixture::messagesPath(folder);
    const QByteArray before = FileBytes::read(path);
    const struct {
        const char *name;
        QString (FileLockHolder::*hold)(const QString &);
    } cases[] = {
        {"writing: nothing can be read", &FileLockHolder::lockDatabase},
        // Reads go on; the start's move of windowless messages is what waits.
        {"about to write: nothing can be written", &FileLockHolder::reserveDatabase},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset restores the single allowed wait, so each case starts with one wait to spend.
        LockWait::Reset();
        FileLockHolder otherProgram;
        ASSERT_EQ((otherProgram.*c.hold)(path), QString());
        QString error;
        EXPECT_FALSE(modTranslate::openMessagesDatabase(folder, &error));
        EXPECT_EQ(error, QStringLiteral("The database \"MessageTL.mdb\" is locked by another program."));
        EXPECT_FALSE(LockWait::WaitAllowed()) << "the start must spend its one wait on the lock";
        // Once the lock is released the file must be unchanged, and after a final Reset the open
        // succeeds.
        ASSERT_TRUE(otherProgram.release());
        EXPECT_EQ(FileBytes::read(path), before);
    }
    LockWait::Reset();
    QString error;
    EXPECT_TRUE(modTranslate::openMessagesDatabase(folder, &error)) << error.toStdString();
}
