/*
 * Fades a control panel window in and out and tracks whether the mouse is in it. orderFront() and
 * orderOut() share mFadeDir, which tells the progress callback which way to go, and mFading, which
 * turns away calls made during a fade. Entering the panel cancels the hide timer; leaving it fades
 * the panel out and clears mInPanel after a delay.
 */
#include "VLDeskController.h"

#include "notifications/VLNotificationCenter.h"
#include "time/VLClock.h"
#include "time/VLFade.h"
#include "time/VLTimer.h"

VLDeskController::VLDeskController(const QRect& contentRect, VLClock& clock,
                                   VLNotificationCenter& center)
    : VLDisplayWindow(contentRect, Level::Above, false), mClock(clock), mCenter(center)
{
    setWindowTitle(QStringLiteral("Desktop Controls"));
    bypassWindowManager();
    setAlphaValue(0.0);
    hide();
}

VLDeskController::~VLDeskController()
{
    cancelHideTimer();
    if (mExitTimer)
        mExitTimer->invalidate();
}

void VLDeskController::orderFront()
{
    if (mFading || isVisible())
        return;
    // Posted while the panel is still hidden, so observers run before it appears.
    mCenter.post(QStringLiteral("deskControllerWillExpose"));
    orderBackWindow();
    raise();
    mFadeDir = 0;
    mFading = true;
    VLFade::run(mClock, [this](double progress) { animationDidReachProgressMark(progress); });
    mFading = false;
    setAlphaValue(1.0);
}

void VLDeskController::orderOut()
{
    if (mFading || !isVisible())
        return;
    mFadeDir = 1;
    mFading = true;
    VLFade::run(mClock, [this](double progress) { animationDidReachProgressMark(progress); });
    mFading = false;
    orderOutWindow();
    // Set after hiding, so the next fade-in starts from a clear window.
    setAlphaValue(0.0);
}

void VLDeskController::animationDidReachProgressMark(double progress)
{
    setAlphaValue(mFadeDir ? 1.0 - progress : progress);
}

void VLDeskController::restartHideTimer(std::function<void()> action)
{
    // The old timer is invalidated first, so at most one hide action is pending.
    cancelHideTimer();
    mHideTimer = mClock.scheduledTimer(kHideDelay, false,
                                       [action = std::move(action)](VLTimer&) { action(); });
}

void VLDeskController::cancelHideTimer()
{
    if (mHideTimer && mHideTimer->isValid())
        mHideTimer->invalidate();
    mHideTimer.reset();
}

void VLDeskController::mouseEnteredPanel()
{
    cancelHideTimer();
    mInPanel = true;
}

void VLDeskController::mouseExitedPanel()
{
    if (!mInPanel)
        return;
    orderOut();
    if (mExitTimer)
        mExitTimer->invalidate();
    // Scheduled after the blocking fade has returned, so the delay is not used up by the fade.
    mExitTimer = mClock.performAfterDelay(kExitDelay, [this] { exitComplete(); });
}
