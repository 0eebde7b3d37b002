#pragma once

#include "VLDataManager.h"
#include "thread/VLMainThread.h"

#include <QUrl>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// What the data manager shares with its sync worker. The worker holds it, not the manager, so a
// manager that goes away during a sync leaves the worker nothing dangling: the manager closes it
// and waits for the worker, whose main-thread tasks then find `owner` cleared and do nothing.
struct VLDataManager::SyncShared : std::enable_shared_from_this<SyncShared> {
    // Made on the main thread.
    explicit SyncShared(const VLPlatform& p) : platform(p), mainThreadID(std::this_thread::get_id())
    {
    }

    // The library file as a URL, made on the calling thread (URLs are not shared between the
    // threads: only the path text is).
    QUrl url() const
    {
        std::lock_guard lock(mutex);
        return libPath.isEmpty() ? QUrl() : QUrl::fromLocalFile(libPath);
    }
    void setURL(const QUrl& url)
    {
        const QString path = url.toLocalFile();
        std::lock_guard lock(mutex);
        libPath = path;
    }
    // Runs `task` with the manager on the main thread and waits for it; false when the manager
    // is gone or closes meanwhile. Any thread (on the main thread the task runs at once).
    bool onMain(const std::function<void(VLDataManager&)>& task)
    {
        if (std::this_thread::get_id() == mainThreadID) {
            if (!owner)
                return false;
            task(*owner);
            return true;
        }
        struct Call {
            bool done = false; // under `mutex`
            bool ran = false;
        };
        auto call = std::make_shared<Call>();
        {
            std::lock_guard lock(mutex);
            if (closed)
                return false;
        }
        // The task is run only while the manager is open, that is while this call waits for it.
        platform.mainThread.perform(
            [self = shared_from_this(), call, &task] {
                if (self->owner) {
                    task(*self->owner);
                    call->ran = true;
                }
                {
                    std::lock_guard lock(self->mutex);
                    call->done = true;
                }
                self->condition.notify_all();
            },
            false);
        std::unique_lock lock(mutex);
        condition.wait(lock, [&] { return call->done || closed; });
        return call->done && call->ran;
    }
    // Main thread: the manager goes away. Ends a worker's waits and waits for the worker.
    void close()
    {
        owner = nullptr;
        {
            std::lock_guard lock(mutex);
            closed = true;
        }
        condition.notify_all();
        if (worker.joinable())
            worker.join();
    }
    bool isClosed() const
    {
        std::lock_guard lock(mutex);
        return closed;
    }

    VLPlatform platform;
    const std::thread::id mainThreadID;
    mutable std::mutex mutex;
    std::condition_variable condition;  // a main-thread task ran, or the manager closed
    QString libPath;                    // under `mutex`
    bool closed = false;                // under `mutex`
    std::atomic<bool> isSyncing{false}; // a load on a worker thread is under way
    std::atomic<bool> firstLoad{true};  // cleared when the first load ends
    VLDataManager* owner = nullptr;     // main thread only
    std::thread worker;                 // main thread only: the last sync worker started
};
