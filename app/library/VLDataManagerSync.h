#pragma once

#include "VLDataManager.h"
#include "thread/VLMainThread.h"

#include <QUrl>
#include <atomic>
#include <functional>
#include <mutex>

// What the data manager shares with its sync worker. The worker holds it, not the manager, so a
// manager that goes away during a sync leaves the worker nothing dangling: its main-thread tasks
// find `owner` cleared and do nothing.
struct VLDataManager::SyncShared {
    explicit SyncShared(const VLPlatform& p) : platform(p) {}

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
    // is gone. Any thread (on the main thread the task runs at once).
    bool onMain(const std::function<void(VLDataManager&)>& task)
    {
        bool ran = false;
        platform.mainThread.perform(
            [&] {
                if (owner) {
                    task(*owner);
                    ran = true;
                }
            },
            true);
        return ran;
    }

    VLPlatform platform;
    mutable std::mutex mutex;
    QString libPath;                    // under `mutex`
    std::atomic<bool> isSyncing{false}; // a load on a worker thread is under way
    std::atomic<bool> firstLoad{true};  // cleared when the first load ends
    VLDataManager* owner = nullptr;     // main thread only
};
