#pragma once

#include "player/VLPlayerPlaylist.h"

#include <memory>

class VLMprisPlayer;

// What an MPRIS player shows of its list: its current track alone, with the player's shuffle and
// loop modes. Its id is 0 (no playlist of the library); it cannot be deleted. Main thread.
class VLMprisPlaylist : public VLPlayerPlaylist
{
public:
    explicit VLMprisPlaylist(std::weak_ptr<VLMprisPlayer> player);

    QString name() override;
    int id() override { return 0; }
    VLPlaylistSpecialKind specialKind() override { return VLPlaylistSpecialKind::None; }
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
    std::shared_ptr<VLMprisPlayer> player();

    std::weak_ptr<VLMprisPlayer> mPlayer;
};
