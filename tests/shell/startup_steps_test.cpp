/*
 * Checks the program's start-up sequence from end to end. A fixture runs modGeneral::StartProgram
 * and writes each progress call and each of its two hooks into one list, so both the texts and
 * their order can be compared. The cases cover a first start that creates the template and the
 * registry file, and a later start that skips those creation steps. They also cover a missing
 * registry that is made again, translated progress texts, and two registry failures. Each of these
 * failures shows one critical message and makes start-up return false.
 */
#include "database/connection/registry_file.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "shared/globals.h"
#include "shell/start_program.h"
#include "shared/translation.h"
#include "support/file_bytes.h"
#include "support/message_database.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "startup_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString App = QStringLiteral("Tavrel");
const QString Database = QStringLiteral("Database");

// Runs the start-up steps with every progress call and hook noted in one log, in order.
class StartupStepsTest : public StartupFixture {
protected:
    QStringList log;

    // Returns what StartProgram returns. Each progress entry is QString::number of the fraction,
    // then a space, then the text, so 0.25 gives "0.25 Initializing..." and 1.0 gives "1 Starting
    // program...".
    bool start()
    {
        modGeneral::StartupHooks hooks;
        hooks.progress = [this](float fraction, const QString &text) {
            log << QString::number(double(fraction)) + QLatin1Char(' ') + text;
        };
        hooks.createEditorWindows = [this] { log << QStringLiteral("editor windows"); };
        hooks.refreshCommandBar = [this] { log << QStringLiteral("command bar"); };
        return modGeneral::StartProgram(hooks);
    }

    // The active registration number kept under App/Database; after the registry is created it is
    // expected to be "1".
    static QString activeRegistration()
    {
        return Settings::GetSetting(App, Database, QStringLiteral("LvxDatabaseID"));
    }
};

// The log of a start with neither template nor registry present; the two creation steps at 0.3 and
// 0.7 appear only here, and database settings are read again at 0.8.
const QStringList FirstStartLog = {
    "0.1 Reading database settings...",
    "0.2 Reading printer settings...",
    "editor windows",
    "0.25 Initializing program variables...",
    "0.3 Creating database settings...",
    "0.7 Registering databases...",
    "0.8 Reading database settings...",
    "0.9 Open server connection ...",
    "0.95 Starting program...",
    "command bar",
    "1 Starting program...",
};

} // namespace

TEST_F(StartupStepsTest, AFirstStartRunsEveryStepInOrderAndCreatesTheMissingFiles)
{
    // These values are set so the test can see start-up reset them: both window flags cleared and
    // the unit text set to "Hz".
    globals().NotesWindowShown = true;
    globals().DescriptionWindowShown = true;
    globals().UnitTextHz = QStringLiteral("old");

    EXPECT_TRUE(start());

    EXPECT_EQ(log, FirstStartLog);
    EXPECT_TRUE(QFileInfo(ProgramFolder::file(QStringLiteral("Template.tp7"))).isFile());
    EXPECT_TRUE(QFileInfo(RegistryFile::path()).isFile());
    EXPECT_EQ(activeRegistration(), QStringLiteral("1"));
    const Globals &g = globals();
    // ASSERT rather than EXPECT, because the next line dereferences the settings database.
    ASSERT_TRUE(g.SettingsDatabase);
    EXPECT_TRUE(g.SettingsDatabase->isOpen());
    EXPECT_TRUE(g.ServerConnected);
    EXPECT_FALSE(g.ActiveReadOnly);
    EXPECT_FALSE(g.NotesWindowShown);
    EXPECT_FALSE(g.DescriptionWindowShown);
    EXPECT_EQ(g.UnitTextHz, QStringLiteral("Hz"));
    // The printer step has filled in a paper name.
    EXPECT_TRUE(g.PrinterPage.PaperName.size() > 0);
}

TEST_F(StartupStepsTest, ALaterStartKeepsItsFilesAndSkipsTheirCreation)
{
    // ASSERT so that the second start below really finds the files the first one made.
    ASSERT_TRUE(start());
    // Kept to prove the second start leaves the template byte for byte unchanged.
    const QByteArray templateBytes = FileBytes::read(ProgramFolder::file(QStringLiteral("Template.tp7")));
    // Fresh globals and an empty log, so only the second start is compared, as if the program were
    // run anew.
    resetGlobals();
    log.clear();

    EXPECT_TRUE(start());

    QStringList expected = FirstStartLog;
    expected.removeAll(QStringLiteral("0.3 Creating database settings..."));
    expected.removeAll(QStringLiteral("0.7 Registering databases..."));
    EXPECT_EQ(log, expected);
    EXPECT_EQ(FileBytes::read(ProgramFolder::file(QStringLiteral("Template.tp7"))), templateBytes);
}

TEST_F(StartupStepsTest, AMissingRegistryIsMadeAgainAndTheFirstRegistrationBecomesActive)
{
    ASSERT_TRUE(start());
    resetGlobals();
    // With the registry gone, an active number of 7 points at nothing; the new registry must make
    // its first registration the active one.
    ASSERT_TRUE(QFile::remove(RegistryFile::path()));
    Settings::SaveSetting(App, Database, QStringLiteral("LvxDatabaseID"), QStringLiteral("7"));
    log.clear();

    EXPECT_TRUE(start());

    EXPECT_TRUE(log.contains(QStringLiteral("0.3 Creating database settings...")));
    EXPECT_EQ(activeRegistration(), QStringLiteral("1"));
    EXPECT_TRUE(globals().ServerConnected);
}

TEST_F(StartupStepsTest, ProgressTextsAreTheTranslationsAsTheyAreWritten)
{
    ModShare::SetExpectedMessageRows(0);
    // Each row pairs a message number with its texts; row 2 serves both the 0.1 and the 0.8 step.
    ASSERT_TRUE(TestMessages::create({
        {2, {"Reading database settings", "EINSTELLUNGEN lesen"}},
        {3, {"Reading printer settings", "Drucker"}},
        {4, {"Hz", "Hertz"}},
        {6, {"Initializing program variables", "Variablen"}},
        {7, {"Creating database settings", "erstellen"}},
        {8, {"Registering databases", "Registrieren"}},
        {9, {"Open server connection", "Verbindung"}},
        {10, {"Starting program", "Start"}},
    }));
    TestMessages::useLanguage(2);

    EXPECT_TRUE(start());

    // The dots, and the space before them in the 0.9 step, come from start-up and are added around
    // each translation, which is used unchanged.
    EXPECT_EQ(log, QStringList({"0.1 EINSTELLUNGEN lesen...", "0.2 Drucker...", "editor windows",
                                "0.25 Variablen...", "0.3 erstellen...", "0.7 Registrieren...",
                                "0.8 EINSTELLUNGEN lesen...", "0.9 Verbindung ...", "0.95 Start...",
                                "command bar", "1 Start..."}));
    // Message 4 supplies the unit text as well.
    EXPECT_EQ(globals().UnitTextHz, QStringLiteral("Hertz"));
}

TEST_F(StartupStepsTest, ARegistryThatCannotBeOpenedEndsStartUpWithItsReason)
{
    // A file is present, so no creation step runs, but 4096 bytes of 'x' are no database, and
    // reading them at 0.8 fails.
    ASSERT_TRUE(FileBytes::write(RegistryFile::path(), QByteArray(4096, 'x')));
    prompts.expectMessage(QStringLiteral("\"%1\" is not a database.\n\n"
                                         "The program cannot run without its database settings "
                                         "file and ends.")
                              .arg(QDir::toNativeSeparators(RegistryFile::path())),
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);

    EXPECT_FALSE(start());

    // Start-up stops right after the failing step: the command bar hook never runs, and neither a
    // settings database nor a server connection is left behind.
    EXPECT_EQ(log.last(), QStringLiteral("0.8 Reading database settings..."));
    EXPECT_FALSE(log.contains(QStringLiteral("command bar")));
    EXPECT_FALSE(globals().SettingsDatabase);
    EXPECT_FALSE(globals().ServerConnected);
}

// A program folder below a plain file: no file can be made in it, not even by the superuser,
// whom folder permissions do not bind.
TEST_F(StartupStepsTest, ARegistryThatCannotBeCreatedEndsStartUpWithItsReason)
{
    const QString plainFile = ProgramFolder::file(QStringLiteral("plain"));
    ASSERT_TRUE(FileBytes::write(plainFile, QByteArray("not a folder")));
    const QByteArray home = qgetenv("TAVREL_HOME");
    // The old value is saved so it can be put back after the start.
    qputenv("TAVREL_HOME", (plainFile + QStringLiteral("/home")).toLocal8Bit());
    log.clear();
    // The template cannot be made there either; its failure is shown and start-up goes on.
    prompts.expectMessage(QStringLiteral("The folder \"%1\" does not exist.")
                              .arg(QDir::toNativeSeparators(ProgramFolder::path())),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
                          QStringLiteral("CreateTemplate"));
    // The reason given by the system follows the path, and the file name uses native separators.
    prompts.expectMessage(QStringLiteral("\"%1\" cannot be created: Not a directory\n\n"
                                         "The program cannot run without its database settings "
                                         "file and ends.")
                              .arg(QDir::toNativeSeparators(RegistryFile::path())),
                          MsgButtons::OK, MsgIcon::Critical, 1, MsgResult::OK);

    const bool started = start();
    // Taken while TAVREL_HOME still points below the plain file, because the check at the end must
    // look at that registry path and at the normal one.
    const QString registry = RegistryFile::path();
    // Restored at once, so every later call, including RegistryFile::path on the last line, sees
    // the normal home.
    qputenv("TAVREL_HOME", home);

    EXPECT_FALSE(started);
    // The failure comes at the first creation step, so no later step is logged.
    EXPECT_EQ(log.last(), QStringLiteral("0.3 Creating database settings..."));
    EXPECT_FALSE(QFile::exists(registry));
    EXPECT_FALSE(QFile::exists(RegistryFile::path()));
}
