#include "platform/ftp/curl_worker.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <curl/curl.h>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

struct CurlWorkerCallbacks {
    static curl_socket_t open(void *self, curlsocktype, curl_sockaddr *address)
    {
        return static_cast<CurlWorker *>(self)->openSocket(address->family, address->socktype,
                                                           address->protocol);
    }
    static int close(void *self, curl_socket_t socket)
    {
        return static_cast<CurlWorker *>(self)->closeSocket(socket);
    }
    static size_t write(char *data, size_t size, size_t count, void *self)
    {
        return static_cast<CurlWorker *>(self)->write(data, size * count);
    }
    static int progress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<CurlWorker *>(self)->ended() ? 1 : 0;
    }
};

void CurlWorker::adopt(void *easy)
{
    CURL *curl = static_cast<CURL *>(easy);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &CurlWorkerCallbacks::open);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &CurlWorkerCallbacks::close);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlWorkerCallbacks::write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlWorkerCallbacks::progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

int CurlWorker::openSocket(int family, int type, int protocol)
{
    std::lock_guard<std::mutex> guard(lock);
    const int socket = ::socket(family, type | SOCK_CLOEXEC, protocol);
    if (socket < 0)
        return CURL_SOCKET_BAD;
    sockets.insert(socket);
    if (ending != Ending::No)
        ::shutdown(socket, SHUT_RDWR);
    return socket;
}

int CurlWorker::closeSocket(int socket)
{
    // Closed under the lock: stop() never shuts down a number that was given to another file.
    std::lock_guard<std::mutex> guard(lock);
    sockets.erase(socket);
    return ::close(socket);
}

std::size_t CurlWorker::write(const char *data, std::size_t length)
{
    // On the worker: the block waits here until the calling thread has taken it.
    std::unique_lock<std::mutex> guard(lock);
    if (ending != Ending::No)
        return 0;
    pendingData = data;
    pendingLength = length;
    pending = true;
    taken = false;
    QMetaObject::invokeMethod(&context, [this] { deliver(); }, Qt::QueuedConnection);
    answered.wait(guard, [this] { return taken || ending != Ending::No; });
    pending = false;
    return taken && accepted && ending == Ending::No ? length : 0;
}

bool CurlWorker::ended() const
{
    std::lock_guard<std::mutex> guard(lock);
    return ending != Ending::No;
}

void CurlWorker::deliver()
{
    // On the calling thread, from its event loop.
    const char *data = nullptr;
    std::size_t length = 0;
    const DataHandler *receiver = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!pending || taken || ending != Ending::No || !handler)
            return;
        data = pendingData;
        length = pendingLength;
        receiver = handler;
    }
    // The worker waits meanwhile, so the block stays valid; the handler may call stop().
    const bool accept = !*receiver || (*receiver)(data, length);
    {
        std::lock_guard<std::mutex> guard(lock);
        accepted = accept;
        taken = true;
    }
    answered.notify_all();
    // The file's silence counts from when this thread was ready for more of it.
    if (silenceTimer)
        silenceTimer->start();
}

void CurlWorker::end(Ending why)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!active || ending != Ending::No)
            return;
        ending = why;
        // A shut-down socket wakes every wait on it at once; the numbers stay the handle's own
        // until libcurl closes them.
        for (const int socket : sockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    answered.notify_all();
}

void CurlWorker::stop() { end(Ending::Stopped); }

void CurlWorker::dropConnections()
{
    std::lock_guard<std::mutex> guard(lock);
    if (active)
        return;
    for (const int socket : sockets)
        ::shutdown(socket, SHUT_RDWR);
}

bool CurlWorker::running() const
{
    std::lock_guard<std::mutex> guard(lock);
    return active;
}

CurlWorker::Result CurlWorker::run(void *easy, const DataHandler &onData)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        if (active)
            return {int(CURLE_FAILED_INIT), false, false};
        active = true;
        ending = Ending::No;
        handler = &onData;
        pending = false;
        taken = false;
    }
    CURLcode code = CURLE_OK;
    std::unique_ptr<QThread> thread(
        QThread::create([easy, &code] { code = curl_easy_perform(static_cast<CURL *>(easy)); }));
    QEventLoop waiting;
    QObject::connect(thread.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    // Runs from the first block of a file on; before it libcurl's own limits count: the
    // connection, each answer, the speed.
    QTimer silence;
    silence.setSingleShot(true);
    silence.setTimerType(Qt::PreciseTimer);   // a coarse one may end the wait 5 % early
    silence.setInterval(silenceLimit);
    QObject::connect(&silence, &QTimer::timeout, &waiting, [this] { end(Ending::Silent); });
    silenceTimer = silenceLimit.count() > 0 ? &silence : nullptr;
    thread->start();
    if (!thread->isFinished())
        waiting.exec();
    silenceTimer = nullptr;
    // A loop that returns before the worker ended was left because the program ends its event
    // loops: the transfer is stopped, which ends it at once.
    if (!thread->isFinished())
        stop();
    thread->wait();
    std::lock_guard<std::mutex> guard(lock);
    const Result result{int(code), ending == Ending::Stopped, ending == Ending::Silent};
    active = false;
    ending = Ending::No;
    handler = nullptr;
    pending = false;
    return result;
}
