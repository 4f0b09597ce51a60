#include "support/test_environment.h"
#include "translator/messages_fixture.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

// The built editor starts on its own on the main program beside it and stays open until ended.
TEST(LexorinProgramTest, StartsFromTheBuildAndKeepsRunning)
{
    const QString bin = qEnvironmentVariable("TAVREL_TEST_BIN", QStringLiteral(TAVREL_BIN_DIR));
    const QString program = QDir(bin).filePath(QStringLiteral("lexorin"));
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    TranslatorFixture::makeMainProgram(TestEnvironment::programFolder());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    EXPECT_FALSE(process.waitForFinished(1500)) << process.readAllStandardError().toStdString();
    process.kill();
    process.waitForFinished(5000);
}
