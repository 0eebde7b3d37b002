#pragma once

#include "VLDesktopNotice.h"

// The desktop-notification service. Main thread only.
class VLDesktopNotifier
{
public:
    virtual ~VLDesktopNotifier() = default;
    // Posts `notice`; returns at once. A desktop without a notification service shows nothing.
    virtual void post(const VLDesktopNotice& notice) = 0;
};
