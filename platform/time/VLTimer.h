#pragma once

#include <QVariant>
#include <functional>
#include <memory>

class VLClock;

// A timer on a VLClock, created by VLClock::scheduledTimer. Main thread only.
// A valid timer is held by its clock; invalidating it releases the clock's hold, and holders of
// the shared pointer keep an invalid object that does nothing.
class VLTimer : public std::enable_shared_from_this<VLTimer>
{
public:
    using Action = std::function<void(VLTimer&)>;

    VLTimer(VLClock& clock, double interval, bool repeats, Action action, QVariant userInfo);

    // Runs the action now. A one-shot timer is invalidated before its action runs; a repeating
    // timer keeps its schedule.
    void fire();
    // Stops the timer for good. Safe to call more than once and from inside its own action.
    void invalidate();
    bool isValid() const { return mValid; }

    double timeInterval() const { return mInterval; }
    bool repeats() const { return mRepeats; }
    double fireDate() const { return mFireDate; }
    const QVariant& userInfo() const { return mUserInfo; }

    // For clocks: the scheduled fire came due. Moves the fire date on and runs the action.
    void clockDidFire();
    void setFireDate(double date) { mFireDate = date; }

private:
    VLClock& mClock;
    double mInterval;
    bool mRepeats;
    Action mAction;
    QVariant mUserInfo;
    double mFireDate = 0;
    bool mValid = true;
};
