/*
 * Keeps a D-Bus object in step with the player. publish() registers the object, takes a snapshot
 * of the player's state, and starts a notification observer and a timer that both lead to
 * refresh(). Each refresh compares fresh values with the mLast* snapshot, sends the differences
 * and stores the new values. mConnection doubles as the "published" flag: while it is null,
 * refresh(), didSeek() and unpublish() return without doing anything.
 */
#include "VLMprisPublisher.h"

#include "VLMprisPlayerAdaptor.h"
#include "VLMprisPlaylistsAdaptor.h"
#include "VLMprisRootAdaptor.h"
#include "log/VLLog.h"
#include "notifications/VLNotificationCenter.h"
#include "player/VLPlayerApplication.h"
#include "player/VLPlayerTrack.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>

namespace
{

const QString kPlayerInfo = QStringLiteral("com.apple.iTunes.playerInfo");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kPlaylistsInterface = QStringLiteral("org.mpris.MediaPlayer2.Playlists");
const QString kCoverSuffix = QStringLiteral(".png");
constexpr double kLookInterval = 1.0;
// A position further than this from where playing would have taken it was moved: a seek.
constexpr double kSeekTolerance = 1.5;

// Empty text gives an empty list, not a list holding one empty string, so metadata() can leave the
// key out.
QStringList textList(const QString& text)
{
    return text.isEmpty() ? QStringList{} : QStringList{text};
}

void putText(QVariantMap& map, const QString& key, const QString& text)
{
    if (!text.isEmpty())
        map.insert(key, text);
}

} // namespace

// The adaptors are created as children of this object, which is where ExportAdaptors looks for
// them. Nothing reaches the bus before publish().
VLMprisPublisher::VLMprisPublisher(std::shared_ptr<VLPlayerApplication> player,
                                   const VLPlatform& platform, QString artFolder, Hooks hooks)
    : mPlayer(std::move(player)), mPlatform(platform), mArtFolder(std::move(artFolder)),
      mHooks(std::move(hooks)), mRoot(new VLMprisRootAdaptor(this)),
      mAdaptor(new VLMprisPlayerAdaptor(this)), mPlaylists(new VLMprisPlaylistsAdaptor(this))
{
}

VLMprisPublisher::~VLMprisPublisher()
{
    // The observer and timer callbacks capture this, so they have to be stopped while the members
    // still exist.
    unpublish();
}

bool VLMprisPublisher::publish(QDBusConnection connection, const QString& busName)
{
    // Publishing again first withdraws the earlier registration, so there is at most one observer
    // and one timer.
    unpublish();
    if (!connection.isConnected()) {
        VLLogf(1, QStringLiteral("MPRIS: no session bus, the player is not published: %@"),
               connection.lastError().message());
        return false;
    }
    // The object is registered before the name is requested, so a client that sees the name appear
    // already finds the object behind it.
    if (!connection.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors)) {
        VLLogf(1, QStringLiteral("MPRIS: cannot register %@"), kObjectPath);
        return false;
    }
    if (!connection.registerService(busName)) {
        VLLogf(1, QStringLiteral("MPRIS: the bus name %@ is taken, the player is not published"),
               busName);
        // Takes back the step above, so a failed publish leaves no object on the connection.
        connection.unregisterObject(kObjectPath);
        return false;
    }
    mConnection = std::make_unique<QDBusConnection>(connection);
    mBusName = busName;
    // The snapshot is filled before the observer and timer start, so the first refresh() compares
    // with real values instead of announcing every property.
    mLastProperties = playerProperties();
    mLastTrackId = trackId();
    mLastPosition = position();
    mLastStamp = mPlatform.clock.now();
    mLastPlaying =
        mLastProperties.value(QStringLiteral("PlaybackStatus")) == QLatin1String("Playing");
    // Called for its side effect: it stores the current playlists as the baseline, and the
    // returned changes are dropped.
    mPlaylists->changedProperties();
    // QDir takes an empty path as the working directory, so without this check pruning would
    // remove PNG files there.
    if (!mArtFolder.isEmpty())
        pruneCovers(mLastCover);
    mPlatform.distributedCenter.addObserver(this, kPlayerInfo,
                                            [this](const VLNotification&) { refresh(); });
    mTimer = mPlatform.clock.scheduledTimer(kLookInterval, true, [this](VLTimer&) { refresh(); });
    return true;
}

void VLMprisPublisher::unpublish()
{
    if (!mConnection)
        return;
    // Both callers of refresh() are stopped before the connection they send through is released.
    mPlatform.distributedCenter.removeObserver(this);
    if (mTimer)
        mTimer->invalidate();
    mTimer.reset();
    mConnection->unregisterService(mBusName);
    mConnection->unregisterObject(kObjectPath);
    mConnection.reset();
}

bool VLMprisPublisher::hasCurrentTrack()
{
    // The state is asked for only when the player is running. Any state but Stopped counts as
    // having a track.
    return mPlayer->isRunning() && mPlayer->playerState() != VLPlayerState::Stopped;
}

QString VLMprisPublisher::trackId()
{
    if (!hasCurrentTrack())
        return kNoTrack;
    try {
        const QString id = mPlayer->currentTrack()->persistentID();
        // '%' may not appear in an object path, so it becomes '_' after encoding: the id "A B"
        // ends the path as "A_20B". An empty id or a failed request falls through to kNoTrack.
        if (!id.isEmpty())
            return QStringLiteral("/org/vellicor/track/") +
                   QString::fromLatin1(QUrl::toPercentEncoding(id).replace('%', '_'));
    } catch (const VLScriptingError&) {
    }
    return kNoTrack;
}

double VLMprisPublisher::position()
{
    // A negative position from the player is reported as 0.
    return hasCurrentTrack() ? std::max(0.0, mPlayer->playerPosition()) : 0.0;
}

double VLMprisPublisher::duration()
{
    try {
        if (hasCurrentTrack())
            return mPlayer->currentTrack()->duration();
    } catch (const VLScriptingError&) {
    }
    return 0;
}

bool VLMprisPublisher::canSeek()
{
    try {
        if (hasCurrentTrack()) {
            const auto track = mPlayer->currentTrack();
            return !track->isStream() && track->duration() > 0;
        }
    } catch (const VLScriptingError&) {
    }
    return false;
}

QVariantMap VLMprisPublisher::metadata()
{
    QVariantMap map;
    const QString id = trackId();
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(id)));
    // Without a track the map holds the track id alone.
    if (id == kNoTrack)
        return map;
    // A failed request ends the filling where it stands, and the keys inserted before it are still
    // returned. The cover is asked for last, so a failure there costs only the art.
    try {
        const auto track = mPlayer->currentTrack();
        const bool stream = track->isStream();
        QString title = track->name();
        // For a stream, the title it currently announces replaces the track's name, unless that
        // title is empty.
        if (stream && !mPlayer->currentStreamTitle().isEmpty())
            title = mPlayer->currentStreamTitle();
        putText(map, QStringLiteral("xesam:title"), title);
        if (const QStringList artists = textList(track->artist()); !artists.isEmpty())
            map.insert(QStringLiteral("xesam:artist"), artists);
        putText(map, QStringLiteral("xesam:album"), track->album());
        if (const QStringList genres = textList(track->genre()); !genres.isEmpty())
            map.insert(QStringLiteral("xesam:genre"), genres);
        if (const QUrl url = track->location(); url.isValid() && !url.isEmpty())
            map.insert(QStringLiteral("xesam:url"), url.toString(QUrl::FullyEncoded));
        // The length goes out in microseconds, so 215.5 seconds becomes 215500000. Streams and
        // tracks of unknown length leave the key out.
        if (!stream && track->duration() > 0)
            map.insert(QStringLiteral("mpris:length"),
                       qlonglong(std::llround(track->duration() * 1e6)));
        // MPRIS ratings run from 0 to 1: a rating of 80 goes out as 0.8.
        map.insert(QStringLiteral("xesam:userRating"), track->rating() / 100.0);
        if (const QString cover = coverFile(); !cover.isEmpty())
            map.insert(QStringLiteral("mpris:artUrl"),
                       QUrl::fromLocalFile(cover).toString(QUrl::FullyEncoded));
    } catch (const VLScriptingError& error) {
        VLLogf(1, QStringLiteral("MPRIS Metadata: %@"), error.description());
    }
    return map;
}

QString VLMprisPublisher::coverFile()
{
    if (mArtFolder.isEmpty())
        return {};
    const auto track = mPlayer->currentTrack();
    const QString id = track->persistentID();
    // The id comes from the library file: a file name only when it cannot leave the folder.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!plainName.match(id).hasMatch() || !track->hasArtwork())
        return {};
    const QString path = QDir(mArtFolder).filePath(id + kCoverSuffix);
    // While the cover stays the same and its file exists, repeated looks neither touch the file
    // nor scan the folder.
    if (path == mLastCover && QFileInfo::exists(path))
        return path;
    if (QFile file(path); file.open(QIODevice::Append)) {
        // Used again: it counts as recent.
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    } else {
        const auto artworks = track->artworks();
        if (artworks.empty() || artworks.front().data.isNull() || !QDir().mkpath(mArtFolder))
            return {};
        const QString part = path + QStringLiteral(".part");
        // The format is named because the ".part" suffix would not tell save() which one to use.
        if (!artworks.front().data.save(part, "PNG") || !QFile::rename(part, path)) {
            QFile::remove(part);
            return {};
        }
    }
    mLastCover = path;
    pruneCovers(path);
    return path;
}

void VLMprisPublisher::pruneCovers(const QString& current)
{
    // Newest first; a ".part" file is a cover whose writing was cut short.
    const QFileInfoList files =
        QDir(mArtFolder)
            .entryInfoList({QStringLiteral("*") + kCoverSuffix,
                            QStringLiteral("*") + kCoverSuffix + QStringLiteral(".part")},
                           QDir::Files, QDir::Time);
    // The current cover takes one of the 8 places, leaving 7 for others; with no current cover all
    // 8 are free.
    int room = kKeptCovers - (current.isEmpty() ? 0 : 1);
    for (const QFileInfo& file : files) {
        // Skipped without using up room, since its place is already subtracted.
        if (file.filePath() == current)
            continue;
        if (file.fileName().endsWith(kCoverSuffix) && room > 0) {
            --room;
            continue;
        }
        if (!QFile::remove(file.filePath()))
            VLLogf(1, QStringLiteral("MPRIS: cannot remove the old cover %@"), file.filePath());
    }
}

// A key added here is compared and announced by refresh() with no change needed there.
QVariantMap VLMprisPublisher::playerProperties()
{
    QVariantMap map;
    map.insert(QStringLiteral("PlaybackStatus"), mAdaptor->playbackStatus());
    map.insert(QStringLiteral("LoopStatus"), mAdaptor->loopStatus());
    map.insert(QStringLiteral("Rate"), mAdaptor->rate());
    map.insert(QStringLiteral("Shuffle"), mAdaptor->shuffle());
    map.insert(QStringLiteral("Metadata"), mAdaptor->metadata());
    map.insert(QStringLiteral("Volume"), mAdaptor->volume());
    map.insert(QStringLiteral("CanGoNext"), mAdaptor->canGoNext());
    map.insert(QStringLiteral("CanGoPrevious"), mAdaptor->canGoPrevious());
    map.insert(QStringLiteral("CanPlay"), mAdaptor->canPlay());
    map.insert(QStringLiteral("CanPause"), mAdaptor->canPause());
    map.insert(QStringLiteral("CanSeek"), mAdaptor->canSeek());
    return map;
}

void VLMprisPublisher::refresh()
{
    if (!mConnection)
        return;
    const QVariantMap now = playerProperties();
    QVariantMap changed;
    for (auto it = now.begin(); it != now.end(); ++it)
        if (mLastProperties.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    mLastProperties = now;
    if (!changed.isEmpty())
        sendPropertiesChanged(kPlayerInterface, changed);
    if (const QVariantMap playlists = mPlaylists->changedProperties(); !playlists.isEmpty())
        sendPropertiesChanged(kPlaylistsInterface, playlists);

    // A jump of the position on the same track is a seek.
    const QString id = trackId();
    const double position = this->position();
    const double stamp = mPlatform.clock.now();
    // While playing, the position should advance with the clock: from 10.0, one second later, 11.0
    // is expected, so 11.9 passes and 40.0 is a seek. Otherwise it should stand still. The
    // tolerance is longer than the one-second look, so pausing or resuming between two looks is
    // not mistaken for a seek. A change of track is excluded because its position starts afresh.
    const double expected = mLastPosition + (mLastPlaying ? stamp - mLastStamp : 0.0);
    if (id == mLastTrackId && id != kNoTrack && std::abs(position - expected) > kSeekTolerance)
        sendSeeked(position);
    mLastTrackId = id;
    mLastPosition = position;
    mLastStamp = stamp;
    mLastPlaying = now.value(QStringLiteral("PlaybackStatus")) == QLatin1String("Playing");
}

void VLMprisPublisher::didSeek()
{
    if (!mConnection)
        return;
    // The baseline moves to the new position before the signal goes out, so the next refresh()
    // does not report the same jump again. Unlike there, a small move is announced too.
    mLastPosition = position();
    mLastStamp = mPlatform.clock.now();
    mLastTrackId = trackId();
    sendSeeked(mLastPosition);
}

void VLMprisPublisher::sendPropertiesChanged(const QString& interface, const QVariantMap& changed)
{
    // Qt does not send this signal for adaptor properties by itself, so it is built by hand. The
    // last argument lists properties invalidated without a value; it is empty because each change
    // carries its value.
    QDBusMessage signal =
        QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << interface << changed << QStringList{};
    mConnection->send(signal);
}

void VLMprisPublisher::sendSeeked(double seconds)
{
    // Seeked carries microseconds, so 12.5 seconds becomes 12500000. Qt relays the adaptor's
    // signal to the bus.
    emit mAdaptor->Seeked(qlonglong(std::llround(seconds * 1e6)));
}
