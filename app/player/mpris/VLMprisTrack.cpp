/*
 * Describes one track from metadata held since construction, so the description stays the same
 * when the player moves on. Only artwork and playing go back to the live player, through player(),
 * which throws when there is none running.
 */
#include "VLMprisTrack.h"

#include "VLMprisPlayer.h"
#include "player/VLScriptingError.h"

#include <QFileInfo>

VLMprisTrack::VLMprisTrack(std::weak_ptr<VLMprisPlayer> player, VLMprisMetadata metadata)
    : mPlayer(std::move(player)), mMetadata(std::move(metadata))
{
}

std::shared_ptr<VLMprisPlayer> VLMprisTrack::player()
{
    auto player = mPlayer.lock();
    if (!player || !player->isRunning())
        throw VLScriptingError(QStringLiteral("The player is not running."));
    return player;
}

QString VLMprisTrack::name()
{
    if (!mMetadata.title.isEmpty())
        return mMetadata.title;
    // Players that give no title: the file's name, as a player would show it.
    return mMetadata.url.isLocalFile() ? QFileInfo(mMetadata.url.toLocalFile()).completeBaseName()
                                       : QString();
}

void VLMprisTrack::setRating(int)
{
    throw VLScriptingError(QStringLiteral("The player does not take ratings over MPRIS."));
}

// Needs both a web address and no known length: an http track of 240 seconds is not a stream.
bool VLMprisTrack::isStream()
{
    const QString scheme = mMetadata.url.scheme();
    return mMetadata.length <= 0 &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

std::vector<VLPlayerArtwork> VLMprisTrack::artworks()
{
    const QImage image = player()->artwork(mMetadata);
    if (image.isNull())
        return {};
    return {VLPlayerArtwork{image}};
}

// The address is tested first, so a track without one answers false without needing a running
// player. Otherwise the picture itself is obtained, because an address alone does not prove there
// is an image.
bool VLMprisTrack::hasArtwork()
{
    return !mMetadata.artUrl.isEmpty() && !artworks().empty();
}

void VLMprisTrack::playOnce(bool)
{
    auto player = this->player();
    // The held metadata may be older than what plays now, so the ids are compared before play()
    // would start some other track.
    if (player->currentMetadata().persistentID() != mMetadata.persistentID())
        throw VLScriptingError(QStringLiteral("The player can only play its own current track."));
    player->play();
}

void VLMprisTrack::remove()
{
    throw VLScriptingError(QStringLiteral("The player's list cannot be changed over MPRIS."));
}
