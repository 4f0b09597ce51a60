#include "support/file_bytes.h"
#include "support/test_environment.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

// The built program starts on its own from the program folder of the build, with the menu
// text beside it, and keeps running until it is ended.
TEST(AutorunProgramTest, StartsFromTheBuildAndKeepsRunning)
{
    const QString bin = qEnvironmentVariable("TAVREL_TEST_BIN", QStringLiteral(TAVREL_BIN_DIR));
    const QString program = QDir(bin).filePath(QStringLiteral("autorun"));
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    ASSERT_TRUE(FileBytes::write(TestEnvironment::programFolder() + QStringLiteral("/Autorun.txt"),
                                 "[0]Test CD; Welcome[4]Exit; Bye"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TAVREL_HOME"), TestEnvironment::programFolder());
    process.setProcessEnvironment(environment);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    EXPECT_FALSE(process.waitForFinished(1500)) << process.readAllStandardError().toStdString();
    process.kill();
    process.waitForFinished(5000);
}
