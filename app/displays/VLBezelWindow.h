#pragma once

#include "VLDisplayWindow.h"

#include <memory>

class VLClock;
class VLTimer;

// The bezel: the translucent panel in the lower middle of the screen that confirms a command.
// Borderless, above ordinary windows, click-through, never key. Placed once at construction on
// the primary screen: centred horizontally, its bottom edge a 5.75th of the screen height above
// the screen's bottom. Created hidden. Main thread only; the fade-out blocks it for 0.25 s.
class VLBezelWindow : public VLDisplayWindow
{
    Q_OBJECT
public:
    // `clock` drives the hide timer and the fade; it outlives the window.
    VLBezelWindow(const QRect& contentRect, VLClock& clock);
    ~VLBezelWindow() override;

    static constexpr double kHideDelay = 2.0;

    // Shows the bezel at full opacity at once and (re)starts the 2-second hide timer.
    void orderBack();
    // Fades the bezel out (blocking) and removes it from the screen.
    void orderOut();
    // The hide timer's action: orderOut, then drops the timer.
    void hideBezel();
    // The fade's callback: alpha 1 - p while fading out, p while fading in.
    void animationDidReachProgressMark(double progress);

    // Fade direction of the last fade: 1 out, 0 in.
    int fadeDirection() const { return mFadeDir; }
    // The pending hide timer, or null.
    const std::shared_ptr<VLTimer>& hideTimer() const { return timer; }

private:
    VLClock& mClock;
    int mFadeDir = 0;
    std::shared_ptr<VLTimer> timer;
};
