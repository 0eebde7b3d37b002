/*
 * Decides whether a track has played long enough to be submitted, from its length, its start and
 * its pauses.
 */
#include "PlaudexQualifyingRule.h"

#include "PlaudexText.h"

#include <chrono>

namespace
{

std::int64_t wholeSeconds(PlaudexClock::TimePoint from, PlaudexClock::TimePoint to)
{
    return std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
}

} // namespace

std::int64_t playedSeconds(PlaudexClock::TimePoint startTime,
                           const std::vector<PlaudexPauseRecord>& pauseTimes,
                           PlaudexClock::TimePoint now)
{
    // With a start at 0 s, a pause from 10.0 to 20.9 s and now at 100.9 s, this gives 100 - 10 =
    // 90.
    std::int64_t played = wholeSeconds(startTime, now);
    for (const auto& record : pauseTimes) {
        if (record.stop)
            played -= wholeSeconds(record.start, *record.stop);
    }
    return played;
}

bool trackQualifies(const PlaudexValue* length, PlaudexClock::TimePoint startTime,
                    const std::vector<PlaudexPauseRecord>& pauseTimes, PlaudexClock::TimePoint now)
{
    if (!length || integerValue(*length) <= 29)
        return false;
    const std::int64_t played = playedSeconds(startTime, pauseTimes, now);
    if (played > 239)
        return true;
    // A length of 61 needs 30.5, so 31 whole seconds; a length of 600 has already passed above at
    // 240.
    return static_cast<double>(static_cast<float>(played)) >= doubleValue(*length) * 0.5;
}
