// The built loader program starts on its own from the program folder, offscreen, on the
// simulated instrument: it takes the newest image of its folder and stays up until it is ended.
#include "platform/system/settings.h"
#include "support/qstring_printer.h"
#include "support/test_environment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString loaderProgram()
{
    QString bin = qEnvironmentVariable("TAVREL_TEST_BIN");
    if (bin.isEmpty())
        bin = QStringLiteral(TAVREL_BIN_DIR);
    return QDir(bin).filePath(QStringLiteral("brennik"));
}

} // namespace

TEST(BrennikProgram, StartsOffscreenOnTheSimulatedInstrument)
{
    const QString program = loaderProgram();
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath("program");
    QDir().mkpath(folder + "/BIN");
    QFile image(folder + "/BIN/dravon.bin");
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write(QByteArray(64, 'x') + "DRVNFWIM");
    image.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TAVREL_HOME", folder);
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("TAVREL_SIMULATED_INSTRUMENT", "1");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));

    // Start-up writes the newest image into the per-user setting before it connects.
    const QString store = home.filePath("config") + "/Tavrel/Brennik.ini";
    const QDeadlineTimer deadline(20000);
    QString chosen;
    while (chosen.isEmpty() && !deadline.hasExpired() && process.state() == QProcess::Running) {
        process.waitForFinished(200);
        chosen = QSettings(store, QSettings::IniFormat).value("Brennik/BinaryFile").toString();
    }
    EXPECT_EQ(chosen, folder + "/BIN/dravon.bin");
    // Connected and still up: it ends only when its window closes.
    EXPECT_FALSE(process.waitForFinished(1500)) << process.readAll().toStdString();
    EXPECT_EQ(process.state(), QProcess::Running);
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
}
