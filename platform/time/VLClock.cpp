/*
 * Makes the timer, dates its first firing and hands it to the concrete clock through arm(); a
 * delayed perform is a timer that does not repeat.
 */
#include "VLClock.h"

#include "VLTimer.h"

std::shared_ptr<VLTimer> VLClock::scheduledTimer(double interval, bool repeats,
                                                 std::function<void(VLTimer&)> action,
                                                 QVariant userInfo)
{
    auto timer =
        std::make_shared<VLTimer>(*this, interval, repeats, std::move(action), std::move(userInfo));
    // The date has to be set before arm(), since the clocks wait by it.
    timer->setFireDate(now() + timer->timeInterval());
    arm(timer);
    return timer;
}

std::shared_ptr<VLTimer> VLClock::performAfterDelay(double delay, std::function<void()> action)
{
    return scheduledTimer(delay, false, [action = std::move(action)](VLTimer&) { action(); });
}
