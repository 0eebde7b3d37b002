/*
 * Flattens a library into plain vectors, with tracks in the library's explicit order and playlists
 * copied out from behind their pointers.
 */
#include "VLEmbeddedLibrarySnapshot.h"

VLEmbeddedLibrarySnapshot VLEmbeddedLibrarySnapshot::of(const VLEmbeddedLibrary& library)
{
    VLEmbeddedLibrarySnapshot snapshot;
    snapshot.rootExtras = library.rootExtras;
    snapshot.libraryPersistentID = library.libraryPersistentID;
    snapshot.tracks.reserve(library.trackOrder.size());
    // An id without a track is skipped: order 1, 2, 3 with 2 missing gives two records.
    for (int id : library.trackOrder)
        if (auto found = library.tracks.find(id); found != library.tracks.end())
            snapshot.tracks.push_back(found->second);
    snapshot.playlists.reserve(library.playlists.size());
    for (const auto& list : library.playlists)
        snapshot.playlists.push_back(*list);
    return snapshot;
}
