/*
 * Settles which player object the rest of the program drives. The constructor starts out with the
 * embedded player and swaps it for an MPRIS one when the setting asks for that; publish then puts
 * the embedded player on the session bus if it is still the driven one. The static query and the
 * constructor read the setting through the same helper, so both apply the same rules.
 */
#include "VLPlayerChoice.h"

#include "defaults/VLUserDefaults.h"
#include "log/VLLog.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "player/mpris/VLMprisArtworkCache.h"
#include "player/mpris/VLMprisPlayer.h"
#include "text/VLFormat.h"

#include <QDBusConnection>
#include <QDir>
#include <QStandardPaths>

namespace
{

// The setting's value, "embedded" for anything that names no MPRIS player (said in the system
// log when `report`).
QString choiceIn(const VLUserDefaults& defaults, bool report)
{
    const QString choice = defaults.stringForKey(VLPlayerChoice::kSettingKey).trimmed();
    if (choice.isEmpty() || choice == VLPlayerChoice::kEmbedded)
        return VLPlayerChoice::kEmbedded;
    // Only the form of the name is tested, not whether such a player is on the bus.
    if (choice != VLMprisPlayer::kAuto && !choice.startsWith(VLMprisPlayer::kNamePrefix)) {
        if (report)
            VLSystemLog(VLFormat(QStringLiteral("Warning: PlayerBusName \"%@\" is not an MPRIS "
                                                "bus name; playing with the embedded player"),
                                 choice));
        return VLPlayerChoice::kEmbedded;
    }
    return choice;
}

} // namespace

bool VLPlayerChoice::choosesEmbeddedPlayer(const VLUserDefaults& defaults)
{
    // Asks without reporting, so that a bad name is logged by the constructor and not again by
    // each query.
    return choiceIn(defaults, false) == kEmbedded;
}

// mPlayer copies the member, since the parameter has been moved from by then. This needs mEmbedded
// to stay declared before mPlayer.
VLPlayerChoice::VLPlayerChoice(const VLPlatform& platform,
                               std::shared_ptr<VLEmbeddedPlayer> embedded)
    : mPlatform(platform), mEmbedded(std::move(embedded)), mPlayer(mEmbedded)
{
    const QString choice = choiceIn(platform.defaults, true);
    if (choice == kEmbedded)
        return;
    mPlayer = std::make_shared<VLMprisPlayer>(platform, QDBusConnection::sessionBus(), choice,
                                              QStringList{VLMprisPublisher::kBusName},
                                              std::make_shared<VLMprisArtworkCache>());
}

VLPlayerChoice::~VLPlayerChoice() = default;

void VLPlayerChoice::publish(VLMprisPublisher::Hooks hooks)
{
    if (mPlayer != mEmbedded)
        return;
    const QString art = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                            .filePath(QStringLiteral("Vellicor/covers"));
    mPublisher = std::make_unique<VLMprisPublisher>(mEmbedded, mPlatform, art, std::move(hooks));
    mPublisher->publish(QDBusConnection::sessionBus());
}
