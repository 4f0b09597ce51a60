// A small FTP download client over libcurl: one logged-in connection to one server, files read
// in blocks of 1024 bytes into a device, with explicit TLS unless the account allows plain FTP.
#pragma once

#include <QString>
#include <QtGlobal>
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

    // Connects and logs in (passive mode, no proxy). False with error() when the host cannot be
    // reached, the login is refused or TLS is required and not offered.
    bool connect(const FtpAccount &account);
    bool isOpen() const { return handle != nullptr; }
    // Closes the connection; a second call does nothing. Called while a download runs (from an
    // event handled between two blocks), it stops that download and closes when it returns.
    void close();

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
    // folder) into sink. A transfer that ends short of the size the server gave is Failed.
    // Refused (Failed) while another download of this client runs or when not connected.
    Download download(const QString &remoteFolder, const QString &remoteName, QIODevice &sink,
                      const BlockHandler &onBlock);

    // Why the last connect or download failed, in plain words (no password in it).
    QString error() const { return lastError; }

private:
    QString urlOf(const QString &remoteFolder, const QString &remoteName) const;
    void setCommonOptions();
    bool perform();

    void *handle = nullptr;   // the CURL easy handle, which keeps the connection between calls
    FtpAccount account;
    QString lastError;
    bool busy = false;
    bool closeRequested = false;
};
