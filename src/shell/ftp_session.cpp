/*
 * Keeps one process-wide FTP session for program updates in a static Session object.
 * OpenUpdateSession reads the account, connects and records the outcome. DownloadFile then fetches
 * one file at a time into a temporary file next to the target and renames it onto the target once
 * it is accepted. CloseUpdateSession and ResetState tear the session down. The busy and opening
 * flags refuse overlapping calls while connect or download keeps the event loop running;
 * AbortTransfer sets FtpAbortFlag and stops the client. Each step draws on a PictureBox strip, and
 * the last outcome stays readable through LastError, LastDownloadTooLarge and
 * LastDownloadServerSilent.
 */
#include "shell/ftp_session.h"

#include "platform/system/profile_file.h"
#include "platform/system/program_folder.h"
#include "platform/system/settings.h"
#include "platform/views/picture_box.h"
#include "platform/windows/prompter.h"
#include "shared/ini_settings.h"
#include "shared/progress_bar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimer>
#include <filesystem>
#include <memory>

namespace modFTP {

namespace {

// The colour of every progress strip drawn in this file.
constexpr quint32 DarkBlue = 0xC00000;

struct Session {
    std::unique_ptr<FtpClient> client;
    // Set for the whole of DownloadFile and cleared only at its end.
    bool busy = false;      // a download runs
    bool opening = false;   // the connection is being made
    // Applied to each new client just before it connects.
    std::chrono::seconds answerTime = FtpClient::DefaultAnswerTime;
    QString lastError;
    // Outcome flags of the last DownloadFile call, overwritten by each call.
    bool tooLarge = false;
    bool serverSilent = false;
    // Replaceable hooks: with no internet check the connection is assumed present, and with no
    // speed clock a monotonic timer is used.
    std::function<bool()> internetCheck;
    std::function<double()> speedClock;
};

Session &session()
{
    // A function-local static: one Session per process, built on first use.
    static Session state;
    return state;
}

double speedClockNow()
{
    const Session &s = session();
    if (s.speedClock)
        return s.speedClock();
    // Started on its first call, so the value is seconds since first use; DownloadFile only uses
    // differences between two readings.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return double(clock.nsecsElapsed()) / 1e9;
}

void draw(PictureBox &progress, double fraction, const QString &text)
{
    ModShare::DrawProgressBar(progress, float(fraction), text, DarkBlue, false);
}

void tellCritical(const QString &text)
{
    prompter().message(text, MsgButtons::OK, MsgIcon::Critical);
}

// Moves the complete file onto its name in one step, replacing what was there.
[[nodiscard]] bool replaceFile(const QString &from, const QString &to, QString *why)
{
    // The error_code overload reports failure instead of throwing. std::filesystem::rename
    // replaces an existing regular file at the target.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(),
                            QFile::encodeName(to).toStdString(), error);
    // why is optional here.
    if (error && why)
        *why = QString::fromLocal8Bit(error.message().c_str());
    return !error;
}

// Puts a download that arrived whole under its name once the caller's check accepts it.
[[nodiscard]] bool place(QTemporaryFile &part, const QString &localPath, const FileCheck &check,
                         QString *why)
{
    // An empty check accepts every file.
    if (check && !check(part.fileName(), why))
        return false;
    // QTemporaryFile creates the file readable only by its owner, so read access is widened before
    // the file takes its final name.
    if (!part.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                             | QFile::ReadOther)) {
        *why = part.errorString();
        return false;
    }
    if (!replaceFile(part.fileName(), localPath, why))
        return false;
    // Only on success: on every earlier return the part file is removed when part is destroyed.
    part.setAutoRemove(false);
    return true;
}

} // namespace

// Each key is trimmed. The user's own setting is read first, then UpdateServer.ini in the program
// folder, then an empty string.
FtpAccount UpdateServerAccount()
{
    // The program folder's UpdateServer.ini gives each key's default; the user's own setting
    // counts first.
    const QString shipped = ProgramFolder::file(QStringLiteral("\\UpdateServer.ini"));
    const auto read = [&](const char *key) {
        const QString name = QString::fromLatin1(key);
        return Settings::GetSetting(modGeneral::AppName, ServerSection, name,
                                    ProfileFile::readString(shipped, ServerSection, name, {}))
            .trimmed();
    };
    FtpAccount account;
    account.host = read("Host");
    bool ok = false;
    const QString port = read("Port");
    // "" gives 21, "2121" gives 2121, and "21a" fails to parse and gives 0.
    account.port = port.isEmpty() ? 21 : port.toInt(&ok);
    if (!port.isEmpty() && !ok)
        account.port = 0;
    account.user = read("Account");
    account.password = read("Password");
    // Only the exact value "1" allows plain FTP.
    account.allowPlain = read("AllowPlainFtp") == QLatin1String("1");
    return account;
}

bool IsInternetConnected()
{
    const auto &check = session().internetCheck;
    return check ? check() : true;
}

void SetInternetCheck(std::function<bool()> check) { session().internetCheck = std::move(check); }

void SetAnswerTime(std::chrono::seconds time) { session().answerTime = time; }

std::chrono::seconds AnswerTime() { return session().answerTime; }

void AbortTransfer()
{
    // The flag is set before stop, so a download's block callback returns false as well.
    FtpAbortFlag = true;
    if (FtpClient *client = session().client.get())
        client->stop();
}

bool OpenUpdateSession(PictureBox &progress)
{
    Session &s = session();
    // A call during a running connect or download is refused without any message.
    if (s.busy || s.opening)
        return false;
    if (!IsInternetConnected()) {
        draw(progress, 0, QStringLiteral("No any INTERNET connection available"));
        tellCritical(QStringLiteral("No any INTERNET connection are available!"));
        return false;
    }
    draw(progress, 0, QStringLiteral("Open connection to Internet"));
    // Drops any previous client; nothing of it can be running, as both flags were checked above.
    CloseUpdateSession();
    s.client = std::make_unique<FtpClient>();
    draw(progress, 0.025, QStringLiteral("Open Internet connection with ORV AB server"));
    const FtpAccount account = UpdateServerAccount();
    const QString where = QStringLiteral(" in the section [%1] of %2 (or, for one user, of %3).")
                              .arg(ServerSection,
                                   ProgramFolder::file(QStringLiteral("\\UpdateServer.ini")),
                                   Settings::storeFile(modGeneral::AppName));
    if (account.host.isEmpty()) {
        s.lastError = QStringLiteral("No update server is set.");
        tellCritical(QStringLiteral("No update server is set. Enter its \"Host\", \"Account\" and "
                                    "\"Password\"")
                     + where);
        return false;
    }
    // The server is reached with its own account only: no anonymous login is tried.
    if (account.user.isEmpty()) {
        s.lastError = QStringLiteral("No account for the update server is set.");
        tellCritical(QStringLiteral("No account for the update server %1 is set. Enter its "
                                    "\"Account\" and \"Password\"")
                         .arg(account.host)
                     + where);
        return false;
    }
    s.client->setAnswerTime(s.answerTime);
    // While opening is set, CloseUpdateSession only closes the connection and leaves the client
    // object alive.
    s.opening = true;
    const bool connected = s.client->connect(account);
    s.opening = false;
    // stopped() separates the user's cancel from a failure, and the two are reported differently.
    if (!connected && s.client->stopped()) {
        // The user's Cancel: told on the strip as a stopped download is, without a message.
        s.lastError = QStringLiteral("stopped");
        draw(progress, 1, QStringLiteral("Abort by the user"));
        return false;
    }
    if (!connected) {
        s.lastError = s.client->error();
        // Where it tried tells a user whether the settings or the server are at fault.
        tellCritical(QStringLiteral("ORV AB server not respond or cannot be accessed\r\n\r\nTried %1, "
                                    "port %2.")
                         .arg(account.host, QString::number(account.port)));
        return false;
    }
    s.lastError.clear();
    return true;
}

// KiB per second over the time elapsed so far. For example, 2048 bytes before the block at 2
// seconds gives "1.0". The first block, or a zero time, gives an empty figure.
QString SpeedFigure(qint64 bytesBefore, double seconds, bool firstBlock)
{
    if (firstBlock || seconds <= 0)
        return {};
    return QString::number(double(bytesBefore) / 1024.0 / seconds, 'f', 1);
}

void DownloadSpeed::block(qint64 bytesBefore, double seconds)
{
    // blocks is still 0 on the first call, so the first figure is always empty.
    lastFigure = SpeedFigure(bytesBefore, seconds, blocks == 0);
    lastBlockAt = seconds;
    ++blocks;
}

QString DownloadSpeed::figure(double seconds) const
{
    // Once StallSeconds pass after the last block, the figure drops to "0.0"; before any block it
    // stays empty.
    if (blocks > 0 && seconds - lastBlockAt >= StallSeconds)
        return QStringLiteral("0.0");
    return lastFigure;
}

void SetSpeedClock(std::function<double()> clock) { session().speedClock = std::move(clock); }

bool DownloadFile(const QString &remoteFolder, const QString &remoteName,
                  const QString &localPath, std::int32_t expectedLength, PictureBox &progress,
                  const FileCheck &check, qint64 mostBytes)
{
    Session &s = session();
    // Needs a connection opened by OpenUpdateSession and no other download in progress.
    if (s.busy || !s.client || !s.client->isOpen())
        return false;
    s.busy = true;
    // Clears an abort left over from an earlier transfer, so it does not cancel this one.
    FtpAbortFlag = false;
    const QString what = QStringLiteral("Downloading the update file ") + remoteName
                         + QStringLiteral(" from ORV AB server");
    draw(progress, 0.05, QStringLiteral("Change remote directory to ") + remoteFolder
                             + QStringLiteral(" into ORV AB server"));
    draw(progress, 0.075, what);

    bool done = false;
    bool tooLarge = false;
    bool serverSilent = false;
    QString why;
    // The bytes gather beside the target, under a name no other download uses.
    QTemporaryFile part(localPath + QStringLiteral(".XXXXXX.part"));
    if (!part.open()) {
        why = QStringLiteral("%1 cannot be written: %2").arg(part.fileTemplate(), part.errorString());
    } else {
        const double started = speedClockNow();
        qint64 before = 0;
        DownloadSpeed speed;
        // The strip starts at 0.1; the download fills the remaining 0.9.
        double fraction = 0.1;
        QString shownFigure;
        const auto drawSpeed = [&](const QString &figure) {
            shownFigure = figure;
            draw(progress, fraction, what + QStringLiteral(" (") + figure + QStringLiteral(" Kb/s)"));
        };
        // Blocks redraw the strip as they come; while none comes, this watch lets the figure
        // fall, the event loop running while the download waits for the server.
        QTimer stallWatch;
        // The stall watch checks the figure four times a second.
        stallWatch.setInterval(250);
        QObject::connect(&stallWatch, &QTimer::timeout, [&] {
            const QString figure = speed.figure(speedClockNow() - started);
            // Nothing is drawn before the first block, nor when the figure has not changed.
            if (speed.anyBlock() && figure != shownFigure)
                drawSpeed(figure);
        });
        stallWatch.start();
        FtpClient *client = s.client.get();
        const FtpClient::Download result = client->download(
            remoteFolder, remoteName, part, [&](qint64 received) {
                // Returning false stops the transfer as soon as the received count passes the
                // limit.
                if (mostBytes != AnySize && received > mostBytes) {
                    tooLarge = true;
                    return false;
                }
                const double now = speedClockNow() - started;
                speed.block(before, now);
                before = received;
                // With 1000 bytes expected and 500 received, the fraction is 0.1 + 0.9 × 0.5 =
                // 0.55. An unknown length (0 or less) keeps it at 0.1.
                fraction = expectedLength > 0 ? 0.1 + 0.9 * double(received) / expectedLength : 0.1;
                drawSpeed(speed.figure(now));
                return !FtpAbortFlag;
            });
        stallWatch.stop();
        // The file is closed before the check and the rename, so both see every byte written.
        part.close();
        // When several causes apply, the size limit is reported first, then the abort, then the
        // client's own error.
        if (tooLarge)
            why = QStringLiteral("%1 is larger than %2 bytes.").arg(remoteName).arg(mostBytes);
        else if (FtpAbortFlag || result.outcome == FtpClient::Outcome::Stopped)
            why = QStringLiteral("stopped");
        else if (result.outcome != FtpClient::Outcome::Done)
            why = client->error();
        else
            done = place(part, localPath, check, &why);
        // A server that stopped answering is not waited for a second time in this session:
        // libcurl would otherwise connect again for the next file and wait once more.
        serverSilent = !done && !FtpAbortFlag && client->timedOut();
        if (serverSilent)
            client->close();
    }

    // The abort message takes precedence over the error message.
    if (FtpAbortFlag)
        draw(progress, 1, QStringLiteral("Abort by the user"));
    else if (!done)
        draw(progress, 1, QStringLiteral("Download of ") + remoteName + QStringLiteral(" with error"));
    else
        draw(progress, 1, QStringLiteral("Download of ") + remoteName
                              + QStringLiteral(" succefully done"));
    s.lastError = done ? QString() : why;
    s.tooLarge = tooLarge;
    s.serverSilent = serverSilent;
    // busy is cleared last, after every outcome field is written.
    s.busy = false;
    return done;
}

void CloseUpdateSession()
{
    Session &s = session();
    if (!s.client)
        return;
    // Resetting here would destroy the client while its connect or download is still running on
    // it, so the connection is only closed.
    if (s.busy || s.opening) {
        // The running connect or download stops at once and closes the connection then.
        s.client->close();
        return;
    }
    s.client.reset();
}

bool SessionOpen()
{
    const Session &s = session();
    return s.client && s.client->isOpen();
}

bool DownloadRunning() { return session().busy; }

QString LastError() { return session().lastError; }

bool LastDownloadTooLarge() { return session().tooLarge; }

bool LastDownloadServerSilent() { return session().serverSilent; }

// Restores every default. The client is kept while a connect or download is using it.
void ResetState()
{
    Session &s = session();
    if (!s.busy && !s.opening)
        s.client.reset();
    s.answerTime = FtpClient::DefaultAnswerTime;
    s.lastError.clear();
    s.tooLarge = false;
    s.serverSilent = false;
    s.internetCheck = nullptr;
    s.speedClock = nullptr;
    FtpAbortFlag = false;
}

} // namespace modFTP
