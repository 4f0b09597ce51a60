// Runs a libcurl transfer on a worker thread while the calling thread's event loop runs, so that
// windows stay painted and their buttons work however long the server takes; a stop from an
// event handled meanwhile ends the transfer at once.
#pragma once

#include <QObject>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <set>

class CurlWorker {
public:
    CurlWorker() = default;
    ~CurlWorker() = default;
    CurlWorker(const CurlWorker &) = delete;
    CurlWorker &operator=(const CurlWorker &) = delete;

    // Lets this object open and close the sockets of the easy handle (a CURL *), so that stop()
    // can end a wait on them, and installs its write and progress functions. This object must
    // outlive the handle and its connections.
    void adopt(void *easy);

    // Receives each block the server sends, on the calling thread; false stops the transfer.
    using DataHandler = std::function<bool(const char *data, std::size_t length)>;
    struct Result {
        int code = 0;          // the CURLcode of the transfer
        bool stopped = false;  // stop() was called (or the program ended its event loops)
    };
    // Performs the adopted handle on a worker thread and returns when it has ended, running the
    // calling thread's events meanwhile. Not to be called while a run of this object goes on.
    Result run(void *easy, const DataHandler &onData);
    // Ends the running transfer at once: its sockets are shut down, so no wait of libcurl goes
    // on. Nothing happens when none runs.
    void stop();
    bool running() const;

private:
    friend struct CurlWorkerCallbacks;   // libcurl's functions, with libcurl's own types
    int openSocket(int family, int type, int protocol);
    int closeSocket(int socket);
    std::size_t write(const char *data, std::size_t length);
    bool stopping() const;
    void deliver();

    QObject context;   // receives the blocks handed to the calling thread
    mutable std::mutex lock;
    std::condition_variable answered;
    std::set<int> sockets;   // open sockets of the handle, shut down by stop()
    bool active = false;
    bool stopRequested = false;
    const DataHandler *handler = nullptr;
    // The block the worker waits on the calling thread to take.
    const char *pendingData = nullptr;
    std::size_t pendingLength = 0;
    bool pending = false;
    bool taken = false;
    bool accepted = false;
};
