#pragma once

#include "VLScriptingTypes.h"

#include <QString>
#include <memory>
#include <vector>

class VLPlayerTrack;

// A playlist of the media player. Track lists are addressed by 0-based index, by 1-based
// location, and by filtering on the persistent identifier or the id.
//
// Every call may throw VLScriptingError (the player is not running, the playlist is gone, an
// index or location beyond the list, no track matches).
class VLPlayerPlaylist
{
public:
    virtual ~VLPlayerPlaylist() = default;

    virtual QString name() = 0;
    // The playlist's id in the library (the library file's "Playlist ID").
    virtual int id() = 0;
    virtual VLPlaylistSpecialKind specialKind() = 0;
    virtual bool shuffle() = 0;
    virtual void setShuffle(bool shuffle) = 0;
    virtual VLSongRepeat songRepeat() = 0;
    virtual void setSongRepeat(VLSongRepeat mode) = 0;

    virtual std::vector<std::shared_ptr<VLPlayerTrack>> tracks() = 0;
    virtual int trackCount() = 0;
    // 0-based.
    virtual std::shared_ptr<VLPlayerTrack> trackAtIndex(int index) = 0;
    // 1-based (the scripting `objectAtLocation:`).
    virtual std::shared_ptr<VLPlayerTrack> trackAtLocation(int location) = 0;
    // The first track with that persistent identifier / that id; throws when there is none.
    virtual std::shared_ptr<VLPlayerTrack> trackWithPersistentID(const QString& persistentID) = 0;
    virtual std::shared_ptr<VLPlayerTrack> trackWithID(int id) = 0;

    // Plays the playlist from its first track (in shuffled order when shuffle is on).
    virtual void playOnce(bool once) = 0;
    // The scripting `delete`.
    virtual void remove() = 0;
};
