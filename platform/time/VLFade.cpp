#include "VLFade.h"

#include "VLClock.h"
#include "application/VLModalSession.h"

void VLFade::run(VLClock& clock, const std::function<void(double progress)>& mark)
{
    const VLModalSession blocking;
    for (int i = 0; i < kMarks; ++i) {
        mark(double(i) / kMarks);
        clock.blockFor(kDuration / kMarks);
    }
}
