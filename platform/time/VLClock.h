#pragma once

#include <QVariant>
#include <functional>
#include <memory>

class VLTimer;

// The program's source of time. Every timer, delayed perform and blocking wait of the program goes
// through a clock, so that tests can run on VLManualClock and advance time by hand.
// Main thread only (the timers fire on the main run loop).
class VLClock
{
public:
    virtual ~VLClock() = default;

    // Seconds on a monotonic scale; only differences mean anything.
    virtual double now() const = 0;

    // A timer that fires `interval` seconds from now and, when `repeats`, every `interval` seconds
    // after that until invalidated. The clock keeps the timer alive while it is valid.
    std::shared_ptr<VLTimer> scheduledTimer(double interval, bool repeats,
                                            std::function<void(VLTimer&)> action,
                                            QVariant userInfo = {});

    // Runs `action` once after `delay` seconds; invalidate the returned timer to cancel it.
    std::shared_ptr<VLTimer> performAfterDelay(double delay, std::function<void()> action);

    // Blocks the calling thread for `seconds`: timers do not fire meanwhile.
    virtual void blockFor(double seconds) = 0;

protected:
    friend class VLTimer;
    // Starts waiting for `timer`'s fire date. Called when a timer is scheduled or re-armed.
    virtual void arm(const std::shared_ptr<VLTimer>& timer) = 0;
    // Stops waiting for `timer`; called when it is invalidated.
    virtual void disarm(VLTimer& timer) = 0;
};
