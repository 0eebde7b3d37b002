#pragma once

#include <plaudex/PlaudexClock.h>

class VLClock;

// The scrobble session's time taken from the program's clock: the wall-clock time when it was
// made, moved on by what the program's clock counts since. So the tests' manual clock decides
// when a track has played long enough. Main thread only; the clock outlives it.
class VLPlaudexClock : public PlaudexClock
{
public:
    explicit VLPlaudexClock(const VLClock& clock);

    TimePoint now() const override;

private:
    const VLClock& mClock;
    TimePoint mWallStart;
    double mClockStart;
};
