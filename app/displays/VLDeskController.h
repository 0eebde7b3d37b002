#pragma once

#include "VLDisplayWindow.h"

#include <functional>
#include <memory>

class VLClock;
class VLNotificationCenter;
class VLTimer;

// The desktop art's control panel window: borderless, above ordinary windows, without shadow,
// never key; it fades in and out (0.25 s, blocking). Created hidden at alpha 0.
// It also keeps what the art view and the panel's content view share: whether the mouse is in
// the panel (`inPanel`, also true for 0.5 s after it left) and the panel's hide timer.
// Main thread only.
class VLDeskController : public VLDisplayWindow
{
    Q_OBJECT
public:
    // `clock` drives the fades and timers, `center` carries "deskControllerWillExpose"; both
    // outlive the window.
    VLDeskController(const QRect& contentRect, VLClock& clock, VLNotificationCenter& center);
    ~VLDeskController() override;

    static constexpr double kHideDelay = 3.0;
    static constexpr double kExitDelay = 0.5;

    // Posts "deskControllerWillExpose", shows the panel and fades it in. Ignored while a fade
    // runs or when already visible.
    void orderFront();
    // Fades the panel out and hides it. Ignored while a fade runs or when hidden.
    void orderOut();
    void animationDidReachProgressMark(double progress);
    int fadeDirection() const { return mFadeDir; }

    bool inPanel() const { return mInPanel; }
    void setInPanel(bool inPanel) { mInPanel = inPanel; }
    // Replaces a pending hide timer with a new 3-second one that runs `action`.
    void restartHideTimer(std::function<void()> action);
    // Invalidates and drops the pending hide timer, if any.
    void cancelHideTimer();
    const std::shared_ptr<VLTimer>& hideTimer() const { return mHideTimer; }

    // The mouse entered the panel: no hiding while it stays.
    void mouseEnteredPanel();
    // The mouse left the panel: it fades out, and `inPanel` turns false 0.5 s later.
    void mouseExitedPanel();
    void exitComplete() { mInPanel = false; }

private:
    VLClock& mClock;
    VLNotificationCenter& mCenter;
    int mFadeDir = 0;
    bool mFading = false;
    bool mInPanel = false;
    std::shared_ptr<VLTimer> mHideTimer;
    std::shared_ptr<VLTimer> mExitTimer;
};
