#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

/// Calls functions at given steady-clock times on a thread of its own, started with the first
/// alarm: the real-time default of `PlaudexClock::wakeAt`. One per process; any thread may add
/// alarms. Alarms still waiting when the process ends are dropped.
class LFAlarmThread
{
public:
    using Deadline = std::chrono::steady_clock::time_point;

    static LFAlarmThread& shared();

    ~LFAlarmThread();

    /// Calls `alarm` on the alarm thread once `deadline` has passed.
    void add(Deadline deadline, std::function<void()> alarm);

private:
    LFAlarmThread() = default;
    void run();

    std::mutex mutex;
    std::condition_variable changed;
    std::multimap<Deadline, std::function<void()>> alarms; // guarded by mutex
    bool quitting = false;                                 // guarded by mutex
    std::thread thread;                                    // started under mutex
};
