#pragma once

#include <plaudex/PlaudexClock.h>

class VLClock;

// The scrobble session's time taken from the program's clock: the wall-clock time when it was
// made, moved on by what the program's clock counts since, and its alarms are the clock's timers.
// So the tests' manual clock decides when a track has played long enough and when a handshake is
// tried again. Main thread only; the clock outlives it.
class VLPlaudexClock : public PlaudexClock
{
public:
    explicit VLPlaudexClock(VLClock& clock);

    TimePoint now() const override;
    // The alarm runs on the main loop from a one-shot timer of the clock.
    void wakeAt(TimePoint when, std::function<void()> alarm) override;

private:
    VLClock& mClock;
    TimePoint mWallStart;
    double mClockStart;
};
