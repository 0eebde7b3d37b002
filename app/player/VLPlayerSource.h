#pragma once

#include <QString>
#include <memory>
#include <vector>

class VLPlayerPlaylist;

// A source of the media player; source 0 is the library.
// Every call may throw VLScriptingError.
class VLPlayerSource
{
public:
    virtual ~VLPlayerSource() = default;

    virtual QString name() = 0;
    // Every playlist, in the player's order; a new playlist is inserted at index 0.
    virtual std::vector<std::shared_ptr<VLPlayerPlaylist>> playlists() = 0;
    // The playlists a user plays: element 0 is the library's main list, then every other
    // playlist but the library's master list, in the order of playlists().
    virtual std::vector<std::shared_ptr<VLPlayerPlaylist>> userPlaylists() = 0;
};
