/*
 * Selecting only moves the target; a repeating timer then carries the position towards it, a share
 * of the remaining distance per tick, until it snaps on and the timer stops. Count changes and
 * shifts adjust both at once and start no timer.
 */
#include "VLImageFlowState.h"

#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QtGlobal>
#include <cmath>

namespace
{

constexpr double kEase = 0.16;

} // namespace

VLImageFlowState::VLImageFlowState(VLClock& clock, std::function<void()> frame,
                                   std::function<void()> rest)
    : mClock(clock), mFrame(std::move(frame)), mRest(std::move(rest))
{
}

VLImageFlowState::~VLImageFlowState()
{
    // The timer's callback captures this object, so it must not fire afterwards.
    if (mAnimation)
        mAnimation->invalidate();
}

void VLImageFlowState::setCount(int count)
{
    mCount = qMax(0, count);
    const int last = qMax(0, mCount - 1);
    if (mSelected > last) {
        mSelected = last;
        ++mSerial;
    }
    mPosition = qBound(0.0, mPosition, double(last));
}

bool VLImageFlowState::select(int index)
{
    if (index < 0 || index >= mCount)
        return false;
    if (index != mSelected)
        ++mSerial;
    mSelected = index;
    // A running glide is kept: its next step reads the new target.
    if (!isAnimating())
        mAnimation = mClock.scheduledTimer(kFrameInterval, true, [this](VLTimer&) { step(); });
    return true;
}

bool VLImageFlowState::shiftTo(int index, bool sameAlbum)
{
    if (index < 0 || index >= mCount)
        return false;
    if (!sameAlbum)
        ++mSerial;
    // From position 3.5 with 4 selected, shifting to 6 gives 5.5, so a running glide keeps its
    // remaining 0.5.
    mPosition = qBound(0.0, mPosition + (index - mSelected), double(mCount - 1));
    mSelected = index;
    return true;
}

bool VLImageFlowState::isAnimating() const
{
    return mAnimation && mAnimation->isValid();
}

void VLImageFlowState::step()
{
    const double distance = mSelected - mPosition;
    if (std::fabs(distance) < 0.002) {
        mPosition = mSelected;
        mAnimation->invalidate();
        mFrame();
        mRest();
        return;
    }
    // Ease out, but never crawl: at least a fiftieth of a cover a frame.
    const double move = distance * kEase;
    // Distance 1 moves 0.16; distance 0.1 moves 0.02 rather than 0.016; the minimum prevents
    // overshooting.
    mPosition +=
        std::fabs(move) < 0.02 ? std::copysign(qMin(0.02, std::fabs(distance)), distance) : move;
    mFrame();
}
