#pragma once

#include <optional>
#include <plaudex/PlaudexClock.h>

/// One pause of the current track: when it began and, once resumed or stopped, when it ended.
struct PlaudexPauseRecord {
    PlaudexClock::TimePoint start;
    std::optional<PlaudexClock::TimePoint> stop;
};
