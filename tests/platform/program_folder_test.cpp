/*
 * Checks how ProgramFolder turns names into paths. Windows-style backslash paths resolve under the
 * program folder set up by the test environment. When that folder cannot hold files, writable
 * files go to a Tavrel folder under XDG_DATA_HOME instead.
 */
#include "platform/system/program_folder.h"
#include "support/test_environment.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(ProgramFolder, FollowsTavrelHomeAndMapsWindowsPaths)
{
    EXPECT_EQ(ProgramFolder::path(), TestEnvironment::programFolder());
    // A leading backslash and inner backslashes each become one slash after the folder, so
    // \Data\TDemo.lv3 gives <folder>/Data/TDemo.lv3, and a bare name gets the slash added.
    EXPECT_EQ(ProgramFolder::file(QStringLiteral("\\Data\\TDemo.lv3")),
              TestEnvironment::programFolder() + QStringLiteral("/Data/TDemo.lv3"));
    EXPECT_EQ(ProgramFolder::file(QStringLiteral("Tavrel.ini")),
              TestEnvironment::programFolder() + QStringLiteral("/Tavrel.ini"));
}

TEST(ProgramFolder, FilesGoToTheUserDataFolderWhenTheProgramFolderCannotBeWritten)
{
    const QString home = TestEnvironment::programFolder();
    EXPECT_EQ(ProgramFolder::writableFile(QStringLiteral("\\TRoute.txt")), home + "/TRoute.txt");

    // A program folder that cannot hold files: here one that is a file, not a folder.
    const QString blocked = home + QStringLiteral("/not-a-folder");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray oldHome = qgetenv("TAVREL_HOME");
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // A path below a plain file can never be created or written, so writableFile has to fall back.
    qputenv("TAVREL_HOME", (blocked + "/inside").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + "/data").toLocal8Bit());
    const QString path = ProgramFolder::writableFile(QStringLiteral("\\TRoute.txt"));
    // Both variables are put back before any expectation runs, so a failing check cannot leave
    // them changed for later tests.
    qputenv("TAVREL_HOME", oldHome);
    if (oldData.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
    EXPECT_EQ(path, home + QStringLiteral("/data/Tavrel/TRoute.txt"));
    // The fallback folder is created on disk, not only named in the returned path.
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/data/Tavrel")).isDir());
}
