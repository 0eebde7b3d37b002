/*
 * Runs a timer's action on demand or when its clock reports it due, and leaves the scheduling to
 * that clock.
 */
#include "VLTimer.h"

#include "VLClock.h"

VLTimer::VLTimer(VLClock& clock, double interval, bool repeats, Action action, QVariant userInfo)
    : mClock(clock), mInterval(interval < 0 ? 0 : interval), mRepeats(repeats),
      mAction(std::move(action)), mUserInfo(std::move(userInfo))
{
    // A repeating timer of interval 0 would spin; the platform's floor of 0.1 ms stands in.
    if (mRepeats && mInterval <= 0)
        mInterval = 0.0001;
}

void VLTimer::fire()
{
    if (!mValid)
        return;
    auto self = shared_from_this();
    if (!mRepeats)
        invalidate();
    if (mAction)
        mAction(*this);
}

void VLTimer::invalidate()
{
    if (!mValid)
        return;
    mValid = false;
    mClock.disarm(*this);
}

void VLTimer::clockDidFire()
{
    if (!mValid)
        return;
    // Disarming can drop the clock's hold, so this reference keeps the object alive through the
    // action.
    auto self = shared_from_this();
    if (mRepeats) {
        // Missed fires are skipped: interval 1, due at 5, now 7.5 gives 6, already past, so 8.5.
        mFireDate += mInterval;
        if (mFireDate < mClock.now())
            mFireDate = mClock.now() + mInterval;
        mClock.arm(self);
    } else {
        invalidate();
    }
    if (mAction)
        mAction(*this);
}
