#pragma once

#include "VLDisplayWindow.h"

class VLClock;
class VLSkewedImageView;
class VLUserDefaults;

// The desktop art window: borderless and transparent, just above the desktop picture and below
// every ordinary window (on X11 kept below the others, on every workspace, out of the task bar
// and the pager); the text window goes with it. It fades in and out (0.25 s, blocking).
// Its position (not its size) is kept under the frame name "DeskArt", and it stays on screen
// when screens go or change size. Created hidden at alpha 0. Main thread only.
class VLDesktopWindow : public VLDisplayWindow
{
    Q_OBJECT
public:
    // `clock` drives the fades, `defaults` keeps the position; both outlive the window.
    VLDesktopWindow(const QRect& contentRect, VLClock& clock, VLUserDefaults& defaults);

    // Outlets, connected by the interface builder (not owned).
    QWidget* textWindow = nullptr;
    VLSkewedImageView* artView = nullptr;

    // Shows the art and its text window behind every other window and fades both in. Nothing
    // when already visible.
    void orderBack();
    // Fades both out (at once when the art has no image) and hides them.
    void orderOut();
    void animationDidReachProgressMark(double progress);
    int fadeDirection() const { return mFadeDir; }

    // Stores the window's position under "DeskArt".
    void saveFrame();
    // Moves the window back onto the screens when it no longer lies wholly on one, and lets the
    // art view follow the quarter it now stands in.
    void keepOnScreen();

private:
    void watchScreen(QScreen* screen);

    VLClock& mClock;
    VLUserDefaults& mDefaults;
    int mFadeDir = 0;
};
