/*
 * Names the source after the followed player, needing only that the player object still exists,
 * not that it is running.
 */
#include "VLMprisSource.h"

#include "VLMprisPlayer.h"
#include "player/VLScriptingError.h"

VLMprisSource::VLMprisSource(std::weak_ptr<VLMprisPlayer> player) : mPlayer(std::move(player)) {}

QString VLMprisSource::name()
{
    auto player = mPlayer.lock();
    if (!player)
        throw VLScriptingError(QStringLiteral("The player is not running."));
    return player->identity();
}
