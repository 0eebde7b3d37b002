/*
 * Starts the program with scrobbling on and records what leaves it: desktop notices, the
 * scrobbler's calls and the player's last info. start() puts the recorders in place between
 * build() and the end of launching, so that calls made during the launch are caught too. The
 * scrobbler's calls pile up until takeScrobbles() empties the list, while lastPlayerInfo is
 * replaced by each notification.
 */
#include "VLNowPlayingFixture.h"

#include "VLMainInterface.h"
#include "core/VLMainController.h"
#include "defaults/VLUserDefaults.h"
#include "notifications/VLNotificationCenter.h"
#include "player/VLPlayerTrack.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "scrobbling/VLScrobbleController.h"

#include <QAbstractButton>
#include <QButtonGroup>

void VLNowPlayingFixture::TearDown()
{
    // The observer writes into this fixture, so it is removed before the base class takes the rest
    // apart.
    services.distributedCenter.removeObserver(this);
    VLSpineFixture::TearDown();
}

void VLNowPlayingFixture::start(bool desktopNotices)
{
    // Stored before build(), so the program finds scrobbling on when its interface is made.
    services.defaults.setBool(QStringLiteral("LastFMScrobblingEnabled"), true);
    services.distributedCenter.addObserver(
        this, QStringLiteral("com.apple.iTunes.playerInfo"),
        [this](const VLNotification& n) { lastPlayerInfo = n.userInfo; });
    build();
    VLMainController& c = controller();
    c.desktopNotifier = &notifier;
    // The buttons exist only after build(). Checking the one with id 1 selects desktop notices,
    // and id 0 the floater.
    c.notifications->button(desktopNotices ? 1 : 0)->setChecked(true);
    interface->scrobbleController().setRelayObserver(
        [this](const QString& operation, const QVariantMap& track) {
            // Only "playTrack" gets the track's name added, as in "playTrack Tail Lights". Other
            // calls are kept as the bare operation.
            scrobbles.append(operation == QLatin1String("playTrack")
                                 ? operation + u' ' + track.value(QStringLiteral("name")).toString()
                                 : operation);
        });
    application->finishLaunching();
    // Runs what is already due without moving the clock, so later delays still count from the
    // launch.
    services.clock.runDue();
}

void VLNowPlayingFixture::postPlayerInfo(const QVariantMap& info)
{
    services.distributedCenter.post(QStringLiteral("com.apple.iTunes.playerInfo"),
                                    QStringLiteral("com.apple.iTunes.player"), info);
}

QString VLNowPlayingFixture::playingTrackID()
{
    // Asking for the current track throws when there is none, which here becomes an empty string.
    try {
        return iTunes->currentTrack()->persistentID();
    } catch (const std::exception&) {
        return QString();
    }
}

QStringList VLNowPlayingFixture::takeScrobbles()
{
    QStringList taken;
    // Swapping with an empty list hands over the calls and clears the member in one step, so the
    // next call returns newer ones alone.
    taken.swap(scrobbles);
    return taken;
}
