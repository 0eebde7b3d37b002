#pragma once

#include "VLDisplayWindow.h"

// The desktop art's control panel window: borderless, above ordinary windows, never key.
// Created hidden. Main thread only.
class VLDeskController : public VLDisplayWindow
{
    Q_OBJECT
public:
    explicit VLDeskController(const QRect& contentRect);

    void orderFront();
    void orderOut();

    int fadeDirection() const { return mFadeDir; }

private:
    int mFadeDir = 0;
};
