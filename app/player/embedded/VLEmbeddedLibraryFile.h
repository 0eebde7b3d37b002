#pragma once

#include "VLEmbeddedLibrary.h"
#include "VLEmbeddedLibrarySnapshot.h"

#include <QString>

// The embedded player's library file: the media player's XML property list with "Tracks" (a
// dictionary from the track id's text to a track record) and "Playlists" (a list of playlist
// records). Keys the player does not use are kept and written back. Any thread.
class VLEmbeddedLibraryFile
{
public:
    // Reads the file element by element, so a large library costs no tree. Throws VLPlistError
    // for a file that cannot be read or is not a library (its root is not a dictionary).
    static VLEmbeddedLibrary read(const QString& path);
    // Replaces the file whole (atomically), writing it record by record: a large library costs
    // no tree and no whole text in memory. Throws std::system_error (std::invalid_argument for a
    // text that is not UTF-8).
    static void write(const QString& path, const VLEmbeddedLibrary& library);
    // The same for a snapshot of a library (what a worker writes while the library changes).
    static void write(const QString& path, const VLEmbeddedLibrarySnapshot& snapshot);
    // The same document as a tree (for small libraries and tests).
    static VLPlistValue toPlist(const VLEmbeddedLibrary& library);

    // A library with no tracks: the master list "Library" and the built-in "Music", "Movies",
    // "TV Shows", "Podcasts" and "Party Shuffle" lists. `seed` makes its identifiers.
    static VLEmbeddedLibrary makeEmpty(uint64_t seed);
    // Adds a built-in or user playlist at the end of the library's playlists.
    static VLEmbeddedPlaylistData& addPlaylist(VLEmbeddedLibrary& library, const QString& name,
                                               int distinguishedKind = 0, bool master = false);
};
