#pragma once

#include "VLMainThread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// A main thread that runs tasks only when the test drains it. The thread that made the object is
// the main thread. Blocking performs from other threads wait until their task was drained.
class VLManualMainThread : public VLMainThread
{
public:
    VLManualMainThread();

    void perform(std::function<void()> task, bool waitUntilDone) override;

    // Main thread. Runs the tasks queued so far; returns how many ran.
    int drain();
    // Main thread. Waits until a task is queued (or `seconds` pass), then drains; returns how
    // many ran. For waiting on a real worker thread, never for time.
    int waitAndDrain(double seconds);

private:
    struct Task {
        std::function<void()> run;
        bool* done = nullptr;
    };
    std::thread::id mMain;
    std::mutex mMutex;
    std::condition_variable mQueued;
    std::condition_variable mRan;
    std::deque<Task> mTasks;
};
