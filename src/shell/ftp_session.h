// The update check's FTP session: one connection to the update server, whose host, account and
// password are per-user settings, and downloads that draw their progress into a picture box and
// replace a local file only once it has arrived whole and passed the caller's check.
#pragma once

#include "platform/ftp/ftp_client.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>

class PictureBox;

namespace modFTP {

// Set by the update window's Cancel; cleared when a download starts. The block loop stops when
// it is set, and the update check tests it after each download.
inline bool FtpAbortFlag = false;

// The Cancel of the update window: sets FtpAbortFlag and stops the connect or download that
// waits for the server at once, without waiting for its next block.
void AbortTransfer();

// The per-user settings of the update server, application "Tavrel", section "UpdateServer":
// "Host", "Port" (default 21), "Account", "Password" and "AllowPlainFtp" ("1": plain FTP when
// the server offers no TLS; otherwise TLS is required). No server is built in: without a host
// or without an account the session does not open, and says which is missing.
inline const QString ServerSection = QStringLiteral("UpdateServer");
FtpAccount UpdateServerAccount();

// Whether the computer has a connection to try. Linux has no such state to ask, so this answers
// true and the connection attempt tells; tests install another answer.
bool IsInternetConnected();
void SetInternetCheck(std::function<bool()> check);

// How long the update server may take to connect, to answer and to send more of a file before
// a connect or download fails (30 s unless set; tests shorten it). ResetState puts it back.
void SetAnswerTime(std::chrono::seconds time);
std::chrono::seconds AnswerTime();

// Connects to the update server, drawing each step into progress; true when connected. Shows
// its own messages when it fails; a connect stopped by AbortTransfer shows none and draws
// "Abort by the user".
[[nodiscard]] bool OpenUpdateSession(PictureBox &progress);

// Looks at a download that has arrived whole, before it takes its name: false (with the reason
// in why) keeps it from replacing anything.
using FileCheck = std::function<bool(const QString &completeFile, QString *why)>;

// No limit on the size of a download.
constexpr qint64 AnySize = -1;

// Downloads remoteName of remoteFolder into localPath, in blocks of 1024 bytes, redrawing
// progress after each (and its speed while none comes, see DownloadSpeed); the event loop
// runs while it waits for the server, and AbortTransfer from one of its events stops it at once. expectedLength only scales the bar. The bytes go to a
// temporary file beside localPath, which replaces localPath only when the transfer is complete
// (the size the server gave) and check accepts it; otherwise it is removed and localPath stays
// as it was. A file that grows past mostBytes is stopped there and refused the same way
// (LastDownloadTooLarge tells). A server that does not answer, or sends nothing more of the
// file, for the answer time fails it (LastDownloadServerSilent tells) and loses the session's
// connection, so that no later download waits on it again. False without drawing anything
// while another download runs or no session is open.
[[nodiscard]] bool DownloadFile(const QString &remoteFolder, const QString &remoteName,
                                const QString &localPath, std::int32_t expectedLength,
                                PictureBox &progress, const FileCheck &check = {},
                                qint64 mostBytes = AnySize);

// Closes the connection at once, without waiting for the server's answer to the end of the
// session; a second call does nothing.
void CloseUpdateSession();

bool SessionOpen();
bool DownloadRunning();
// Why the last open or download failed; empty after a success.
QString LastError();
// Whether the last download was refused for growing past its size limit.
bool LastDownloadTooLarge();
// Whether the last download failed because the server stopped answering for the answer time.
bool LastDownloadServerSilent();

// The status texts' speed figure: kilobytes per second with one decimal, from the bytes
// received before the current block and the seconds since the download started; empty for the
// first block or before any time has passed.
QString SpeedFigure(qint64 bytesBefore, double seconds, bool firstBlock);

// The speed figure the strip shows during a download, at times in seconds since it started:
// that of the last block while blocks keep coming, and "0.0" once none has come for
// StallSeconds, so that a server that sends nothing is not shown at its last speed.
class DownloadSpeed {
public:
    static constexpr double StallSeconds = 2.0;
    // A block arrived at `seconds`, after `bytesBefore` bytes.
    void block(qint64 bytesBefore, double seconds);
    // The figure at `seconds`; empty before the second block unless the server has stalled.
    QString figure(double seconds) const;
    bool anyBlock() const { return blocks > 0; }

private:
    QString lastFigure;
    double lastBlockAt = 0;
    qint64 blocks = 0;
};

// The clock of the speed figures, in seconds from any fixed start (a monotonic clock unless
// set; tests set their own). ResetState puts it back.
void SetSpeedClock(std::function<double()> clock);

// Closes the session and clears the flags and the installed check (tests).
void ResetState();

} // namespace modFTP
