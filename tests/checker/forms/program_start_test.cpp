// The built program starts on its own from the program folder offscreen and keeps running with
// its window until it is ended.
#include "checker/system_file_fixture.h"
#include "support/qstring_printer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace CheckerProgramTest {

TEST(CheckerProgram, StartsOffscreenAndRuns)
{
    const QString bin = qEnvironmentVariable("TAVREL_TEST_BIN");
    if (bin.isEmpty())
        GTEST_SKIP() << "TAVREL_TEST_BIN names no program folder";
    QTemporaryDir home;
    QTemporaryDir programFolder;
    {
        SystemFileFixture::DataFile file(programFolder.path());
        file.info();
        file.add(SystemFileFixture::Row(QStringLiteral("libc.so.6"), QStringLiteral("/usr/lib/")));
    }
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TAVREL_HOME"), programFolder.path());
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(bin + QStringLiteral("/corvello"));
    ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();
    // Still running with its window after a while: it neither crashed nor ended on its own.
    EXPECT_FALSE(program.waitForFinished(3000)) << program.readAll().constData();
    program.terminate();
    program.waitForFinished();
    const QByteArray output = program.readAll();
    EXPECT_FALSE(output.contains("Critical")) << output.constData();
}

} // namespace CheckerProgramTest
