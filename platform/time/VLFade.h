#pragma once

#include <functional>

class VLClock;

// The program's window fade: 0.25 s in 20 marks at progress 0.00, 0.05, ... 0.95, run blocking on
// the calling (main) thread. `mark` receives each progress value; a window fading in sets its
// alpha to p, one fading out to 1 - p. The caller sets the final alpha itself. Where the window
// system takes no window opacity (native Wayland) it returns at once without a mark.
class VLFade
{
public:
    static constexpr double kDuration = 0.25;
    static constexpr int kMarks = 20;

    static void run(VLClock& clock, const std::function<void(double progress)>& mark);
};
