#include "platform/ftp/ftp_client.h"

#include <QIODevice>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <curl/curl.h>
#include <mutex>

namespace FtpClientDetail {

constexpr long BlockSize = 1024;

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL *easy(void *handle) { return static_cast<CURL *>(handle); }

// One name of a remote path, encoded so that it stays one path step.
QByteArray encodedStep(const QString &step)
{
    return QUrl::toPercentEncoding(step);
}

// A name of one path step: no separators, no step up, no control characters (which could end
// an FTP command early).
bool plainStep(const QString &step)
{
    if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String(".."))
        return false;
    for (const QChar c : step)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

} // namespace FtpClientDetail


FtpClient::FtpClient() { FtpClientDetail::initialiseCurl(); }

FtpClient::~FtpClient() { release(); }

// Frees the handle and its connection. The connection is dropped first: closing it otherwise
// sends QUIT and waits up to the answer time for the reply, which holds the calling thread,
// the windows' own, while a server that has done its work keeps silent.
void FtpClient::release()
{
    if (!handle)
        return;
    worker.dropConnections();
    curl_easy_cleanup(FtpClientDetail::easy(handle));
    handle = nullptr;
}

void FtpClient::stop()
{
    if (busy)
        worker.stop();
}

void FtpClient::close()
{
    if (busy) {
        closeRequested = true;
        worker.stop();
        return;
    }
    release();
    closeRequested = false;
}

QString FtpClient::urlOf(const QString &remoteFolder, const QString &remoteName) const
{
    QByteArray path = "/";
    // A leading "/" names the server's root: libcurl takes "%2F" as that first step.
    if (remoteFolder.startsWith(QLatin1Char('/')))
        path += "%2F";
    for (const QString &step : remoteFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        path += FtpClientDetail::encodedStep(step) + '/';
    if (!remoteName.isEmpty())
        path += FtpClientDetail::encodedStep(remoteName);
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(account.host);
    url.setPort(account.port);
    return url.toString(QUrl::FullyEncoded) + QString::fromLatin1(path);
}

void FtpClient::setCommonOptions()
{
    CURL *curl = FtpClientDetail::easy(handle);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);   // libcurl runs on a worker thread
    worker.adopt(handle);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // Direct access: proxies of the environment are not used.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     account.allowPlain ? long(CURLUSESSL_TRY) : long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    // A server that stops answering, or a transfer slower than 1 byte/s for the answer time,
    // fails instead of holding the program (0 would mean no limit to libcurl).
    const long seconds = std::max<long>(1, long(answerTime.count()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, seconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, seconds);
    worker.setSilenceLimit(answerTime);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, FtpClientDetail::BlockSize);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());   // libcurl copies both
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
}

// Runs the prepared transfer while the event loop runs; busy is the caller's.
bool FtpClient::perform(const CurlWorker::DataHandler &onData)
{
    char buffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(FtpClientDetail::easy(handle), CURLOPT_ERRORBUFFER, buffer);
    const CurlWorker::Result ran = worker.run(handle, onData);
    curl_easy_setopt(FtpClientDetail::easy(handle), CURLOPT_ERRORBUFFER, nullptr);
    if (ran.stopped) {
        lastStopped = true;
        lastError = QStringLiteral("The transfer was stopped.");
        return false;
    }
    if (ran.code == CURLE_OK)
        return true;
    if (ran.silent || ran.code == CURLE_OPERATION_TIMEDOUT) {
        lastTimedOut = true;
        lastError = QStringLiteral("The server did not answer for %1 s.").arg(answerTime.count());
    } else {
        lastError = QString::fromUtf8(buffer[0] ? buffer : curl_easy_strerror(CURLcode(ran.code)));
    }
    return false;
}

bool FtpClient::connect(const FtpAccount &newAccount)
{
    if (busy) {
        lastError = QStringLiteral("Another transfer is running.");
        return false;
    }
    close();
    lastError.clear();
    lastStopped = false;
    lastTimedOut = false;
    account = newAccount;
    // Only a bare host name or address: anything that could change the URL is refused.
    QUrl check;
    check.setHost(account.host, QUrl::StrictMode);
    if (account.host.isEmpty() || !check.isValid() || check.host().isEmpty()
        || account.port <= 0 || account.port > 65535) {
        lastError = QStringLiteral("The update server's host name is not valid.");
        return false;
    }
    handle = curl_easy_init();
    if (!handle) {
        lastError = QStringLiteral("The FTP library could not be started.");
        return false;
    }
    setCommonOptions();
    // Logging in and asking for the current folder proves the account; nothing is read.
    const QByteArray url = urlOf(QString(), QString()).toUtf8();
    curl_easy_setopt(FtpClientDetail::easy(handle), CURLOPT_URL, url.constData());
    curl_easy_setopt(FtpClientDetail::easy(handle), CURLOPT_NOBODY, 1L);
    busy = true;
    const bool connected = perform({});
    busy = false;
    if (!connected || closeRequested) {
        if (connected)
            lastError = QStringLiteral("The connection was closed while it was made.");
        release();
        closeRequested = false;
        return false;
    }
    return true;
}

FtpClient::Download FtpClient::download(const QString &remoteFolder, const QString &remoteName,
                                        QIODevice &sink, const BlockHandler &onBlock)
{
    Download result;
    if (busy || !handle) {
        lastError = busy ? QStringLiteral("Another download is running.")
                         : QStringLiteral("There is no connection to the server.");
        return result;
    }
    bool plain = FtpClientDetail::plainStep(remoteName);
    for (const QString &step : remoteFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        plain = plain && FtpClientDetail::plainStep(step);
    if (!plain) {
        lastError = QStringLiteral("The remote name \"%1/%2\" is not a plain path.")
                        .arg(remoteFolder, remoteName);
        return result;
    }
    busy = true;
    lastError.clear();
    lastStopped = false;
    lastTimedOut = false;
    CURL *curl = FtpClientDetail::easy(handle);
    // Each block reaches the sink and the handler on this thread, in the order it came.
    qint64 received = 0;
    bool stoppedByHandler = false;
    bool writeFailed = false;
    const auto onData = [&](const char *data, std::size_t length) {
        if (sink.write(data, qint64(length)) != qint64(length)) {
            writeFailed = true;
            return false;
        }
        received += qint64(length);
        if ((onBlock && !onBlock(received)) || closeRequested) {
            stoppedByHandler = true;
            return false;
        }
        return true;
    };
    const QByteArray url = urlOf(remoteFolder, remoteName).toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    const bool performed = perform(onData);
    curl_off_t size = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    busy = false;

    result.received = received;
    result.serverSize = size >= 0 ? qint64(size) : -1;
    if (stoppedByHandler || lastStopped) {
        result.outcome = Outcome::Stopped;
        lastStopped = true;
        lastError = QStringLiteral("The download was stopped.");
    } else if (writeFailed) {
        lastError = QStringLiteral("The received data could not be written: %1")
                        .arg(sink.errorString());
    } else if (!performed) {
        // lastError holds the library's reason.
    } else if (result.serverSize >= 0 && result.received != result.serverSize) {
        lastError = QStringLiteral("Only %1 of %2 bytes arrived.")
                        .arg(result.received)
                        .arg(result.serverSize);
    } else {
        result.outcome = Outcome::Done;
    }
    if (closeRequested)
        close();
    return result;
}
