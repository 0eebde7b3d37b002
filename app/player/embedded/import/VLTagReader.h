#pragma once

#include "player/embedded/VLEmbeddedLibrary.h"

#include <QString>
#include <optional>

// Reads one media file's tags and audio properties with TagLib into a new track of the embedded
// player's library, in the library file's keys: the title (the file's name when it has none),
// artist, album artist, album, genre, track and disc numbers and counts, year, compilation,
// comment, length, bit and sample rate, size, kind, artwork count, "Date Added" (now) and
// "Location" (a file URL). The track has no id nor persistent identifier yet.
// Any thread; none when TagLib cannot read the file.
namespace VLTagReader
{

std::optional<VLEmbeddedTrackData> read(const QString& path);

} // namespace VLTagReader
