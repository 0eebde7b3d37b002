#pragma once

#include "VLEmbeddedLibrary.h"

#include <vector>

// What the library file holds of a library at one moment, taken on the main thread so that a
// worker can write it while the library goes on changing. The tracks' texts are shared with the
// library (shared text blocks and handles), so taking one costs little more than the records'
// packed extras. A value type; any thread once taken.
struct VLEmbeddedLibrarySnapshot {
    VLPlistValue::Dict rootExtras;
    uint64_t libraryPersistentID = 0;
    std::vector<VLEmbeddedTrackData> tracks; // in the file's order
    std::vector<VLEmbeddedPlaylistData> playlists;

    // The thread that guards `library` (the main thread for the player's own).
    static VLEmbeddedLibrarySnapshot of(const VLEmbeddedLibrary& library);
};
