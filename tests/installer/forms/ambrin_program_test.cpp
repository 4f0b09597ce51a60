// The built installer program started on its own from the program folder of the build, offscreen.
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

TEST(AmbrinProgram, StartsAndStaysOnItsWindowUntilEnded)
{
    const QString bin = qEnvironmentVariable("TAVREL_TEST_BIN", QStringLiteral(TAVREL_BIN_DIR));
    const QString program = bin + QStringLiteral("/ambrin");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();

    QProcess ambrin;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Its own folder (where it looks for its cabinet) and settings belong to the test.
    environment.insert(QStringLiteral("TAVREL_HOME"), TestEnvironment::programFolder());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), TestEnvironment::settingsFolder());
    ambrin.setProcessEnvironment(environment);
    ambrin.setProcessChannelMode(QProcess::MergedChannels);
    ambrin.start(program, {});
    ASSERT_TRUE(ambrin.waitForStarted(10000)) << ambrin.errorString().toStdString();

    // The wizard waits for the user: the program must still be running, not ended or crashed.
    EXPECT_FALSE(ambrin.waitForFinished(2000))
        << "ended with " << ambrin.exitCode() << ": " << ambrin.readAll().toStdString();
    EXPECT_EQ(ambrin.state(), QProcess::Running);
    ambrin.kill();
    ambrin.waitForFinished(10000);
}
