// Runs a libcurl transfer on a worker thread while the calling thread's event loop runs, so that
// windows stay painted and their buttons work however long the server takes; a stop from an
// event handled meanwhile ends the transfer at once.
#pragma once

#include <QObject>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <set>

class QTimer;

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

    // How long a file may go without a byte once its first block came before the transfer
    // ends as silent; zero: no limit of its own. Counted from the last block, where libcurl's
    // speed limit averages over its last few seconds and so ends up to six seconds late.
    void setSilenceLimit(std::chrono::milliseconds limit) { silenceLimit = limit; }

    // Receives each block the server sends, on the calling thread; false stops the transfer.
    using DataHandler = std::function<bool(const char *data, std::size_t length)>;
    struct Result {
        int code = 0;          // the CURLcode of the transfer
        bool stopped = false;  // stop() was called (or the program ended its event loops)
        bool silent = false;   // the file stopped coming for the silence limit
    };
    // Performs the adopted handle on a worker thread and returns when it has ended, running the
    // calling thread's events meanwhile. Not to be called while a run of this object goes on.
    [[nodiscard]] Result run(void *easy, const DataHandler &onData);
    // Ends the running transfer at once: its sockets are shut down, so no wait of libcurl goes
    // on. Nothing happens when none runs.
    void stop();
    bool running() const;
    // Shuts down every socket the handle keeps open between transfers, so that closing the
    // handle sends nothing whose answer it would wait for: the end of a session never waits on
    // the server. Only while no transfer runs.
    void dropConnections();

private:
    friend struct CurlWorkerCallbacks;   // libcurl's functions, with libcurl's own types
    int openSocket(int family, int type, int protocol);
    int closeSocket(int socket);
    std::size_t write(const char *data, std::size_t length);
    bool ended() const;
    void deliver();
    enum class Ending { No, Stopped, Silent };
    void end(Ending why);

    QObject context;   // receives the blocks handed to the calling thread
    mutable std::mutex lock;
    std::condition_variable answered;
    std::set<int> sockets;   // open sockets of the handle, shut down by stop()
    bool active = false;
    Ending ending = Ending::No;   // why the running transfer is being ended
    std::chrono::milliseconds silenceLimit{0};
    QTimer *silenceTimer = nullptr;   // of the running transfer, on the calling thread
    const DataHandler *handler = nullptr;
    // The block the worker waits on the calling thread to take.
    const char *pendingData = nullptr;
    std::size_t pendingLength = 0;
    bool pending = false;
    bool taken = false;
    bool accepted = false;
};
