#pragma once

#include "VLDisplayWindow.h"

// The desktop art window: borderless and transparent, just above the desktop picture and below
// every ordinary window; the text window goes with it. Its position is kept under the frame
// name "DeskArt". Created hidden. Main thread only.
class VLDesktopWindow : public VLDisplayWindow
{
    Q_OBJECT
public:
    explicit VLDesktopWindow(const QRect& contentRect);

    // Outlet: the text window beside the art.
    QWidget* textWindow = nullptr;

    // Shows the art and its text window.
    void orderBack();
    // Hides both.
    void orderOut();

    int fadeDirection() const { return mFadeDir; }

private:
    int mFadeDir = 0;
};
