#pragma once

#include "player/VLPlayerPlaylist.h"

#include <memory>

class VLEmbeddedCore;

// A playlist of the embedded player, by id. Any thread for reads (it takes the player's lock);
// changes on the main thread. Throws VLScriptingError once the playlist is gone.
class VLEmbeddedPlaylist : public VLPlayerPlaylist
{
public:
    VLEmbeddedPlaylist(std::shared_ptr<VLEmbeddedCore> core, int playlistId);

    QString name() override;
    int id() override;
    VLPlaylistSpecialKind specialKind() override;
    bool shuffle() override;
    void setShuffle(bool shuffle) override;
    VLSongRepeat songRepeat() override;
    void setSongRepeat(VLSongRepeat mode) override;
    std::vector<std::shared_ptr<VLPlayerTrack>> tracks() override;
    int trackCount() override;
    std::shared_ptr<VLPlayerTrack> trackAtIndex(int index) override;
    std::shared_ptr<VLPlayerTrack> trackAtLocation(int location) override;
    std::shared_ptr<VLPlayerTrack> trackWithPersistentID(const QString& persistentID) override;
    std::shared_ptr<VLPlayerTrack> trackWithID(int id) override;
    void playOnce(bool once) override;
    void remove() override;

private:
    std::shared_ptr<VLPlayerTrack> trackFor(uint64_t entryId);

    std::shared_ptr<VLEmbeddedCore> mCore;
    int mPlaylistId;
};
