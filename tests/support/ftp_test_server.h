// An FTP server on loopback for tests: serves a temporary folder to one account, optionally
// cutting or holding every download after a number of bytes, or leaving one step of the
// protocol unanswered. Started with /usr/bin/python3 and pyftpdlib.
#pragma once

#include "platform/ftp/ftp_client.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class FtpTestServer {
public:
    enum class Cut {
        None,
        Stop,   // the download ends cleanly after the bytes, and the server reports success
        Drop,   // the whole connection is cut after the bytes
        Hold,   // nothing more is sent after the bytes, and the connections stay open
    };
    static constexpr const char *User = "updater";
    static constexpr const char *Password = "secret-word";

    // Starts the server and waits until it listens; started() tells whether it did (error()
    // says why not).
    // silentAt names a step the server never answers, each time it comes: "GREETING" (the
    // connection is accepted and nothing is sent), a command ("PASS", "SIZE", "QUIT") or a
    // command with the start of its argument ("RETR DR420.bin").
    explicit FtpTestServer(Cut cut = Cut::None, qint64 cutAfter = 0,
                           const QString &silentAt = {});
    // A server silent at one step, for tables of cases: a silentAt as above, or "DATA" for
    // downloads held after HeldAfter bytes.
    static constexpr qint64 HeldAfter = 3000;
    explicit FtpTestServer(const char *silentStep);
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer &) = delete;
    FtpTestServer &operator=(const FtpTestServer &) = delete;

    bool started() const { return port_ > 0; }
    QString error() const { return error_; }
    int port() const { return port_; }
    // The served folder: "/" on the server.
    QString root() const { return folder.path(); }
    // Writes a file under the served folder ("ORVUPDATE/DRAVON/x.bin"), making its folders.
    bool put(const QString &relativePath, const QByteArray &bytes) const;
    // The account of this server, plain FTP allowed (the test server has no TLS).
    FtpAccount account() const;
    // Stores the account as the per-user update-server settings.
    void storeAsUpdateServer() const;
    // Whether the server has left a client waiting (at its silent step or in a held download)
    // since it started, and whether it still does (it has answered no command since). Both read
    // what the server told without waiting for more.
    bool wentSilent();
    bool silentNow();
    // How many times the server has left a client waiting since it started.
    int timesSilent();

private:
    QTemporaryDir folder;
    QProcess process;
    int port_ = 0;
    QString error_;
    QByteArray told;   // the server's output after its port
};
