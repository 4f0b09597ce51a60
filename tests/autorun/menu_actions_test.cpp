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

// Records which titles were looked for, for which processes, and finds one title.
class RecordingWindows : public AutorunWatch::InstallerWindows {
public:
    QString present;
    QStringList asked;
    QList<QList<qint64>> processes;

    bool showNotOnTop(const QString &title, const QList<qint64> &owners) override
    {
        asked << title;
        processes << owners;
        return title == present;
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
        ASSERT_TRUE(starter.start(menu, c.button)) << c.button;
        const QByteArray seen = waitForRecord();
        EXPECT_EQ(seen, QDir(cd + QLatin1Char('/') + c.folder).canonicalPath().toLocal8Bit() +
                            "\n0\n")
            << c.button;
        QFile::remove(record);
    }
}

TEST_F(MenuActionsTest, NothingStartsWithoutAnExecutableInstaller)
{
    AutorunActions::ProgramStarter starter;
    EXPECT_FALSE(starter.start(menu, 1)) << "no folder";
    standIn(QStringLiteral("Tavrel"), QStringLiteral("setup.exe"), false);
    EXPECT_FALSE(starter.start(menu, 1)) << "not executable";
    // A name with shell characters is a file name, never a command line.
    standIn(QStringLiteral("Corvello"), QStringLiteral("x; touch hacked"));
    EXPECT_FALSE(starter.start(menu, 3));
    for (int button : {0, 4, 5, -1})
        EXPECT_FALSE(starter.start(menu, button)) << button;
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
    ASSERT_TRUE(starter.start(menu, 2));
    const QList<qint64> running = starter.runningProcesses();
    ASSERT_EQ(running.size(), 1);

    RecordingWindows windows;
    windows.present = QStringLiteral("Ambrin");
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
    ASSERT_TRUE(starter.start(menu, 1));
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
