#pragma once

#include "player/VLPlayerSource.h"

#include <memory>

class VLMprisPlayer;

// An MPRIS player's one source. MPRIS shows none of the player's playlists, so it lists none; the
// player's now playing list is its current playlist (VLMprisPlayer::currentPlaylist). Main thread.
class VLMprisSource : public VLPlayerSource
{
public:
    explicit VLMprisSource(std::weak_ptr<VLMprisPlayer> player);

    QString name() override;
    std::vector<std::shared_ptr<VLPlayerPlaylist>> playlists() override { return {}; }
    std::vector<std::shared_ptr<VLPlayerPlaylist>> userPlaylists() override { return {}; }

private:
    std::weak_ptr<VLMprisPlayer> mPlayer;
};
