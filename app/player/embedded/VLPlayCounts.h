#pragma once

#include <cstdint>

struct VLEmbeddedTrackData;

// What playing leaves in a track's record, in the library file's keys: a play played to its end
// adds one to "Play Count" and sets "Play Date" (seconds since 1904 in local time, as the media
// player writes it) and "Play Date UTC"; a skip adds one to "Skip Count" and sets "Skip Date".
// `now` is seconds since 1970 (UTC).
namespace VLPlayCounts
{

// The part of a track a skip lies in to count: from 2 seconds up to 20 seconds.
constexpr double kSkipFrom = 2.0;
constexpr double kSkipUntil = 20.0;

void countPlay(VLEmbeddedTrackData& track, int64_t now);
void countSkip(VLEmbeddedTrackData& track, int64_t now);

} // namespace VLPlayCounts
