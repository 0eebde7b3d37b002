#pragma once

#include "PlaudexPauseRecord.h"

#include <cstdint>
#include <plaudex/PlaudexTrack.h>
#include <vector>

/// Whole seconds played from `startTime` to `now`, less every pause: each span truncated toward
/// zero on its own; a pause without a stop counts as zero.
std::int64_t playedSeconds(PlaudexClock::TimePoint startTime,
                           const std::vector<PlaudexPauseRecord>& pauseTimes,
                           PlaudexClock::TimePoint now);

/// Whether a track of this "length" (absent: 0) that started at `startTime` has played long
/// enough to be submitted at `now`: longer than 29 seconds, and played more than 239 seconds
/// or at least half its length.
bool trackQualifies(const PlaudexValue* length, PlaudexClock::TimePoint startTime,
                    const std::vector<PlaudexPauseRecord>& pauseTimes, PlaudexClock::TimePoint now);
