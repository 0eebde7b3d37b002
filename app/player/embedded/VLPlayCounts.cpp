/*
 * Records a play or a skip in a track's packed extras: both public functions unpack them into a
 * list of keys and values, raise a counter, stamp the time and assign the list back. The track
 * stays unchanged until that last assignment.
 */
#include "VLPlayCounts.h"

#include "VLEmbeddedLibrary.h"

#include <QDateTime>
#include <algorithm>

namespace
{

// Seconds from 1904-01-01 to 1970-01-01.
constexpr int64_t kSeconds1904To1970 = 2082844800;

// Searches the list from the front and appends the key with `initial` when it is absent. The
// reference points into `extras`, so use it before adding another key.
VLPlistValue& entry(VLPlistValue::Dict& extras, const char* key, VLPlistValue initial)
{
    auto found = std::find_if(extras.begin(), extras.end(),
                              [key](const auto& item) { return item.first == key; });
    if (found != extras.end())
        return found->second;
    extras.emplace_back(key, std::move(initial));
    return extras.back().second;
}

void increment(VLPlistValue::Dict& extras, const char* key)
{
    VLPlistValue& value = entry(extras, key, VLPlistValue::integer(0));
    // A value of another type counts as 0, so the new count is 1.
    const int64_t count = value.type() == VLPlistValue::Type::Integer ? value.asInteger() : 0;
    value = VLPlistValue::integer(count + 1);
}

void set(VLPlistValue::Dict& extras, const char* key, VLPlistValue value)
{
    entry(extras, key, VLPlistValue::integer(0)) = std::move(value);
}

} // namespace

// The packed keys are unpacked, changed and packed again: a play or a skip is rare.
void VLPlayCounts::countPlay(VLEmbeddedTrackData& track, int64_t now)
{
    // The local offset in force at `now`: one hour east of UTC, now = 0 gives 2082844800 + 3600 =
    // 2082848400.
    const int64_t localOffset = QDateTime::fromSecsSinceEpoch(now).offsetFromUtc();
    VLPlistValue::Dict extras = track.extras.unpack();
    increment(extras, "Play Count");
    set(extras, "Play Date", VLPlistValue::integer(now + kSeconds1904To1970 + localOffset));
    set(extras, "Play Date UTC", VLPlistValue::date(now));
    track.extras = extras;
}

void VLPlayCounts::countSkip(VLEmbeddedTrackData& track, int64_t now)
{
    VLPlistValue::Dict extras = track.extras.unpack();
    increment(extras, "Skip Count");
    set(extras, "Skip Date", VLPlistValue::date(now));
    track.extras = extras;
}
