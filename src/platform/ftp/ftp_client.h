// A small FTP download client over libcurl: one logged-in connection to one server, files read
// in blocks of 1024 bytes into a device, with explicit TLS unless the account allows plain FTP.
// libcurl runs on a worker thread while the calling thread's event loop runs, so windows stay
// painted and a Cancel handled meanwhile stops any wait for the server at once.
#pragma once

#include "platform/ftp/curl_worker.h"

#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>

class QIODevice;

// Where and as whom to log in. The password is only handed to libcurl: it is never logged,
// shown or put into a URL or an error text.
struct FtpAccount {
    QString host;
    int port = 21;
    QString user;
    QString password;
    // False: the login and every transfer run over TLS (AUTH TLS), and a server without TLS is
    // refused. True: TLS is used when the server offers it, plain FTP otherwise.
    bool allowPlain = false;
};

class FtpClient {
public:
    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // How long the server may take to connect, to answer each command, and to send the next
    // byte of a file before a connect or download fails: 30 s unless set (a file that trickles
    // in below 1 byte/s for this long fails too). Takes effect at the next connect.
    static constexpr std::chrono::seconds DefaultAnswerTime{30};
    void setAnswerTime(std::chrono::seconds time) { answerTime = time; }

    // Connects and logs in (passive mode, no proxy). False with error() when the host cannot be
    // reached, the login is refused, TLS is required and not offered, the server does not
    // answer within the answer time, or stop() was called meanwhile (stopped() then tells).
    [[nodiscard]] bool connect(const FtpAccount &account);
    bool isOpen() const { return handle != nullptr; }
    // Closes the connection without waiting for the server's answer to its end, which it may
    // never give; a second call does nothing. Called while a connect or download runs (from an
    // event handled while it waits), it stops it at once and closes when it returns.
    void close();
    // Stops the running connect or download at once (from an event handled while it waits);
    // nothing happens when none runs.
    void stop();
    // Whether the last connect or download ended because it was stopped.
    bool stopped() const { return lastStopped; }
    // Whether the last connect or download failed because the server did not answer, or sent
    // nothing more of a file, for the answer time.
    bool timedOut() const { return lastTimedOut; }

    // Called after every block with the number of bytes received so far; false stops the
    // download.
    using BlockHandler = std::function<bool(qint64 received)>;
    enum class Outcome { Done, Stopped, Failed };
    struct Download {
        Outcome outcome = Outcome::Failed;
        qint64 received = 0;
        qint64 serverSize = -1;   // the size the server gave; -1 when it gave none
    };
    // Reads remoteName of remoteFolder ("/A/B" from the server's root, "A/B" from the login
    // folder) into sink. A transfer that ends short of the size the server gave is Failed; one
    // stopped by onBlock, stop() or close() is Stopped. Refused (Failed) while another connect
    // or download of this client runs or when not connected.
    [[nodiscard]] Download download(const QString &remoteFolder, const QString &remoteName,
                                    QIODevice &sink, const BlockHandler &onBlock);

    // Why the last connect or download failed, in plain words (no password in it).
    QString error() const { return lastError; }

private:
    QString urlOf(const QString &remoteFolder, const QString &remoteName) const;
    void setCommonOptions();
    [[nodiscard]] bool perform(const CurlWorker::DataHandler &onData);
    void release();

    CurlWorker worker;        // outlives the easy handle, whose sockets it opens and closes
    void *handle = nullptr;   // the CURL easy handle, which keeps the connection between calls
    FtpAccount account;
    QString lastError;
    std::chrono::seconds answerTime = DefaultAnswerTime;
    bool busy = false;
    bool closeRequested = false;
    bool lastStopped = false;
    bool lastTimedOut = false;
};
