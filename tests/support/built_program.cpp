/*
 * Finds the programs of the build and runs one for a while to see that it stays up. Programs run
 * on Qt's offscreen platform, so no display is needed.
 */
#include "support/built_program.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace BuiltProgram {

QString path(const QString &name)
{
    // TAVREL_TEST_BIN overrides the build folder compiled in as TAVREL_BIN_DIR, which serves when
    // the variable is unset.
    const QString bin = qEnvironmentVariable("TAVREL_TEST_BIN", QStringLiteral(TAVREL_BIN_DIR));
    return QDir(bin).filePath(name);
}

QProcessEnvironment offscreenEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

testing::AssertionResult keepsRunning(const QString &program,
                                      const QProcessEnvironment &environment, int ms)
{
    // Checked first so that a missing or non-executable file gives a plain message rather than a
    // start error.
    if (!QFileInfo(program).isExecutable())
        return testing::AssertionFailure() << "no program " << program.toStdString();
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {});
    if (!process.waitForStarted(10000))
        return testing::AssertionFailure()
               << "not started: " << process.errorString().toStdString();
    // waitForFinished answering true within ms means the program ended early, crashed or not, and
    // that is the failure; false means it is still running.
    if (process.waitForFinished(ms))
        return testing::AssertionFailure()
               << "ended with " << process.exitCode() << ": "
               << process.readAllStandardError().toStdString();
    // Killed and waited for, so no started process outlives the test.
    process.kill();
    process.waitForFinished(5000);
    return testing::AssertionSuccess();
}

} // namespace BuiltProgram
