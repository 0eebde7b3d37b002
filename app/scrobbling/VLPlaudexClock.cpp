#include "VLPlaudexClock.h"

#include "time/VLClock.h"

VLPlaudexClock::VLPlaudexClock(const VLClock& clock)
    : mClock(clock), mWallStart(std::chrono::system_clock::now()), mClockStart(clock.now())
{
}

PlaudexClock::TimePoint VLPlaudexClock::now() const
{
    const std::chrono::duration<double> elapsed(mClock.now() - mClockStart);
    return mWallStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}
