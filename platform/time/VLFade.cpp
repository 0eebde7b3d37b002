#include "VLFade.h"

#include "VLClock.h"
#include "application/VLModalSession.h"
#include "desktop/VLWindowSystem.h"

void VLFade::run(VLClock& clock, const std::function<void(double progress)>& mark)
{
    // Where windows take no opacity the marks would change nothing: no fade, no wait.
    if (!VLWindowSystem::hasWindowOpacity())
        return;
    const VLModalSession blocking;
    for (int i = 0; i < kMarks; ++i) {
        mark(double(i) / kMarks);
        clock.blockFor(kDuration / kMarks);
    }
}
