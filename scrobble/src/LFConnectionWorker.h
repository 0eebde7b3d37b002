#pragma once

#include "LFRequest.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// Identifies one asynchronous connection of a worker.
using LFConnection = std::uint64_t;

/// What happens to a connection, in order: any number of Response (a response begins: the
/// body so far is void) and Data events, then one Finished or one Failed.
struct LFConnectionEvent {
    enum class Kind { Response, Data, Finished, Failed };

    Kind kind = Kind::Data;
    LFConnection connection = 0;
    /// Data: the body chunk. Failed: the readable failure description.
    std::string data;
    /// Failed: the URL the connection was using when it failed.
    std::string failingURL;
};

/// Runs HTTP exchanges on a thread of its own (libcurl multi interface).
///
/// Events are handed to the sink on the worker thread. Destroying the worker cancels the
/// connections still in flight (no further events) and joins the thread.
class LFConnectionWorker
{
public:
    using Sink = std::function<void(LFConnectionEvent)>;

    LFConnectionWorker(Sink sink, std::chrono::milliseconds timeout);
    ~LFConnectionWorker();

    LFConnectionWorker(const LFConnectionWorker&) = delete;
    LFConnectionWorker& operator=(const LFConnectionWorker&) = delete;

    /// Starts the exchange; returns at once. Any thread.
    LFConnection start(const LFRequest& request);

private:
    struct Pending {
        LFConnection connection;
        LFRequest request;
    };

    void run();

    Sink sink;
    std::chrono::milliseconds timeout;
    void* multi = nullptr; // CURLM*, kept out of this header
    std::mutex mutex;
    std::vector<Pending> pending;    // guarded by mutex
    bool quitting = false;           // guarded by mutex
    LFConnection lastConnection = 0; // guarded by mutex
    std::thread thread;
};
