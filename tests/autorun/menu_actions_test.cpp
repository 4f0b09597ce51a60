#include "autorun/installer_watch.h"
#include "autorun/menu_actions.h"
#include "autorun/x11_installer_windows.h"
#include "support/file_bytes.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

namespace {

// A CD folder: the menu in "Menu", the installers in its siblings.
class MenuActionsTest : public testing::Test {
protected:
    QString cd = TestEnvironment::programFolder() + QStringLiteral("/cd");
    QString menu = cd + QStringLiteral("/Menu");
    QString record = TestEnvironment::programFolder() + QStringLiteral("/started.txt");

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(menu)); }

    // A stand-in installer that writes its working folder and arguments into the record file.
    void standIn(const QString &folder, const QString &name, bool executable = true)
    {
        ASSERT_TRUE(QDir().mkpath(cd + QLatin1Char('/') + folder));
        const QString path = cd + QLatin1Char('/') + folder + QLatin1Char('/') + name;
        ASSERT_TRUE(FileBytes::write(
            path, "#!/bin/sh\n{ pwd; echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" +
                      record.toLocal8Bit() + ".part'\nmv '" + record.toLocal8Bit() + ".part' '" +
                      record.toLocal8Bit() + "'\n"));
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        ASSERT_TRUE(QFile::setPermissions(path, permissions));
    }

    QByteArray waitForRecord()
    {
        QDeadlineTimer deadline(10000);
        while (!QFile::exists(record) && !deadline.hasExpired())
            QThread::msleep(10);
        return FileBytes::read(record);
    }
};

// A desktop of top-level windows, each with its title and the process it belongs to; it
// records which titles were looked for, for which processes, and which window was shown.
class RecordingWindows : public AutorunWatch::InstallerWindows {
public:
    struct Window {
        QString title;
        qint64 owner = 0;
    };
    QList<Window> desktop;
    QStringList asked;
    QList<QList<qint64>> processes;
    QStringList shown;

    bool showNotOnTop(const AutorunWatch::WatchedTitle &title, const QList<qint64> &owners) override
    {
        asked << title.text;
        processes << owners;
        for (const Window &window : desktop) {
            if (owners.contains(window.owner) && title.matches(window.title)) {
                shown << window.title;
                return true;
            }
        }
        return false;
    }
};

} // namespace

TEST_F(MenuActionsTest, ButtonsStartTheirInstallerInItsFolderWithoutArguments)
{
    struct Case {
        int button;
        QString folder, file;
    } cases[] = {
        {1, QStringLiteral("Tavrel"), QStringLiteral("setup.exe")},
        {2, QStringLiteral("ServicePack"), QStringLiteral("ambrin")},  // the name of this system
        {3, QStringLiteral("Corvello"), QStringLiteral("CorvelloSetup.exe")},
    };
    for (const Case &c : cases) {
        standIn(c.folder, c.file);
        AutorunActions::ProgramStarter starter;
        const AutorunActions::StartOutcome outcome = starter.start(menu, c.button);
        ASSERT_TRUE(outcome.started) << c.button;
        EXPECT_EQ(outcome.why, QString());
        const QByteArray seen = waitForRecord();
        EXPECT_EQ(seen, QDir(cd + QLatin1Char('/') + c.folder).canonicalPath().toLocal8Bit() +
                            "\n0\n")
            << c.button;
        QFile::remove(record);
    }
}

// A button whose installer is missing or cannot be run says why; a number without an
// installer starts nothing and has nothing to say.
TEST_F(MenuActionsTest, NothingStartsWithoutAnExecutableInstaller)
{
    // The message names the file looked for by its name on this system, and the CD's name.
    const auto notFound = [this](const char *program, const char *folder) {
        return QStringLiteral("The installer %1 was not found in %2/%3, or cannot be run there, "
                              "so nothing was started.")
            .arg(QString::fromLatin1(program), cd, QString::fromLatin1(folder));
    };
    AutorunActions::ProgramStarter starter;
    AutorunActions::StartOutcome outcome = starter.start(menu, 1);
    EXPECT_FALSE(outcome.started) << "no folder";
    EXPECT_EQ(outcome.why, notFound("setup (or setup.exe)", "Tavrel"));
    standIn(QStringLiteral("Tavrel"), QStringLiteral("setup.exe"), false);
    outcome = starter.start(menu, 1);
    EXPECT_FALSE(outcome.started) << "not executable";
    EXPECT_EQ(outcome.why, notFound("setup (or setup.exe)", "Tavrel"));
    outcome = starter.start(menu, 2);
    EXPECT_EQ(outcome.why, notFound("ambrin (or Ambrin.exe)", "ServicePack"));
    // A name with shell characters is a file name, never a command line.
    standIn(QStringLiteral("Corvello"), QStringLiteral("x; touch hacked"));
    EXPECT_FALSE(starter.start(menu, 3).started);
    for (int button : {0, 4, 5, -1}) {
        outcome = starter.start(menu, button);
        EXPECT_FALSE(outcome.started) << button;
        EXPECT_EQ(outcome.why, QString()) << button;
    }
    EXPECT_TRUE(starter.runningProcesses().isEmpty());
    EXPECT_TRUE(AutorunActions::endsMenu(4));
    EXPECT_FALSE(AutorunActions::endsMenu(5));
}

TEST_F(MenuActionsTest, InstallerFoldersAreSiblingsOfTheMenuFolder)
{
    EXPECT_EQ(AutorunActions::buttonFolder(QStringLiteral("/media/cd/Menu"),
                                           QStringLiteral("ServicePack")),
              QStringLiteral("/media/cd/ServicePack"));
    EXPECT_EQ(AutorunActions::buttonFolder(QStringLiteral(" /media/cd/Menu/ "),
                                           QStringLiteral("Tavrel")),
              QStringLiteral("/media/cd/Tavrel"));
    // In the root folder ".." stays in the root.
    EXPECT_EQ(AutorunActions::buttonFolder(QStringLiteral("/"), QStringLiteral("Corvello")),
              QStringLiteral("/Corvello"));
}

TEST_F(MenuActionsTest, StartedInstallersAreWatchedWhileTheyRun)
{
    ASSERT_TRUE(QDir().mkpath(cd + QStringLiteral("/ServicePack")));
    const QString path = cd + QStringLiteral("/ServicePack/ambrin");
    ASSERT_TRUE(FileBytes::write(path, "#!/bin/sh\nsleep 30\n"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    AutorunActions::ProgramStarter starter;
    ASSERT_TRUE(starter.start(menu, 2).started);
    const QList<qint64> running = starter.runningProcesses();
    ASSERT_EQ(running.size(), 1);

    RecordingWindows windows;
    windows.desktop = {{QStringLiteral("Ambrin"), running.first()}};
    AutorunWatch::watchTurn(windows, running);
    EXPECT_EQ(windows.asked, (QStringList{QStringLiteral("Tavrel - InstallShield Wizard"),
                                          QStringLiteral("InstallShield Wizard"),
                                          QStringLiteral("Ambrin")}));
    for (const QList<qint64> &owners : windows.processes)
        EXPECT_EQ(owners, running);

    ::kill(static_cast<pid_t>(running.first()), SIGKILL);
    QDeadlineTimer deadline(10000);
    while (!starter.runningProcesses().isEmpty() && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_TRUE(starter.runningProcesses().isEmpty());
    // With no installer of its own running, the watch looks at no window at all.
    windows.asked.clear();
    AutorunWatch::watchTurn(windows, starter.runningProcesses());
    EXPECT_TRUE(windows.asked.isEmpty());
}

// The installers' real windows are found: the service-pack installer's carries its pack's
// name after its title, whichever pack the medium holds. Only the menu's own installers count,
// and each turn shows the window whose title comes first in the list.
TEST(InstallerWatch, FindsTheInstallersRealWindows)
{
    const qint64 own = 4242;
    const qint64 other = 4343;
    const struct {
        const char *title;
        qint64 owner;
        bool shown;
    } cases[] = {
        {"ServicePack Installer for Tavrel SP18", own, true},
        {"ServicePack Installer for Tavrel SP19", own, true},
        {"ServicePack Installer for Tavrel ", own, false},
        {"ServicePack Installer for Tavrel SP18", other, false},
        {"Tavrel - InstallShield Wizard", own, true},
        {"InstallMSDE", own, true},
        {"Ambrin", own, true},
        {"Ambrin - notes", own, false},
        {"InstallShield Wizard 2", own, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        RecordingWindows windows;
        windows.desktop = {{QString::fromLatin1(c.title), c.owner}};
        AutorunWatch::watchTurn(windows, {own});
        EXPECT_EQ(windows.shown, c.shown ? QStringList{QString::fromLatin1(c.title)} : QStringList());
    }
    RecordingWindows both;
    both.desktop = {{QStringLiteral("InstallMSDE"), own},
                    {QStringLiteral("ServicePack Installer for Tavrel SP18"), own}};
    AutorunWatch::watchTurn(both, {own});
    EXPECT_EQ(both.shown, QStringList{QStringLiteral("ServicePack Installer for Tavrel SP18")});
}

TEST_F(MenuActionsTest, ProcessesStartedByAnInstallerCountAsItsOwn)
{
    // An installer that starts a helper of its own and waits for it.
    ASSERT_TRUE(QDir().mkpath(cd + QStringLiteral("/Tavrel")));
    const QString path = cd + QStringLiteral("/Tavrel/setup");
    ASSERT_TRUE(FileBytes::write(path, "#!/bin/sh\nsleep 30 &\necho $! > '" + record.toLocal8Bit() +
                                           ".part'\nmv '" + record.toLocal8Bit() + ".part' '" +
                                           record.toLocal8Bit() + "'\nwait\n"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    AutorunActions::ProgramStarter starter;
    ASSERT_TRUE(starter.start(menu, 1).started);
    const qint64 helper = waitForRecord().trimmed().toLongLong();
    ASSERT_GT(helper, 0);
    const QList<qint64> installer = starter.runningProcesses();
    ASSERT_EQ(installer.size(), 1);
    const QList<qint64> own = AutorunWatch::withDescendants(installer);
    EXPECT_TRUE(own.contains(helper));
    EXPECT_TRUE(own.contains(installer.first()));
    EXPECT_FALSE(own.contains(qint64(getpid()))) << "the menu's own parent chain is not included";
    ::kill(static_cast<pid_t>(helper), SIGKILL);
    ::kill(static_cast<pid_t>(installer.first()), SIGKILL);
}
