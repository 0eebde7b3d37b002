#pragma once

#include "VLPlaylistRecord.h"
#include "VLTrackMap.h"

#include <memory>
#include <string>

// Reads a library file with the streaming property-list reader into compact records: the track
// map and every playlist record in file order. Repeated texts (artists, albums, genres, composers,
// track types) are stored once. Any thread; one reader per read.
class VLLibraryReader
{
public:
    struct Result {
        QList<VLPlaylistRecord> playlists;
        std::shared_ptr<VLTrackMap> tracks;
        QString musicFolder; // the file's "Music Folder" URL text; empty when it has none
    };

    // Throws VLPlistError when the file cannot be read (line() 0) or is malformed, and
    // std::runtime_error when its root is not a dictionary.
    static Result readFile(const std::string& path);
    static Result readString(std::string_view xml);
};
