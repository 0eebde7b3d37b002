/*
 * Turns the seconds counted by the program's clock into wall-clock time points, and a wanted time
 * point into a timer delay.
 */
#include "VLPlaudexClock.h"

#include "time/VLClock.h"

#include <algorithm>

VLPlaudexClock::VLPlaudexClock(VLClock& clock)
    : mClock(clock), mWallStart(std::chrono::system_clock::now()), mClockStart(clock.now())
{
}

PlaudexClock::TimePoint VLPlaudexClock::now() const
{
    // With a start at 12:00:00 and 90 seconds counted since, the result is 12:01:30, even if the
    // system's time was changed meanwhile.
    const std::chrono::duration<double> elapsed(mClock.now() - mClockStart);
    return mWallStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

void VLPlaudexClock::wakeAt(TimePoint when, std::function<void()> alarm)
{
    const double delay = std::chrono::duration<double>(when - now()).count();
    // A moment already past gives a negative delay, such as -3.0, which is raised to 0.0.
    mClock.performAfterDelay(std::max(delay, 0.0), std::move(alarm));
}
