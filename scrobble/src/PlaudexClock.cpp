/*
 * Supplies the system clock and turns a wake-up time on any clock into an alarm on the shared
 * alarm thread.
 */
#include "LFAlarmThread.h"

#include <algorithm>

#include <plaudex/PlaudexClock.h>

namespace
{

class SystemClock final : public PlaudexClock
{
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

} // namespace

void PlaudexClock::wakeAt(TimePoint when, std::function<void()> alarm)
{
    // A time already past gives a zero wait. The wait is then counted on the steady clock, so
    // later changes to the system time do not shift the alarm.
    const auto wait = std::max(when - now(), TimePoint::duration::zero());
    LFAlarmThread::shared().add(
        std::chrono::steady_clock::now() +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(wait),
        std::move(alarm));
}

std::shared_ptr<PlaudexClock> PlaudexClock::system()
{
    static const auto clock = std::make_shared<SystemClock>();
    return clock;
}
