/*
 * Presents the followed player as a playlist that holds at most its current track. Modes, name and
 * tracks are read from the live player through player(), and nothing is cached, so the lookups see
 * the track of the moment. Requests that MPRIS cannot serve throw VLScriptingError.
 */
#include "VLMprisPlaylist.h"

#include "VLMprisPlayer.h"
#include "player/VLPlayerTrack.h"
#include "player/VLScriptingError.h"

VLMprisPlaylist::VLMprisPlaylist(std::weak_ptr<VLMprisPlayer> player) : mPlayer(std::move(player))
{
}

// The returned pointer keeps the player alive for the caller's whole expression; a player object
// that exists but follows nobody running counts as absent.
std::shared_ptr<VLMprisPlayer> VLMprisPlaylist::player()
{
    auto player = mPlayer.lock();
    if (!player || !player->isRunning())
        throw VLScriptingError(QStringLiteral("The player is not running."));
    return player;
}

QString VLMprisPlaylist::name()
{
    return player()->identity();
}

bool VLMprisPlaylist::shuffle()
{
    return player()->shuffle();
}

void VLMprisPlaylist::setShuffle(bool shuffle)
{
    player()->setShuffle(shuffle);
}

VLSongRepeat VLMprisPlaylist::songRepeat()
{
    return player()->songRepeat();
}

void VLMprisPlaylist::setSongRepeat(VLSongRepeat mode)
{
    player()->setSongRepeat(mode);
}

// A stopped player gives an empty list, so trackCount() is then 0 and trackAtIndex(0) throws.
std::vector<std::shared_ptr<VLPlayerTrack>> VLMprisPlaylist::tracks()
{
    auto player = this->player();
    if (player->playerState() == VLPlayerState::Stopped)
        return {};
    return {player->currentTrack()};
}

int VLMprisPlaylist::trackCount()
{
    return int(tracks().size());
}

std::shared_ptr<VLPlayerTrack> VLMprisPlaylist::trackAtIndex(int index)
{
    auto list = tracks();
    if (index < 0 || size_t(index) >= list.size())
        throw VLScriptingError(QStringLiteral("No track at index %1.").arg(index));
    return list[size_t(index)];
}

// Locations count from 1: location 1 is index 0, while location 0 becomes index -1 and throws.
std::shared_ptr<VLPlayerTrack> VLMprisPlaylist::trackAtLocation(int location)
{
    return trackAtIndex(location - 1);
}

std::shared_ptr<VLPlayerTrack> VLMprisPlaylist::trackWithPersistentID(const QString& persistentID)
{
    for (const auto& track : tracks())
        if (track->persistentID() == persistentID)
            return track;
    throw VLScriptingError(QStringLiteral("No track with the id %1.").arg(persistentID));
}

// VLMprisTrack reports 0 as its id whatever it describes, so an id finds nothing here, not even 0.
std::shared_ptr<VLPlayerTrack> VLMprisPlaylist::trackWithID(int id)
{
    throw VLScriptingError(QStringLiteral("No track with the id %1.").arg(id));
}

void VLMprisPlaylist::playOnce(bool)
{
    player()->play();
}

void VLMprisPlaylist::remove()
{
    throw VLScriptingError(QStringLiteral("The player's list cannot be deleted over MPRIS."));
}
