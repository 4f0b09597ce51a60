#include "platform/sql/lock_wait.h"
#include "platform/sql/sql_connection.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shared/translation.h"
#include "support/file_lock_holder.h"
#include "support/message_database.h"
#include "support/prompter_with_pause.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlField>
#include <gtest/gtest.h>
#include <unistd.h>

using ModShare::InitTranslation;
using ModShare::TranslateMessage;
using TestMessages::Row;

namespace {

const QString Null;   // a Null text in a fixture row

// A small messages database: language names, message 2, the unit words and a few messages in
// the states a translation can be in (Lang2 is the translated language).
std::vector<Row> fixtureRows()
{
    return {
        {1, {"English", "Deutsch", "Français", "Español", "Italiano", "Polski"}},
        {2, {"Reading database settings", "Datenbankeinstellungen lesen"}},
        {4, {"Hz", QVariant()}},
        {5, {"RPM", "U/min"}},
        {10, {"Exit program?", "   "}},
        {11, {"Save", " Speichern "}},
        {12, {QVariant(), QVariant()}},
    };
}

class TranslationTest : public testing::Test {
protected:
    PrompterWithPause prompts;

    void SetUp() override { ModShare::SetExpectedMessageRows(int(fixtureRows().size())); }

    static void expectEnglishRun()
    {
        EXPECT_EQ(ModShare::TranslationLanguage(), 0);
        EXPECT_EQ(TranslateMessage(QStringLiteral("Save it"), 11), QStringLiteral("Save it"));
        EXPECT_EQ(globals().UnitTextRPM, QStringLiteral("RPM"));
        EXPECT_EQ(globals().UnitTextHz, QStringLiteral("Hz"));
        EXPECT_EQ(globals().UnitTextEnvelope, QStringLiteral("gE"));
    }
};

} // namespace

TEST_F(TranslationTest, WithoutAUsableDatabaseEveryTextIsTheCallersEnglish)
{
    struct Case {
        const char *name;
        int language;
        std::function<void()> prepare;
    };
    const QString path = TestMessages::defaultPath();
    const auto writeFile = [path](const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const Case cases[] = {
        {"language 0", 0, [] { TestMessages::create(fixtureRows()); }},
        {"language 7", 7, [] { TestMessages::create(fixtureRows()); }},
        {"missing file", 2, [] {}},
        {"Jet file", 2,
         [&] { writeFile(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\0')); }},
        {"not a database", 2, [&] { writeFile(QByteArray(4096, 'x')); }},
        {"no Translate table", 2,
         [&] { TestMessages::exec(path, {QStringLiteral("CREATE TABLE FormTable (FormID INTEGER)")}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        c.prepare();
        TestMessages::useLanguage(c.language, 1);
        const bool existed = QFile::exists(path);
        // A row count that differs from the expected one shows that no warning comes either.
        ModShare::SetExpectedMessageRows(99);
        InitTranslation();
        expectEnglishRun();
        EXPECT_EQ(QFile::exists(path), existed) << "a missing database must not be created";
        ModShare::CloseTranslation();
    }
}

TEST_F(TranslationTest, RowCountOtherThanExpectedWarnsOnceAndTranslationGoesOn)
{
    const QString older = QStringLiteral(
        "MessageTL.mdb is an older version.\n\nEnglish language will be used for the new messages "
        "\n\nPlease reinstall again the software or service pack");
    const QString newer = QStringLiteral(
        "MessageTL.mdb is an new version.\n\nSome of messages may appear unproperly\n\n"
        "Please reinstall again the software!");
    const int rows = int(fixtureRows().size());
    struct Case {
        int expected;
        QString warning;
    };
    const Case cases[] = {{rows + 1, older}, {rows - 1, newer}, {rows, {}}, {0, {}}};
    TestMessages::create(fixtureRows());
    TestMessages::useLanguage(2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        ModShare::SetExpectedMessageRows(c.expected);
        if (!c.warning.isEmpty())
            prompts.expectMessage(c.warning, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
                                  QStringLiteral("Tavrel"));
        InitTranslation();
        prompts.verifyDone();
        EXPECT_EQ(ModShare::TranslationLanguage(), 2);
        EXPECT_EQ(globals().UnitTextRPM, QStringLiteral("U/min"));
    }
}

TEST_F(TranslationTest, LooksUpTheChosenLanguageWithFallbacks)
{
    TestMessages::create(fixtureRows());
    TestMessages::useLanguage(2, 0);
    InitTranslation();
    EXPECT_EQ(globals().UnitTextRPM, QStringLiteral("U/min"));
    EXPECT_EQ(globals().UnitTextHz, QStringLiteral("Hz"));
    EXPECT_EQ(globals().UnitTextEnvelope, QStringLiteral("gE"));

    struct Case {
        int number;
        QString expected;
    };
    const Case cases[] = {
        {11, QStringLiteral(" Speichern ")},   // as stored, blanks included
        {10, QStringLiteral("Exit program?")}, // blanks only: untranslated, the database's English
        {12, QStringLiteral("Caller")},        // no English in the database either
        {99, QStringLiteral("Caller")},        // no such message
    };
    for (const Case &c : cases)
        EXPECT_EQ(TranslateMessage(QStringLiteral("Caller"), c.number), c.expected) << c.number;
}

TEST_F(TranslationTest, LanguageOneShowsTheDatabaseEnglish)
{
    TestMessages::create(fixtureRows());
    TestMessages::useLanguage(1);
    InitTranslation();
    EXPECT_EQ(TranslateMessage(QStringLiteral("Exit this program?"), 10), QStringLiteral("Exit program?"));
    EXPECT_EQ(globals().UnitTextRPM, QStringLiteral("RPM"));
}

TEST_F(TranslationTest, TranslateModeDecidesWhatAnUntranslatedMessageShows)
{
    struct Case {
        int mode;
        int number;
        QString expected;
    };
    const Case cases[] = {
        {1, 4, QStringLiteral("#4=Hz")},
        {1, 12, QStringLiteral("#12=")},
        {1, 99, QStringLiteral("Caller")},
        {5, 10, QString()},
        {5, 11, QStringLiteral(" Speichern ")},
        {5, 99, QStringLiteral("Caller")},
        {2, 99, QStringLiteral("Caller")},
    };
    TestMessages::create(fixtureRows());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        TestMessages::useLanguage(2, c.mode);
        if (c.mode == 2)   // start-up asks for message 4, which has no translation
            prompts.expectInput(QStringLiteral("Please translate the follow English message in your "
                                               "language: \n\nHz"),
                                QStringLiteral("Tavrel message #4"), std::nullopt);
        InitTranslation();
        EXPECT_EQ(ModShare::TranslateMode(), c.mode);
        EXPECT_EQ(TranslateMessage(QStringLiteral("Caller"), c.number), c.expected) << c.number;
    }
}

TEST_F(TranslationTest, ModeTwoStoresTheTypedTranslation)
{
    TestMessages::create(fixtureRows());
    TestMessages::useLanguage(2, 2);
    const QString title = QStringLiteral("Tavrel message #");
    const QString prompt = QStringLiteral("Please translate the follow English message in your language: \n\n");
    prompts.expectInput(prompt + QStringLiteral("Hz"), title + QStringLiteral("4"), QStringLiteral("  Hertz "));
    InitTranslation();
    EXPECT_EQ(globals().UnitTextHz, QStringLiteral("  Hertz "));
    EXPECT_EQ(TestMessages::value(4, QStringLiteral("Lang2")), QVariant(QStringLiteral("  Hertz ")));
    // Stored: asked no more.
    EXPECT_EQ(TranslateMessage(QStringLiteral("Hz"), 4), QStringLiteral("  Hertz "));

    // Cancel and a blank answer store nothing and ask again at the next use.
    prompts.expectInput(prompt + QStringLiteral("Exit this program?"), title + QStringLiteral("10"), std::nullopt)
        .expectInput(prompt + QStringLiteral("Exit this program?"), title + QStringLiteral("10"), QStringLiteral("  "));
    EXPECT_EQ(TranslateMessage(QStringLiteral("Exit this program?"), 10), QStringLiteral("Exit this program?"));
    EXPECT_EQ(TranslateMessage(QStringLiteral("Exit this program?"), 10), QStringLiteral("Exit this program?"));
    EXPECT_EQ(TestMessages::value(10, QStringLiteral("Lang2")), QVariant(QStringLiteral("   ")));
}

// Translate mode 2: an answer the database refuses for a reason other than a lock is told, with
// the database named and the engine's reason, and the question comes again holding it. Cancel
// leaves the message untranslated, to be asked again at its next use; OK once the cause is gone
// stores exactly the answer.
TEST_F(TranslationTest, ModeTwoOffersAgainAnAnswerTheDatabaseRefuses)
{
    const QString path = TestMessages::defaultPath();
    const QString away = path + QStringLiteral(".away");
    const auto move = [](const QString &from, const QString &to) {
        ASSERT_TRUE(QFile::rename(from, to)) << from.toStdString();
    };
    struct Case {
        const char *name;
        std::function<void()> prepare;   // before the start
        std::function<void()> refuse;    // after the start
        QString reason;                  // the engine's
        std::function<void()> cure;      // while the refusal is read; none: the user cancels
        QString readFrom;                // where the row is read at the end; empty: nowhere
    };
    const QString readOnly = QStringLiteral("attempt to write a readonly database Unable to fetch row");
    std::vector<Case> cases = {
        {"a constraint of the database", [&] {
             ASSERT_TRUE(TestMessages::exec(path, {QStringLiteral(
                 "CREATE TRIGGER refuse BEFORE UPDATE ON Translate "
                 "BEGIN SELECT RAISE(ABORT, 'not here'); END")}));
         }, [] {}, QStringLiteral("not here Unable to fetch row"),
         [&] { ASSERT_TRUE(TestMessages::exec(path, {QStringLiteral("DROP TRIGGER refuse")})); },
         path},
        {"the file moved away, then back", [] {}, [&] { move(path, away); }, readOnly,
         [&] { move(away, path); }, path},
        {"the file moved away", [] {}, [&] { move(path, away); }, readOnly, {}, away},
        {"the file removed", [] {}, [&] { ASSERT_TRUE(QFile::remove(path)); }, readOnly, {}, {}},
    };
    // The superuser writes a file whatever its permissions say.
    if (geteuid() != 0)
        cases.push_back({"a read-only file", [&] {
                             ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
                         }, [] {}, readOnly, {}, path});

    const QString prompt =
        QStringLiteral("Please translate the follow English message in your language: \n\n");
    const QString question = prompt + QStringLiteral("Exit this program?");
    const QString title = QStringLiteral("Tavrel message #10");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModShare::CloseTranslation();
        QFile::remove(path);
        QFile::remove(away);
        ASSERT_TRUE(TestMessages::create(fixtureRows()));
        TestMessages::useLanguage(2, 2);
        c.prepare();
        prompts.expectInput(prompt + QStringLiteral("Hz"), QStringLiteral("Tavrel message #4"),
                            std::nullopt);
        InitTranslation();
        ASSERT_EQ(ModShare::TranslationLanguage(), 2);
        c.refuse();

        const QString refused = QStringLiteral("The database \"") + QDir::toNativeSeparators(path)
                                + QStringLiteral("\" refused the translation.\r\n\r\n") + c.reason;
        prompts.beforeNextMessage = c.cure;
        prompts.expectInput(question, title, QStringLiteral(" Beenden? "))
            .expectMessage(refused, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK)
            .expectInput(question, title,
                         c.cure ? std::optional<QString>(QStringLiteral(" Beenden? ")) : std::nullopt,
                         QStringLiteral(" Beenden? "));
        EXPECT_EQ(TranslateMessage(QStringLiteral("Exit this program?"), 10),
                  c.cure ? QStringLiteral(" Beenden? ") : QStringLiteral("Exit this program?"));
        prompts.verifyDone();
        if (!c.readFrom.isEmpty()) {
            EXPECT_EQ(TestMessages::value(10, QStringLiteral("Lang2"), c.readFrom),
                      QVariant(c.cure ? QStringLiteral(" Beenden? ") : QStringLiteral("   ")));
        }
        if (c.cure) {
            // Stored: asked no more.
            EXPECT_EQ(TranslateMessage(QStringLiteral("Exit"), 10), QStringLiteral(" Beenden? "));
        } else {
            // Cancelled: asked again at the next use, from an empty box.
            prompts.expectInput(question, title, std::nullopt);
            EXPECT_EQ(TranslateMessage(QStringLiteral("Exit this program?"), 10),
                      QStringLiteral("Exit this program?"));
        }
        prompts.verifyDone();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// Values that are no number of one byte fall back to the key's default.
TEST_F(TranslationTest, UnreadableIniValuesFallBackToTheirDefaults)
{
    struct Case {
        const char *language;
        const char *mode;
        int expectedLanguage;
        int expectedMode;
    };
    const Case cases[] = {
        {"3", "1", 3, 1},     {"abc", "1", 1, 1}, {"", "1", 1, 1},     {"300", "1", 1, 1},
        {"-1", "1", 1, 1},    {"2", "1abc", 2, 1}, {"2", "x", 2, 0},   {"2", "300", 2, 0},
        {"2", "-2", 2, 0},    {"2", "1.5", 2, 2},  {" 2 ", "", 2, 0},
    };
    TestMessages::create(fixtureRows());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " / " + c.mode);
        TestMessages::setIniKey(QStringLiteral("Language"), QString::fromLatin1(c.language));
        TestMessages::setIniKey(QStringLiteral("TranslateMode"), QString::fromLatin1(c.mode));
        if (c.expectedMode == 2)
            prompts.expectInput(QStringLiteral("Please translate the follow English message in your "
                                               "language: \n\nHz"),
                                QStringLiteral("Tavrel message #4"), std::nullopt);
        InitTranslation();
        EXPECT_EQ(ModShare::TranslationLanguage(), c.expectedLanguage);
        EXPECT_EQ(ModShare::TranslateMode(), c.expectedMode);
    }
}

TEST_F(TranslationTest, MissingKeysGiveLanguageOneAndTheDatabaseBesideTheIni)
{
    // Tavrel.ini is found through the per-user "AppPath", and the database beside it.
    const QString installed = TestEnvironment::programFolder() + QStringLiteral("/installed");
    QDir().mkpath(installed);
    Settings::SaveSetting(QStringLiteral("Tavrel"), QStringLiteral("General"), QStringLiteral("AppPath"),
                          installed);
    QFile ini(installed + QStringLiteral("/Tavrel.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\r\n");
    ini.close();
    TestMessages::create({{5, {"Revs", "U/min"}}}, installed + QStringLiteral("/MessageTL.mdb"));
    ModShare::SetExpectedMessageRows(1);
    InitTranslation();
    EXPECT_EQ(ModShare::TranslationLanguage(), 1);
    EXPECT_EQ(ModShare::TranslateMode(), 0);
    EXPECT_EQ(globals().UnitTextRPM, QStringLiteral("Revs"));
}

TEST_F(TranslationTest, MessageLvxNamesTheDatabase)
{
    const QString elsewhere = TestEnvironment::programFolder() + QStringLiteral("/Messages.db");
    TestMessages::create({{5, {"RPM", "U/min"}}}, elsewhere);
    TestMessages::useLanguage(2);
    TestMessages::setIniKey(QStringLiteral("MessageLvx"), elsewhere);
    ModShare::SetExpectedMessageRows(1);
    InitTranslation();
    EXPECT_EQ(globals().UnitTextRPM, QStringLiteral("U/min"));
}

TEST_F(TranslationTest, AfterCloseEveryTextIsTheCallers)
{
    TestMessages::create(fixtureRows());
    TestMessages::useLanguage(2);
    InitTranslation();
    ASSERT_EQ(TranslateMessage(QStringLiteral("x"), 11), QStringLiteral(" Speichern "));
    ModShare::CloseTranslation();
    EXPECT_EQ(TranslateMessage(QStringLiteral("x"), 11), QStringLiteral("x"));
    // Before any start-up, too.
    EXPECT_EQ(TranslateMessage(QStringLiteral("y"), 5), QStringLiteral("y"));
}

TEST_F(TranslationTest, LanguageRowsGiveNamesAndAvailability)
{
    TestMessages::create(fixtureRows());
    const auto rows = ModShare::ReadLanguageRows(TestMessages::defaultPath());
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->names.value(QStringLiteral("Lang3")).toString(), QStringLiteral("Français"));
    EXPECT_FALSE(rows->available.isNull(QStringLiteral("Lang2")));
    EXPECT_TRUE(rows->available.isNull(QStringLiteral("Lang3")));

    QString locked = QStringLiteral("not cleared");
    EXPECT_FALSE(ModShare::ReadLanguageRows(TestEnvironment::programFolder() + QStringLiteral("/none.mdb"),
                                            &locked));
    EXPECT_EQ(locked, QString()) << "a missing file is no lock";

    const QString noRowTwo = TestEnvironment::programFolder() + QStringLiteral("/one.mdb");
    TestMessages::create({{1, {"English"}}}, noRowTwo);
    const auto partial = ModShare::ReadLanguageRows(noRowTwo);
    ASSERT_TRUE(partial.has_value());
    EXPECT_TRUE(partial->available.isEmpty());
    EXPECT_EQ(partial->names.value(QStringLiteral("Lang1")).toString(), QStringLiteral("English"));
}

// Another program holds the messages database locked. Every caption is a lookup: the lock costs
// an action one wait, after which its lookups give the built-in text at once, and a timer's
// lookups do not wait at all.
TEST_F(TranslationTest, ALockedDatabaseCostsOneWaitThenTheCallersText)
{
    TestMessages::create(fixtureRows());
    TestMessages::useLanguage(2);
    InitTranslation();
    ASSERT_EQ(TranslateMessage(QStringLiteral("Save it"), 11), QStringLiteral(" Speichern "));

    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(TestMessages::defaultPath()), QString());
    EXPECT_EQ(TranslateMessage(QStringLiteral("Save it"), 11), QStringLiteral("Save it"));
    EXPECT_FALSE(LockWait::WaitAllowed()) << "the next caption of the action would wait again";
    EXPECT_EQ(TranslateMessage(QStringLiteral("Exit"), 10), QStringLiteral("Exit"));

    // A timer's captions, in a later turn of the event loop: not one of them waits. Ten waits
    // would take ten busy time-outs; these take far less than two, however busy the machine.
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    {
        LockWait::NoWait noWait;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(TranslateMessage(QStringLiteral("Save it"), 11), QStringLiteral("Save it"));
    }
    EXPECT_LT(clock.elapsed(), 2 * SqlConnection::BusyTimeoutMs);

    // Once the other program lets go, the next action reads the database again.
    ASSERT_TRUE(otherProgram.release());
    QCoreApplication::processEvents();
    EXPECT_EQ(TranslateMessage(QStringLiteral("Save it"), 11), QStringLiteral(" Speichern "));
    EXPECT_EQ(ModShare::TranslationLanguage(), 2);
}

// Locked at start-up: one wait, then the whole run in the English of the code, without a message
// (as for any database that cannot be read); the first-run language choice reads nothing either.
TEST_F(TranslationTest, ADatabaseLockedAtStartGivesTheEnglishRunAfterOneWait)
{
    TestMessages::create(fixtureRows());
    TestMessages::useLanguage(2);
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(TestMessages::defaultPath()), QString());
    InitTranslation();
    expectEnglishRun();
    EXPECT_FALSE(LockWait::WaitAllowed()) << "the start must spend its one wait on the lock";
    QString locked;
    EXPECT_FALSE(ModShare::ReadLanguageRows(TestMessages::defaultPath(), &locked));
    EXPECT_EQ(locked, QStringLiteral("The database \"") + TestMessages::defaultPath()
                          + QStringLiteral("\" is locked by another program."));
}

// Translate mode 2: an answer that another program's lock keeps out of the database is told,
// and the question comes again holding it: Cancel leaves the message untranslated (asked again
// at its next use), OK once the lock is gone stores exactly the answer.
TEST_F(TranslationTest, ModeTwoOffersAgainAnAnswerALockKeptOut)
{
    TestMessages::create(fixtureRows());
    TestMessages::useLanguage(2, 2);
    const QString prompt =
        QStringLiteral("Please translate the follow English message in your language: \n\n");
    prompts.expectInput(prompt + QStringLiteral("Hz"), QStringLiteral("Tavrel message #4"),
                        QStringLiteral("Hertz"));
    InitTranslation();
    ASSERT_EQ(globals().UnitTextHz, QStringLiteral("Hertz"));

    const QString question = prompt + QStringLiteral("Exit this program?");
    const QString locked =
        SqlConnection::LockedText(QDir::toNativeSeparators(TestMessages::defaultPath()));
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "then stored" : "then cancelled");
        FileLockHolder otherProgram;   // writes its own: reads go on, writes wait for it
        ASSERT_EQ(otherProgram.reserveDatabase(TestMessages::defaultPath()), QString());
        // The other program is done while the refusal is read.
        if (keep)
            prompts.beforeNextMessage = [&otherProgram] { EXPECT_TRUE(otherProgram.release()); };
        prompts.expectInput(question, QStringLiteral("Tavrel message #10"), QStringLiteral("Beenden?"))
            .expectMessage(locked, MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK)
            .expectInput(question, QStringLiteral("Tavrel message #10"),
                         keep ? std::optional<QString>(QStringLiteral("Beenden?")) : std::nullopt,
                         QStringLiteral("Beenden?"));
        EXPECT_EQ(TranslateMessage(QStringLiteral("Exit this program?"), 10),
                  keep ? QStringLiteral("Beenden?") : QStringLiteral("Exit this program?"));
        prompts.verifyDone();
        otherProgram.release();
        EXPECT_EQ(TestMessages::value(10, QStringLiteral("Lang2")),
                  QVariant(keep ? QStringLiteral("Beenden?") : QStringLiteral("   ")));
    }
}
