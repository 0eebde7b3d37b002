#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

// What a generated library file holds, for checks against what a reader finds.
struct VLLibraryShape {
    size_t tracks = 0;
    size_t playlists = 0;
    size_t playlistItems = 0; // entries of every "Playlist Items" list together
};

// Writes a media-player library file (XML property list) shaped like the real ones: about 30
// keys a track in the player's key order and layout, albums of 8-16 tracks, compilations,
// streams, remote tracks, podcasts, disabled and video tracks, non-ASCII names, percent-encoded
// file URLs, and playlists of every kind (the master list holding every track, hidden and
// Distinguished Kind lists, smart lists with <data>, folders and their children, plain lists,
// a list without items). The same track count and seed give the same bytes.
class VLLibraryGenerator
{
public:
    explicit VLLibraryGenerator(size_t trackCount, uint64_t seed = 1);

    VLLibraryShape write(std::ostream& out) const;

private:
    size_t mTrackCount;
    uint64_t mSeed;
};
