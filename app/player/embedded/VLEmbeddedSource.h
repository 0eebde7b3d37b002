/*
 * Declares a source that holds nothing but a share in the player's core, so its playlists are
 * those the library has when asked.
 */
#pragma once

#include "player/VLPlayerSource.h"

#include <memory>

class VLEmbeddedCore;

// The embedded player's one source, its library. Any thread.
class VLEmbeddedSource : public VLPlayerSource
{
public:
    explicit VLEmbeddedSource(std::shared_ptr<VLEmbeddedCore> core);

    QString name() override;
    std::vector<std::shared_ptr<VLPlayerPlaylist>> playlists() override;
    std::vector<std::shared_ptr<VLPlayerPlaylist>> userPlaylists() override;

private:
    std::shared_ptr<VLEmbeddedCore> mCore;
};
