#pragma once

#include "VLPlatform.h"
#include "player/mpris/publish/VLMprisPublisher.h"

#include <QString>
#include <memory>

class VLEmbeddedPlayer;
class VLPlayerApplication;
class VLUserDefaults;

// The player the program drives, as the setting "PlayerBusName" chooses it: "embedded" (the
// default, also for an empty value) is the embedded player, which is then published on the session
// bus as an MPRIS player; "auto" or a bus name is a player on the session bus, followed through
// MPRIS. Main thread; the platform services and the embedded player outlive it.
class VLPlayerChoice
{
public:
    static inline const QString kSettingKey = QStringLiteral("PlayerBusName");
    static inline const QString kEmbedded = QStringLiteral("embedded");

    // Whether the settings choose the embedded player (before any player is made).
    static bool choosesEmbeddedPlayer(const VLUserDefaults& defaults);

    VLPlayerChoice(const VLPlatform& platform, std::shared_ptr<VLEmbeddedPlayer> embedded);
    ~VLPlayerChoice();

    bool drivesEmbeddedPlayer() const { return mPlayer == mEmbedded; }
    std::shared_ptr<VLPlayerApplication> player() const { return mPlayer; }
    // Publishes the embedded player on the session bus when it is the one driven; `hooks` are what
    // the program offers the desktop (raise, quit, open a file).
    void publish(VLMprisPublisher::Hooks hooks);

private:
    VLPlatform mPlatform;
    std::shared_ptr<VLPlayerApplication> mEmbedded;
    std::shared_ptr<VLPlayerApplication> mPlayer;
    std::unique_ptr<VLMprisPublisher> mPublisher;
};
