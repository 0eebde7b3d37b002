#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

/// One value of a track map: a text (UTF-8), a whole number or a floating-point number.
using PlaudexValue = std::variant<std::string, std::int64_t, double>;

/// The track given to `Plaudex::playTrack`. Keys read by the library:
///  - "artist", "name" (the title), "album": texts; absent ones are sent empty;
///  - "length": the length in whole seconds, a number or a text holding a number;
///  - "number": optional, sent in its text form;
///  - "mbID": optional MusicBrainz track identifier.
/// Other keys are ignored. The library keeps its own copy.
using PlaudexTrack = std::map<std::string, PlaudexValue>;
