#pragma once

#include "VLClock.h"

#include <vector>

// A clock that moves only when told: tests advance it and the timers that come due fire in the
// order of their fire dates (ties in the order they were armed). Main thread only.
class VLManualClock : public VLClock
{
public:
    double now() const override { return mNow; }
    // Blocking waits (fades) move the time on without firing timers, as a blocked run loop would.
    void blockFor(double seconds) override;

    // Moves the time on by `seconds`, firing every timer that comes due on the way.
    void advance(double seconds);
    // Fires what is due now (zero-delay performs) without moving the time.
    void runDue() { advance(0); }
    // Seconds spent in blockFor since the clock was made.
    double blockedTime() const { return mBlocked; }
    std::size_t pendingTimers() const { return mArmed.size(); }

protected:
    void arm(const std::shared_ptr<VLTimer>& timer) override;
    void disarm(VLTimer& timer) override;

private:
    struct Armed {
        std::shared_ptr<VLTimer> timer;
        unsigned long long order;
    };
    double mNow = 1000.0;
    double mBlocked = 0;
    unsigned long long mNextOrder = 0;
    std::vector<Armed> mArmed;
};
