/*
 * Follows one MPRIS player on the bus and presents it as the application's player. Signals keep
 * mPlayers, the known players, up to date; choose() picks one of them and follow() switches to it.
 * apply() merges the followed player's changes into mProperties and mTrack and posts a notice when
 * they matter. State and track are answered from that copy, while volume, position, shuffle and
 * repeat are asked from the player at each call. Without a player mPeer is null: some requests
 * then do nothing or give a neutral answer, others throw through peer().
 */
#include "VLMprisPlayer.h"

#include "VLMprisArtworkCache.h"
#include "VLMprisPeer.h"
#include "VLMprisPlaylist.h"
#include "VLMprisSource.h"
#include "VLMprisTrack.h"
#include "log/VLLog.h"
#include "notifications/VLNotificationCenter.h"
#include "time/VLClock.h"
#include "workspace/VLWorkspace.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <cmath>

namespace
{

const QString kPlayerInfo = QStringLiteral("com.apple.iTunes.playerInfo");
const QString kPlayerObject = QStringLiteral("com.apple.iTunes.player");
const QString kBundleIdentifier = QStringLiteral("com.apple.iTunes");
const QString kDBus = QStringLiteral("org.freedesktop.DBus");
const QString kStatus = QStringLiteral("PlaybackStatus");
const QString kMetadata = QStringLiteral("Metadata");
// How long a request waits when the program set no time-out.
constexpr int kDefaultTimeoutMs = 2000;

void putText(QVariantMap& info, const QString& key, const QString& value)
{
    if (!value.isEmpty())
        info.insert(key, value);
}

} // namespace

VLMprisPlayer::VLMprisPlayer(const VLPlatform& platform, QDBusConnection connection, QString choice,
                             QStringList ignored, std::shared_ptr<VLMprisArtworkCache> artwork)
    : mPlatform(platform), mConnection(std::move(connection)), mChoice(std::move(choice)),
      mIgnored(std::move(ignored)), mArtwork(std::move(artwork))
{
    // Connected before the players are looked for, so one that appears during the search is still
    // reported.
    mConnection.connect(kDBus, QStringLiteral("/org/freedesktop/DBus"), kDBus,
                        QStringLiteral("NameOwnerChanged"), this,
                        SLOT(nameOwnerChanged(QString, QString, QString)));
    // An empty service name takes the signal from any sender; propertiesChanged() sorts out whose
    // it is.
    mConnection.connect(
        QString(), VLMprisPeer::kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QDBusMessage)));
    if (mArtwork)
        mArtwork->setFetchedHandler([this](const QUrl& url) {
            // The picture came after the track: the displays take it from a new notice.
            if (mPeer && url == mTrack.artUrl)
                postPlayerInfo();
        });
    findPlayers();
    choose();
}

VLMprisPlayer::~VLMprisPlayer()
{
    // The cache is shared and may outlive this object, while the handler holds a bare pointer to
    // this object.
    if (mArtwork)
        mArtwork->setFetchedHandler({});
    mConnection.disconnect(kDBus, QStringLiteral("/org/freedesktop/DBus"), kDBus,
                           QStringLiteral("NameOwnerChanged"), this,
                           SLOT(nameOwnerChanged(QString, QString, QString)));
    mConnection.disconnect(
        QString(), VLMprisPeer::kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QDBusMessage)));
}

QString VLMprisPlayer::followedBusName() const
{
    return mPeer ? mPeer->busName() : QString();
}

// Finding and choosing the player.

void VLMprisPlayer::findPlayers()
{
    QDBusConnectionInterface* bus = mConnection.interface();
    if (!bus)
        return;
    const QStringList names = bus->registeredServiceNames().value();
    for (const QString& name : names) {
        if (!name.startsWith(kNamePrefix) || mIgnored.contains(name))
            continue;
        Known known;
        // The unique name of the connection behind the bus name, such as ":1.42". Signals carry
        // this one as their sender, so propertiesChanged() compares with it.
        known.owner = bus->serviceOwner(name).value();
        VLMprisPeer peer(mConnection, name);
        peer.setTimeout(kDefaultTimeoutMs);
        // A player that does not answer holds this request up for at most 2000 ms and counts as
        // not playing.
        known.playing = peer.property(kStatus).toString() == QLatin1String("Playing");
        mPlayers[name] = known;
    }
}

// With kAuto a playing player goes before one that is not, and among equals the latest active
// wins. Example: A is paused with activeAt 50 and B plays with activeAt 10, so B is taken; when B
// pauses at 60 its activeAt becomes 60 and it is kept over A.
void VLMprisPlayer::choose()
{
    QString chosen;
    if (mChoice != kAuto) {
        // A fixed choice that is not on the bus leaves chosen empty: nothing is followed, not some
        // other player.
        if (mPlayers.count(mChoice))
            chosen = mChoice;
    } else {
        const Known* best = nullptr;
        for (const auto& [name, known] : mPlayers) {
            const bool better = !best || (known.playing && !best->playing) ||
                                (known.playing == best->playing && known.activeAt > best->activeAt);
            if (better) {
                best = &known;
                chosen = name;
            }
        }
    }
    if (chosen != followedBusName())
        follow(chosen);
}

// Switches to busName, or to none when it is empty. The state of the old player is cleared first,
// so apply() starts from a stopped player without a track. A launch or termination is posted only
// between none and some; going straight from one player to another posts neither.
void VLMprisPlayer::follow(const QString& busName)
{
    const bool wasRunning = mPeer != nullptr;
    const QString oldIdentity = mIdentity;
    mPeer.reset();
    mProperties.clear();
    mTrack = {};
    mIdentity.clear();
    // The remembered volume belongs to the old player and must not be given to the next.
    mVolumeBeforeMute = -1;
    if (busName.isEmpty()) {
        VLLog(2, QStringLiteral("MPRIS: no player to follow"));
        if (wasRunning)
            mPlatform.workspace.postApplicationDidTerminate(kBundleIdentifier, oldIdentity);
        postPlayerInfo();
        return;
    }
    mPeer = std::make_unique<VLMprisPeer>(mConnection, busName);
    // The new peer starts with its own default, so the time-out set by the program is handed on
    // before the first request.
    setTimeout(mTimeoutTicks);
    mIdentity = mPeer->property(QStringLiteral("Identity"), VLMprisPeer::kRootInterface).toString();
    if (mIdentity.isEmpty())
        mIdentity = busName.mid(kNamePrefix.size());
    VLLogf(2, QStringLiteral("MPRIS: following %@ (%@)"), mIdentity, busName);
    if (!wasRunning)
        mPlatform.workspace.postApplicationDidLaunch(kBundleIdentifier, mIdentity);
    // When the player does not answer, the map is empty and apply() finds nothing to post; the
    // call at the end still announces the switch.
    const QVariantMap properties = mPeer->properties();
    apply(properties);
    if (!properties.contains(kMetadata)) // apply() posted it otherwise
        postPlayerInfo();
}

// Handles the arrival, departure and change of owner of a player's name. An empty newOwner means
// that the name left the bus.
void VLMprisPlayer::nameOwnerChanged(const QString& name, const QString&, const QString& newOwner)
{
    if (!name.startsWith(kNamePrefix) || mIgnored.contains(name))
        return;
    if (newOwner.isEmpty()) {
        mPlayers.erase(name);
        if (name == followedBusName()) {
            VLLogf(2, QStringLiteral("MPRIS: %@ left the bus"), name);
            follow(QString());
        }
    } else {
        Known& known = mPlayers[name];
        known.owner = newOwner;
        known.activeAt = mPlatform.clock.now();
        // choose() compares names only and would see no change, so following is ended first and
        // whatever it then takes is read from the start.
        if (name == followedBusName()) // a new process under the same name
            follow(QString());
    }
    // Needed for a fixed choice too: this is where the wanted player is picked up when it appears.
    choose();
}

void VLMprisPlayer::propertiesChanged(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.size() < 2 || arguments[0].toString() != VLMprisPeer::kPlayerInterface)
        return;
    const QVariant changed = VLMprisDemarshal(arguments[1]);
    if (changed.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap map = changed.toMap();
    // One connection may own several of the names, so the loop goes on after a match.
    for (auto& [name, known] : mPlayers) {
        if (known.owner != message.service())
            continue;
        known.activeAt = mPlatform.clock.now();
        if (map.contains(kStatus))
            known.playing = map.value(kStatus).toString() == QLatin1String("Playing");
        if (name == followedBusName())
            apply(map);
    }
    if (mChoice == kAuto)
        choose();
}

// The followed player's state.

void VLMprisPlayer::apply(const QVariantMap& changed)
{
    const VLPlayerState oldState = mPeer ? playerState() : VLPlayerState::Stopped;
    const QString oldTrack = mTrack.persistentID();
    for (auto it = changed.begin(); it != changed.end(); ++it)
        mProperties.insert(it.key(), it.value());
    if (changed.contains(kMetadata)) {
        mTrack = VLMprisMetadata::fromVariant(changed.value(kMetadata));
        if (!mTrack.malformed.isEmpty())
            VLLogf(1, QStringLiteral("MPRIS: %@ sent malformed metadata (%@); left out"),
                   followedBusName(), mTrack.malformed.join(QStringLiteral(", ")));
        if (mArtwork && !mTrack.artUrl.isLocalFile())
            mArtwork->image(mTrack.artUrl); // fetched now, while the track is new
    }
    if (changed.contains(kStatus) &&
        !QStringList{"Playing", "Paused", "Stopped"}.contains(changed.value(kStatus).toString()))
        VLLogf(1, QStringLiteral("MPRIS: %@ sent a malformed PlaybackStatus; taken as stopped"),
               followedBusName());
    // Any Metadata is worth a notice, even for the same track, as other fields of it may have
    // changed. A change of Volume alone posts nothing.
    if (playerState() != oldState || mTrack.persistentID() != oldTrack ||
        changed.contains(kMetadata))
        postPlayerInfo();
}

QVariantMap VLMprisPlayer::playerInfo() const
{
    QVariantMap info;
    const VLPlayerState state = stateOf(mProperties);
    info.insert(QStringLiteral("Player State"),
                state == VLPlayerState::Stopped  ? QStringLiteral("Stopped")
                : state == VLPlayerState::Paused ? QStringLiteral("Paused")
                                                 : QStringLiteral("Playing"));
    if (state == VLPlayerState::Stopped)
        return info;
    // No owner is passed; this also runs from the constructor, where weak_from_this() has nothing
    // to give yet.
    VLMprisTrack track({}, mTrack);
    putText(info, QStringLiteral("Name"), track.name());
    putText(info, QStringLiteral("Artist"), mTrack.artist);
    putText(info, QStringLiteral("Album"), mTrack.album);
    putText(info, QStringLiteral("Genre"), mTrack.genre);
    putText(info, QStringLiteral("Location"), mTrack.url.toString());
    if (mTrack.rating >= 0)
        info.insert(QStringLiteral("Rating"), mTrack.rating);
    // The same 64 bits read as signed: a hash with the top bit set becomes a negative number.
    info.insert(QStringLiteral("PersistentID"), qint64(mTrack.persistentNumber()));
    if (track.isStream()) {
        putText(info, QStringLiteral("Category"), mTrack.genre);
        putText(info, QStringLiteral("Stream URL"), mTrack.url.toString());
        info.insert(QStringLiteral("Stream Title"), track.name());
    } else if (mTrack.length > 0) {
        // Seconds to milliseconds: 215.5 gives 215500. A stream gets no total time.
        info.insert(QStringLiteral("Total Time"), qint64(std::llround(mTrack.length * 1000)));
    }
    if (mTrack.trackNumber > 0)
        info.insert(QStringLiteral("Track Number"), mTrack.trackNumber);
    return info;
}

void VLMprisPlayer::postPlayerInfo()
{
    mPlatform.distributedCenter.post(kPlayerInfo, kPlayerObject, playerInfo());
}

// For requests that cannot be met without a player: throws, where command() quietly does nothing.
VLMprisPeer& VLMprisPlayer::peer()
{
    if (!mPeer)
        throw VLScriptingError(QStringLiteral("No MPRIS player is there to follow."));
    return *mPeer;
}

void VLMprisPlayer::command(const QString& method, const QVariantList& arguments)
{
    if (mPeer)
        mPeer->call(method, arguments);
}

// A picture on the network is null at the first call; when it arrives for the current track, the
// handler set in the constructor posts a new notice.
QImage VLMprisPlayer::artwork(const VLMprisMetadata& track)
{
    if (track.artUrl.isLocalFile())
        return QImage(track.artUrl.toLocalFile());
    if (mArtwork)
        return mArtwork->image(track.artUrl);
    return {};
}

// VLPlayerApplication

bool VLMprisPlayer::isRunning()
{
    return mPeer != nullptr;
}

VLPlayerState VLMprisPlayer::playerState()
{
    return stateOf(mProperties);
}

VLPlayerState VLMprisPlayer::stateOf(const QVariantMap& properties)
{
    const QString status = properties.value(kStatus).toString();
    if (status == QLatin1String("Playing"))
        return VLPlayerState::Playing;
    if (status == QLatin1String("Paused"))
        return VLPlayerState::Paused;
    return VLPlayerState::Stopped;
}

std::shared_ptr<VLPlayerTrack> VLMprisPlayer::currentTrack()
{
    peer();
    if (playerState() == VLPlayerState::Stopped)
        throw VLScriptingError(QStringLiteral("The player has no current track."));
    return std::make_shared<VLMprisTrack>(weak_from_this(), mTrack);
}

std::shared_ptr<VLPlayerPlaylist> VLMprisPlayer::currentPlaylist()
{
    peer();
    return std::make_shared<VLMprisPlaylist>(weak_from_this());
}

QString VLMprisPlayer::currentStreamTitle()
{
    VLMprisTrack track({}, mTrack);
    return mPeer && track.isStream() ? mTrack.title : QString();
}

int VLMprisPlayer::soundVolume()
{
    if (!mPeer)
        return 0;
    const QVariant volume = mPeer->property(QStringLiteral("Volume"));
    // A missing answer cannot be converted and gives 0. Otherwise 0.55 gives 55, and a volume
    // above 1.0 counts as 100.
    if (!volume.canConvert<double>())
        return 0;
    return int(std::lround(std::clamp(volume.toDouble(), 0.0, 1.0) * 100));
}

void VLMprisPlayer::setSoundVolume(int volume)
{
    if (mPeer)
        mPeer->setProperty(QStringLiteral("Volume"), std::clamp(volume, 0, 100) / 100.0);
}

// MPRIS has no mute: it is the volume at 0, and the volume before it comes back.
bool VLMprisPlayer::mute()
{
    // Both are needed: a volume turned to 0 by other means is not a mute, and one raised again in
    // the player ends it.
    return mVolumeBeforeMute >= 0 && soundVolume() == 0;
}

// From 70, muting stores 70 and sends 0; unmuting sends 70 and forgets it. The early return keeps
// a second mute from storing 0 over the 70.
void VLMprisPlayer::setMute(bool mute)
{
    if (mute == this->mute())
        return;
    if (mute) {
        mVolumeBeforeMute = soundVolume();
        setSoundVolume(0);
    } else {
        // A mute at volume 0 has nothing to bring back, so the sound returns at 100.
        setSoundVolume(mVolumeBeforeMute > 0 ? mVolumeBeforeMute : 100);
        mVolumeBeforeMute = -1;
    }
}

std::vector<std::shared_ptr<VLPlayerSource>> VLMprisPlayer::sources()
{
    peer();
    return {std::make_shared<VLMprisSource>(weak_from_this())};
}

// Ticks are sixtieths of a second: 120 gives 2000 ms, and 0 or less the default. The value is kept
// for the players followed later.
void VLMprisPlayer::setTimeout(int ticks)
{
    mTimeoutTicks = ticks;
    if (mPeer)
        mPeer->setTimeout(ticks > 0 ? ticks * 1000 / 60 : kDefaultTimeoutMs);
}

void VLMprisPlayer::play()
{
    command(QStringLiteral("Play"));
}

void VLMprisPlayer::pause()
{
    command(QStringLiteral("Pause"));
}

void VLMprisPlayer::stop()
{
    command(QStringLiteral("Stop"));
}

// The limit is 2 seconds, and a position that cannot be read counts as 0, so it leads to the
// previous track.
void VLMprisPlayer::backTrack()
{
    // As a player's back button: to the start of the track, or to the one before near its start.
    if (playerPosition() > 2.0)
        setPlayerPosition(0);
    else
        previousTrack();
}

void VLMprisPlayer::nextTrack()
{
    command(QStringLiteral("Next"));
}

void VLMprisPlayer::previousTrack()
{
    command(QStringLiteral("Previous"));
}

// MPRIS has no scanning: fast forward and rewind leave the player as it is.
void VLMprisPlayer::fastForward() {}
void VLMprisPlayer::rewind() {}

void VLMprisPlayer::resume()
{
    play();
}

double VLMprisPlayer::playerPosition()
{
    if (!mPeer || playerState() == VLPlayerState::Stopped)
        return 0;
    // MPRIS does not announce Position in PropertiesChanged, so the stored properties cannot serve
    // here.
    const QVariant position = mPeer->property(QStringLiteral("Position"));
    if (!position.canConvert<qlonglong>())
        return 0;
    return std::max(0.0, double(position.toLongLong()) / 1e6);
}

void VLMprisPlayer::setPlayerPosition(double seconds)
{
    if (!mPeer || playerState() == VLPlayerState::Stopped)
        return;
    const qlonglong target = qlonglong(std::llround(std::max(0.0, seconds) * 1e6));
    // SetPosition names the track, so that the player can ignore it when the track has changed
    // meanwhile. Without a usable id only the relative Seek is left: at 10 s with a target of 25 s
    // the offset is 15000000.
    if (!mTrack.trackId.isEmpty() && !mTrack.trackId.endsWith(QLatin1String("/NoTrack")))
        command(QStringLiteral("SetPosition"),
                {QVariant::fromValue(QDBusObjectPath(mTrack.trackId)), target});
    else
        command(QStringLiteral("Seek"), {target - qlonglong(std::llround(playerPosition() * 1e6))});
}

void VLMprisPlayer::add(const QList<QUrl>&, VLPlayerPlaylist&)
{
    throw VLScriptingError(QStringLiteral("The player's list cannot be changed over MPRIS."));
}

std::shared_ptr<VLPlayerPlaylist> VLMprisPlayer::makePlaylist(const QString& name, VLPlayerSource&)
{
    throw VLScriptingError(
        QStringLiteral("The player cannot make the playlist \"%1\" over MPRIS.").arg(name));
}

void VLMprisPlayer::activate()
{
    // Raise belongs to the root interface, not to the Player one that call() takes by default.
    if (mPeer)
        mPeer->call(QStringLiteral("Raise"), {}, VLMprisPeer::kRootInterface);
}

bool VLMprisPlayer::shuffle()
{
    return mPeer && mPeer->property(QStringLiteral("Shuffle")).toBool();
}

void VLMprisPlayer::setShuffle(bool shuffle)
{
    // Throws without a player, whereas shuffle() answers false.
    peer().setProperty(QStringLiteral("Shuffle"), shuffle);
}

VLSongRepeat VLMprisPlayer::songRepeat()
{
    const QString loop =
        mPeer ? mPeer->property(QStringLiteral("LoopStatus")).toString() : QString();
    if (loop == QLatin1String("Playlist"))
        return VLSongRepeat::All;
    if (loop == QLatin1String("Track"))
        return VLSongRepeat::One;
    // Also the answer for a player without LoopStatus and for no player at all.
    return VLSongRepeat::Off;
}

void VLMprisPlayer::setSongRepeat(VLSongRepeat mode)
{
    const QString loop = mode == VLSongRepeat::All   ? QStringLiteral("Playlist")
                         : mode == VLSongRepeat::One ? QStringLiteral("Track")
                                                     : QStringLiteral("None");
    peer().setProperty(QStringLiteral("LoopStatus"), loop);
}
