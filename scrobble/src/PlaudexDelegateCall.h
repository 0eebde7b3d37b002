#pragma once

#include <plaudex/PlaudexDelegate.h>

/// Calls one callback of the delegate if the delegate answers it. The callback is copied first,
/// so that it may replace the delegate while it runs.
template<class Slot, class... Args>
void callDelegate(const PlaudexDelegate& delegate, Slot PlaudexDelegate::*slot, const Args&... args)
{
    const Slot callback = delegate.*slot;
    if (callback)
        callback(args...);
}
