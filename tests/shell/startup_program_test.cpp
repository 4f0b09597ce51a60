#include "database/connection/forms/frmChangeBase.h"
#include "installer/folder_handle.h"
#include "installer/install_journal.h"
#include "installer/install_marker.h"
#include "platform/views/forms/picture_box_widget.h"
#include "platform/windows/command_bar.h"
#include "platform/windows/forms_registry.h"
#include "platform/system/profile_file.h"
#include "platform/system/settings.h"
#include "platform/sql/sql_connection.h"
#include "shell/forms/frmMain.h"
#include "shell/forms/frmSelectLanguage.h"
#include "shell/forms/frmSplash.h"
#include "shell/forms/program.h"
#include "shell/main_window_clicks.h"
#include "shared/globals.h"
#include "shared/ini_settings.h"
#include "shared/translation.h"
#include "support/file_bytes.h"
#include "support/file_lock_holder.h"
#include "support/message_database.h"
#include "support/scripted_prompter.h"
#include "support/test_environment.h"
#include "support/window_clicks.h"
#include "startup_fixture.h"
#include "startup_modal.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

const QString App = QStringLiteral("Tavrel");
const QString General = QStringLiteral("General");

using ProgramTest = StartupFixture;

// A start with the tip of the day off.
void startWithoutTip()
{
    ASSERT_TRUE(modGeneral::WriteDefaultIni(modGeneral::ProgramIniFilePath()));
    Settings::SaveSetting(App, QStringLiteral("Options"), QStringLiteral("Show Tips at Startup"),
                          QStringLiteral("0"));
}

// Starts the program, which says what `prompts` expects and goes on to its main window.
void expectStartedWithMainWindow(ScriptedPrompter &prompts)
{
    const bool started = modGeneral::Main();
    const std::unique_ptr<frmMain> main(MainForm.data());

    prompts.verifyDone();
    EXPECT_TRUE(started);
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
}

} // namespace

TEST_F(ProgramTest, TheSplashRunsTheStepsOnceDrawsTheirProgressAndClosesItself)
{
    int commandBars = 0;
    QStringList texts;
    modGeneral::StartupHooks hooks;
    hooks.refreshCommandBar = [&] { ++commandBars; };
    hooks.progress = [&](float, const QString &text) { texts << text; };
    frmSplash splash(hooks);

    splash.exec();

    EXPECT_TRUE(splash.Started());
    EXPECT_EQ(commandBars, 1);
    EXPECT_EQ(texts.size(), 9);
    EXPECT_EQ(texts.last(), QStringLiteral("Starting program..."));
    // The last step fills the bar with dark green.
    const QImage &bar = splash.Picture1->picture().Image();
    ASSERT_FALSE(bar.isNull());
    EXPECT_EQ(bar.pixelColor(1, bar.height() / 2), QColor(0, 0x80, 0));

    splash.Form_Activate();
    EXPECT_EQ(commandBars, 1);
}

TEST_F(ProgramTest, TheSplashShowsTheStampedServicePack)
{
    const std::pair<const char *, const char *> cases[] = {
        {"18", " Service Pack 18"}, {" 7 ", " Service Pack 7"}, {"0", ""}, {"", ""}};
    for (const auto &[stamped, shown] : cases) {
        SCOPED_TRACE(stamped);
        Settings::SaveSetting(App, General, QStringLiteral("ServicePack"), QString::fromLatin1(stamped));
        frmSplash splash({});
        EXPECT_EQ(splash.lblSP->text(), QString::fromLatin1(shown));
    }
}

TEST_F(ProgramTest, TheSplashTakesTheOutlineOfItsPicture)
{
    frmSplash splash({});
    const QRegion outline = splash.mask();
    EXPECT_FALSE(outline.contains(QPoint(0, 0))) << "the corner is the key colour";
    EXPECT_FALSE(outline.contains(QPoint(splash.width() - 1, splash.height() - 1)));
    EXPECT_TRUE(outline.contains(splash.rect().center()));
    EXPECT_TRUE(outline.contains(splash.Picture1->geometry().center()));
    EXPECT_EQ(outline.boundingRect(), splash.rect());
}

TEST_F(ProgramTest, MainStampsTheSettingsAsksTheLanguageOnAFirstStartAndStartsUp)
{
    bool choiceShown = false;
    whenModalShown<frmSelectLanguage>([&](frmSelectLanguage &window) {
        choiceShown = true;
        window.Option1[1]->setChecked(true);
        window.Command1->click();
    });

    const bool started = modGeneral::Main();
    const std::unique_ptr<frmMain> main(MainForm.data());

    EXPECT_TRUE(started);
    EXPECT_TRUE(choiceShown);
    EXPECT_EQ(Settings::GetSetting(App, General, QStringLiteral("ServicePack")), QStringLiteral("18"));
    EXPECT_EQ(Settings::GetSetting(App, General, QStringLiteral("AppPath")), TestEnvironment::programFolder());
    EXPECT_EQ(ProfileFile::readString(modGeneral::ProgramIniFilePath(), General,
                                      QStringLiteral("Language"), {}),
              QStringLiteral("2"));
    EXPECT_TRUE(globals().ServerConnected);
    // The splash and the language choice are gone; the main window is loaded and shown, and
    // the tip of the day over it.
    ASSERT_TRUE(main);
    const QList<QObject *> tips = Forms::byName(QStringLiteral("frmTip"));
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(Forms::all(), QList<QObject *>({main.get(), tips.first()}));
    EXPECT_EQ(tips.first()->parent(), main.get());
    EXPECT_TRUE(main->isLoaded());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(ProgramTest, MainShowsTheTipOfTheDayOnlyWhenItsSettingIsOne)
{
    ASSERT_TRUE(modGeneral::WriteDefaultIni(modGeneral::ProgramIniFilePath()));
    for (const char *setting : {"0", "2", "x"}) {
        SCOPED_TRACE(setting);
        Settings::SaveSetting(App, QStringLiteral("Options"), QStringLiteral("Show Tips at Startup"),
                              QString::fromLatin1(setting));
        ASSERT_TRUE(modGeneral::Main());
        const std::unique_ptr<frmMain> main(MainForm.data());
        // A text that is no number counts as the default, which shows the tip.
        EXPECT_EQ(Forms::byName(QStringLiteral("frmTip")).size(), qstrcmp(setting, "x") == 0 ? 1 : 0);
    }
}

// A service-pack install cut off in the program folder leaves its journal there: the program
// says so at start, with the files that stand new (here the one the journal names, as the
// install left it), and goes on starting.
TEST_F(ProgramTest, MainSaysThatAnInstallWasInterrupted)
{
    startWithoutTip();
    const QString folder = TestEnvironment::programFolder();
    ASSERT_TRUE(QDir().mkpath(InstallJournal::backupFolder(folder)));
    ASSERT_TRUE(FileBytes::write(folder + QStringLiteral("/tavrel"), "new program"));
    std::optional<PlacedFile> placed;
    const std::optional<QByteArray> brought =
        InstallMarker::digestAt(FolderHandle::openPath(folder), QStringLiteral("tavrel"), &placed);
    ASSERT_TRUE(brought);
    QString error;
    ASSERT_TRUE(InstallJournal::write(
        folder, {{{QStringLiteral("tavrel"), {}, *brought, placed}}, {}, {}}, &error))
        << error.toStdString();
    prompts.expectMessage(QStringLiteral("An installation of a service pack into %1 was "
                                         "interrupted: some of the program's files may be old "
                                         "and some new.\nThese files are new, as the service "
                                         "pack brings them:\n       - tavrel\nClose the Tavrel "
                                         "programs and start Ambrin again: it puts the files "
                                         "back as they were before the installation.")
                              .arg(folder),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);

    expectStartedWithMainWindow(prompts);
}

// An install cut off while it replaced files, whose backup folder (and the journal in it) was
// then taken away, has no journal to find: its marker in the program folder still names the
// files it was replacing, and the program says which stand new and that the backups must come
// back.
TEST_F(ProgramTest, MainSaysThatAnInterruptedInstallsBackupsAreOutOfReach)
{
    startWithoutTip();
    const QString folder = TestEnvironment::programFolder();
    const QString backups = InstallJournal::backupFolder(folder);
    ASSERT_TRUE(QDir().mkpath(backups));
    ASSERT_TRUE(FileBytes::write(folder + QStringLiteral("/tavrel"), "new program"));
    const FolderHandle program = FolderHandle::openPath(folder);
    // The marker names the main program as the install put it in place.
    std::optional<PlacedFile> placed;
    const std::optional<QByteArray> brought =
        InstallMarker::digestAt(program, QStringLiteral("tavrel"), &placed);
    ASSERT_TRUE(brought);
    InstallMarker::Marker marker{QStringLiteral("cut-off"), false,
                                 {{QStringLiteral("tavrel"), QByteArray("old"), *brought, placed},
                                  {QStringLiteral("libnew.so"), {}, QByteArray("new")}}};
    QString error;
    ASSERT_TRUE(InstallMarker::write(program, folder, marker, true, &error)) << error.toStdString();
    // The backups moved away, a link to them put in their place.
    const QString away = folder + QStringLiteral("/away");
    ASSERT_TRUE(QDir().rename(backups, away));
    ASSERT_TRUE(QFile::link(away, backups));
    ASSERT_FALSE(InstallJournal::exists(folder));
    prompts.expectMessage(
        QStringLiteral("An installation in %1 was interrupted, and the backups of the files it "
                       "replaced are out of the installer's reach:\n%2 is a link. The installer "
                       "follows no link: it leaves what the link leads to as it is.\n"
                       "These files are new, as the service pack brings them:\n"
                       "       - tavrel\n"
                       "These files are as before, or the installer cannot tell:\n"
                       "       - libnew.so\n"
                       "The installer removes and changes nothing while the backups are away: "
                       "put the folder %2 back in its place and start the installer again. To "
                       "keep the files as they stand instead, remove %1/SpTavrel.install and "
                       "start the installer again: it then installs the service pack whole.")
            .arg(folder, backups),
        MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK);

    expectStartedWithMainWindow(prompts);
}

// Started while another program holds the active database locked, the program says why it
// could not open it, and its status bar names the database as not open rather than as the
// active one; once the user opens it (the change of database, the lock gone), the pane names it
// as the open one again.
TEST_F(ProgramTest, AStartUnderALockNamesTheDatabaseAsNotOpenUntilItOpens)
{
    startWithoutTip();
    const QString demo = ProgramFolder::file(QStringLiteral("\\Data\\TDemo.lv3"));
    FileLockHolder otherProgram;
    ASSERT_EQ(otherProgram.lockDatabase(demo), QString());
    const QString locked = SqlConnection::LockedText(QDir::toNativeSeparators(demo));
    prompts.expectMessage(QStringLiteral("The database file \"%1\" cannot be opened: %2")
                              .arg(QDir::toNativeSeparators(demo), locked),
                          MsgButtons::OK, MsgIcon::Exclamation, 1, MsgResult::OK,
                          QStringLiteral("OpenNewConnection-SQLite"));
    const bool started = modGeneral::Main();
    const std::unique_ptr<frmMain> main(MainForm.data());
    prompts.verifyDone();
    ASSERT_TRUE(started);
    ASSERT_TRUE(main);
    ASSERT_FALSE(globals().ServerConnected);
    const CommandTool *pane = main->ABar2().tool(QStringLiteral("lblStaDatabase"));
    const QString named = QStringLiteral("TDemo [") + globals().ActiveDatabaseFile + u']';
    EXPECT_EQ(pane->caption(), named + QStringLiteral(" (not open)"));
    EXPECT_EQ(main->ABar2().tool(QStringLiteral("lblADate"))->caption(), "Not read");

    ASSERT_TRUE(otherProgram.release());
    whenModalShown<frmChangeBase>(
        [](frmChangeBase &dialog) { WindowClicks::press(dialog.cmdFinish); });
    ASSERT_TRUE(MainWindowClicks::clickMenuCommand(*main, "butDataBase", "butDChange"));
    EXPECT_TRUE(globals().ServerConnected);
    EXPECT_EQ(pane->caption(), named);
}

TEST_F(ProgramTest, ShutDownUnloadsTheChildWindowsAndClosesTheMessagesAndTheActiveDatabase)
{
    ModShare::SetExpectedMessageRows(0);
    ASSERT_TRUE(TestMessages::create({{11, {"Save", "Speichern"}}}));
    TestMessages::useLanguage(2);
    ModShare::InitTranslation();
    ASSERT_EQ(ModShare::TranslateMessage(QStringLiteral("Save"), 11), QStringLiteral("Speichern"));
    QString error;
    globals().MainConnection = SqlConnection::openSqlite(
        TestEnvironment::programFolder() + QStringLiteral("/active.lv3"), &error, true);
    ASSERT_TRUE(globals().MainConnection) << error.toStdString();
    QWidget main;
    Forms::add(&main, QStringLiteral("frmMain"));
    QWidget trend;
    Forms::add(&trend, QStringLiteral("frmTrend"));
    trend.show();

    modGeneral::ShutDownProgram();

    EXPECT_EQ(Forms::all(), QList<QObject *>({&main}));
    EXPECT_FALSE(trend.isVisible());
    EXPECT_EQ(ModShare::TranslateMessage(QStringLiteral("Save"), 11), QStringLiteral("Save"));
    EXPECT_FALSE(globals().MainConnection->isOpen());
}
