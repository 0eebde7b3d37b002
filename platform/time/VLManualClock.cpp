/*
 * Keeps the armed timers unsorted and looks for the earliest again before each firing, because an
 * action may arm or disarm others. blockFor() moves only the time, so timers it passes fire at the
 * next advance().
 */
#include "VLManualClock.h"

#include "VLTimer.h"

#include <algorithm>

void VLManualClock::blockFor(double seconds)
{
    if (seconds > 0) {
        mNow += seconds;
        mBlocked += seconds;
    }
}

void VLManualClock::arm(const std::shared_ptr<VLTimer>& timer)
{
    // Arming again replaces the old entry, and the new order number puts the timer behind others
    // of the same date.
    disarm(*timer);
    mArmed.push_back({timer, mNextOrder++});
}

void VLManualClock::disarm(VLTimer& timer)
{
    std::erase_if(mArmed, [&](const Armed& a) { return a.timer.get() == &timer; });
}

void VLManualClock::advance(double seconds)
{
    const double target = mNow + std::max(0.0, seconds);
    for (;;) {
        auto due =
            std::min_element(mArmed.begin(), mArmed.end(), [](const Armed& a, const Armed& b) {
                if (a.timer->fireDate() != b.timer->fireDate())
                    return a.timer->fireDate() < b.timer->fireDate();
                return a.order < b.order;
            });
        if (due == mArmed.end() || due->timer->fireDate() > target)
            break;
        auto timer = due->timer;
        // Taken out before it fires, so that firing can arm it again; `timer` keeps it alive
        // meanwhile.
        mArmed.erase(due);
        // A date that blockFor() has already passed must not turn the time back.
        mNow = std::max(mNow, timer->fireDate());
        timer->clockDidFire();
    }
    mNow = std::max(mNow, target);
}
