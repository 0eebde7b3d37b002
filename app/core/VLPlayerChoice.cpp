#include "VLPlayerChoice.h"

#include "defaults/VLUserDefaults.h"
#include "log/VLLog.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "player/mpris/VLMprisArtworkCache.h"
#include "player/mpris/VLMprisPlayer.h"

#include <QDBusConnection>
#include <QDir>
#include <QStandardPaths>

VLPlayerChoice::VLPlayerChoice(const VLPlatform& platform,
                               std::shared_ptr<VLEmbeddedPlayer> embedded)
    : mPlatform(platform), mEmbedded(std::move(embedded)), mPlayer(mEmbedded)
{
    const QString choice = platform.defaults.stringForKey(kSettingKey).trimmed();
    if (choice.isEmpty() || choice == kEmbedded)
        return;
    if (choice != VLMprisPlayer::kAuto && !choice.startsWith(VLMprisPlayer::kNamePrefix)) {
        VLLogf(1,
               QStringLiteral("PlayerBusName \"%@\" is not an MPRIS bus name; playing with the "
                              "embedded player"),
               choice);
        return;
    }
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
