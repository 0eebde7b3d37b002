/*
 * Keeps alarms sorted by deadline and sleeps until the earliest is due or a new one arrives, then
 * runs what is due outside the lock.
 */
#include "LFAlarmThread.h"

#include <vector>

LFAlarmThread& LFAlarmThread::shared()
{
    static LFAlarmThread alarmThread;
    return alarmThread;
}

LFAlarmThread::~LFAlarmThread()
{
    {
        std::lock_guard lock(mutex);
        quitting = true;
    }
    changed.notify_all();
    if (thread.joinable())
        thread.join();
}

void LFAlarmThread::add(Deadline deadline, std::function<void()> alarm)
{
    {
        std::lock_guard lock(mutex);
        alarms.emplace(deadline, std::move(alarm));
        if (!thread.joinable())
            thread = std::thread([this] { run(); });
    }
    changed.notify_all();
}

void LFAlarmThread::run()
{
    std::unique_lock lock(mutex);
    while (!quitting) {
        if (alarms.empty()) {
            changed.wait(lock);
            continue;
        }
        const Deadline next = alarms.begin()->first;
        if (std::chrono::steady_clock::now() < next) {
            // An alarm added meanwhile may be due sooner, so each wake-up goes back to reading the
            // earliest deadline.
            changed.wait_until(lock, next);
            continue;
        }
        std::vector<std::function<void()>> due;
        while (!alarms.empty() && alarms.begin()->first <= std::chrono::steady_clock::now()) {
            due.push_back(std::move(alarms.begin()->second));
            alarms.erase(alarms.begin());
        }
        // Alarms run unlocked so that one may call add, which takes the same mutex, without
        // deadlocking.
        lock.unlock();
        for (auto& alarm : due)
            alarm();
        lock.lock();
    }
}
