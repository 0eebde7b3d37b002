/*
 * Queues tasks under one mutex and runs them in the order queued when the main thread drains. A
 * blocking caller on another thread leaves a pointer to its own flag in the task and sleeps on
 * mRan until drain() has set it.
 */
#include "VLManualMainThread.h"

#include <chrono>

VLManualMainThread::VLManualMainThread() : mMain(std::this_thread::get_id()) {}

void VLManualMainThread::perform(std::function<void()> task, bool waitUntilDone)
{
    if (std::this_thread::get_id() == mMain) {
        if (waitUntilDone) {
            // Runs at once, ahead of tasks already queued: waiting here would block the very
            // thread that drains.
            task();
        } else {
            std::lock_guard lock(mMutex);
            mTasks.push_back({std::move(task), nullptr});
        }
        return;
    }
    bool done = false;
    std::unique_lock lock(mMutex);
    mTasks.push_back({std::move(task), waitUntilDone ? &done : nullptr});
    mQueued.notify_all();
    // The flag lives in this stack frame, so the call must not return before drain() has written
    // it.
    if (waitUntilDone)
        mRan.wait(lock, [&] { return done; });
}

int VLManualMainThread::drain()
{
    int ran = 0;
    for (;;) {
        Task task;
        {
            std::lock_guard lock(mMutex);
            if (mTasks.empty())
                return ran;
            task = std::move(mTasks.front());
            mTasks.pop_front();
        }
        // Run without the mutex, so the task may call perform() itself; what it queues runs in
        // this same drain.
        task.run();
        ++ran;
        if (task.done) {
            std::lock_guard lock(mMutex);
            *task.done = true;
            mRan.notify_all();
        }
    }
}

int VLManualMainThread::waitAndDrain(double seconds)
{
    {
        std::unique_lock lock(mMutex);
        mQueued.wait_for(lock, std::chrono::duration<double>(seconds),
                         [&] { return !mTasks.empty(); });
    }
    return drain();
}
