/*
 * Runs the Python server script with the served folder, the account and any cut or silent-step
 * options. It then reads the server's standard output until a "PORT <n>" line; that number becomes
 * port_, and started() is true only once it is above zero. Output after the port line stays in the
 * process buffer. wentSilent later moves it into told, and timesSilent and silentNow both scan
 * told.
 */
#include "support/ftp_test_server.h"

#include "platform/system/settings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString ServerScript =
    QStringLiteral(TAVREL_SOURCE_DIR "/tests/support/ftp_test_server.py");
// The server may take a while to start on a loaded machine.
constexpr int StartMilliseconds = 30000;

} // namespace

FtpTestServer::FtpTestServer(Cut cut, qint64 cutAfter, const QString &silentAt)
{
    QStringList arguments{ServerScript, folder.path(), QString::fromLatin1(User),
                          QString::fromLatin1(Password)};
    // Each cut maps to one option with the byte count; Cut::None adds nothing, so cutAfter is then
    // ignored.
    if (cut == Cut::Stop)
        arguments << QStringLiteral("--stop-after") << QString::number(cutAfter);
    else if (cut == Cut::Drop)
        arguments << QStringLiteral("--drop-after") << QString::number(cutAfter);
    else if (cut == Cut::Hold)
        arguments << QStringLiteral("--hold-after") << QString::number(cutAfter);
    if (!silentAt.isEmpty())
        arguments << QStringLiteral("--silent-at") << silentAt;
    // The server's log goes to its error channel, which nobody reads.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("/usr/bin/python3"), arguments);
    // If the interpreter cannot be launched, port_ stays 0 and error_ holds Qt's reason.
    if (!process.waitForStarted(StartMilliseconds)) {
        error_ = process.errorString();
        return;
    }
    // One deadline for the whole wait, so however many reads happen the port search ends after
    // StartMilliseconds in total.
    QDeadlineTimer deadline(StartMilliseconds);   // on the monotonic clock
    QByteArray seen;
    while (!deadline.hasExpired()) {
        // Lines already buffered are read before waiting again. When a wait brings nothing, an
        // ended server stops the search; a running one is waited on until the deadline.
        if (!process.canReadLine() && !process.waitForReadyRead(int(deadline.remainingTime()))) {
            if (process.state() != QProcess::Running)
                break;
            continue;
        }
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            // Everything read is kept so a failed start can show what the server printed instead
            // of its port.
            seen += line + '\n';
            if (line.startsWith("PORT ")) {
                // "PORT 2121" gives mid(5) = "2121", so port_ = 2121. Returning here leaves any
                // later lines in the process buffer for wentSilent.
                port_ = line.mid(5).toInt();
                return;
            }
        }
    }
    // Reached when the deadline passes or the server exits without announcing a port.
    error_ = QStringLiteral("The FTP test server did not start: ") + QString::fromUtf8(seen);
}

// "DATA" becomes Cut::Hold after HeldAfter bytes with no silent step. Any other step becomes
// Cut::None with that step as silentAt; HeldAfter is then passed but unused, because Cut::None
// adds no option.
FtpTestServer::FtpTestServer(const char *silentStep)
    : FtpTestServer(qstrcmp(silentStep, "DATA") == 0 ? Cut::Hold : Cut::None, HeldAfter,
                    qstrcmp(silentStep, "DATA") == 0 ? QString() : QString::fromLatin1(silentStep))
{
}

FtpTestServer::~FtpTestServer()
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        // Waits up to five seconds so the killed process is reaped before the QProcess goes away.
        process.waitForFinished(5000);
    }
}

bool FtpTestServer::wentSilent()
{
    // What the server has written is taken from the pipe even when no event loop ran since.
    process.waitForReadyRead(0);
    // told only grows, so "SILENT " marks from earlier waits are still counted later.
    told += process.readAllStandardOutput();
    return told.contains("SILENT ");
}

int FtpTestServer::timesSilent()
{
    wentSilent();
    return int(told.count("SILENT "));
}

bool FtpTestServer::silentNow()
{
    // lastIndexOf gives -1 when a mark is absent, so a server that went silent and never printed
    // "ANSWERING" counts as silent now.
    return wentSilent() && told.lastIndexOf("SILENT ") > told.lastIndexOf("ANSWERING");
}

bool FtpTestServer::put(const QString &relativePath, const QByteArray &bytes) const
{
    const QString path = folder.filePath(relativePath);
    // Makes the file's parent folders so paths such as "ORVUPDATE/DRAVON/x.bin" can be written
    // into an empty root.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A short write counts as a failure, just as a failed open does.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

FtpAccount FtpTestServer::account() const
{
    FtpAccount account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = port_;
    account.user = QString::fromLatin1(User);
    account.password = QString::fromLatin1(Password);
    account.allowPlain = true;
    return account;
}

void FtpTestServer::storeAsUpdateServer() const
{
    const QString app = QStringLiteral("Tavrel");
    const QString section = QStringLiteral("UpdateServer");
    Settings::SaveSetting(app, section, QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
    Settings::SaveSetting(app, section, QStringLiteral("Port"), QString::number(port_));
    Settings::SaveSetting(app, section, QStringLiteral("Account"), QString::fromLatin1(User));
    Settings::SaveSetting(app, section, QStringLiteral("Password"), QString::fromLatin1(Password));
    Settings::SaveSetting(app, section, QStringLiteral("AllowPlainFtp"), QStringLiteral("1"));
}
