/*
 * Sets up a player on the test library and collects the notifications and log lines it causes, for
 * the tests to examine. The bridge is made at the first call of bridge() and then reused.
 * Playlists are looked up by ID in the player's first source, and play() builds on that lookup. On
 * teardown the bridge goes first, while the log sink and the observer it may still reach are in
 * place.
 */
#include "VLPlayerFixture.h"

#include "log/VLLog.h"

VLPlayerFixture::VLPlayerFixture()
    : player(std::make_shared<VLEmbeddedPlayer>(test.platform(), library.path))
{
    test.distributedCenter.addObserver(
        this, QString(), [this](const VLNotification& n) { notifications.push_back(n); });
    VLSetLogSink([this](const QString& line) { logLines.append(line); });
    // A fixed seed makes shuffled orders repeat from run to run.
    player->setShuffleSeed(7);
}

VLPlayerFixture::~VLPlayerFixture()
{
    bridgePlayer.reset();
    // The sink and the observer hold `this`, so both must be taken out before the fixture is gone.
    VLSetLogSink({});
    VLSetLogType(0);
    test.distributedCenter.removeObserver(this);
}

VLPlayer& VLPlayerFixture::bridge(bool launch)
{
    // `launch` counts only while there is no bridge; later calls return the existing one and
    // ignore it.
    if (!bridgePlayer) {
        if (launch)
            player->launch();
        bridgePlayer = std::make_unique<VLPlayer>(&delegate, test.platform(), player);
    }
    return *bridgePlayer;
}

std::shared_ptr<VLPlayerPlaylist> VLPlayerFixture::playlist(int id)
{
    for (const auto& list : player->sources().at(0)->playlists())
        if (list->id() == id)
            return list;
    return nullptr;
}

void VLPlayerFixture::play(int playlistId, int trackId)
{
    // Neither lookup is checked, so the playlist must exist and contain the track.
    playlist(playlistId)->trackWithID(trackId)->playOnce(false);
}

std::vector<VLNotification> VLPlayerFixture::posted(const QString& name) const
{
    std::vector<VLNotification> result;
    for (const auto& n : notifications)
        if (n.name == name)
            result.push_back(n);
    return result;
}

QVariantMap VLPlayerFixture::lastPlayerInfo() const
{
    auto infos = posted(QStringLiteral("com.apple.iTunes.playerInfo"));
    // Gives an empty map when no such notification has been posted.
    return infos.empty() ? QVariantMap() : infos.back().userInfo;
}
