// The current track's information, artwork, lyrics and the playlist names.
#include "VLPlayer.h"
#include "VLPlayerApplication.h"
#include "VLPlayerGuard.h"
#include "VLPlayerPlaylist.h"
#include "VLPlayerSource.h"
#include "VLPlayerTrack.h"
#include "VLScriptingError.h"

namespace
{

// An empty value leaves its key out, so readers of the map must expect missing keys.
void putText(QVariantMap& info, const QString& key, const QString& value)
{
    if (!value.isEmpty())
        info.insert(key, value);
}

} // namespace

// Builds the map in one guarded pass: an error at any point drops what was gathered and answers no
// map. A stopped player is not an error and gives a map holding just "Player State".
std::optional<QVariantMap> VLPlayer::trackInfo()
{
    return VLGuarded(std::optional<QVariantMap>(), [&]() -> std::optional<QVariantMap> {
        QVariantMap info;
        bool stopped = !isRunning() || isStopped();
        // The state is asked for only when the player is not stopped; anything but Paused is then
        // reported as "Playing".
        QString state = stopped ? QStringLiteral("Stopped")
                        : mITunes->playerState() == VLPlayerState::Paused
                            ? QStringLiteral("Paused")
                            : QStringLiteral("Playing");
        info.insert(QStringLiteral("Player State"), state);
        if (stopped)
            return info;
        auto track = mITunes->currentTrack();
        // Streams report their announced title and genre in place of album, artist, rating and
        // length.
        if (track->isStream()) {
            putText(info, QStringLiteral("Stream Title"), mITunes->currentStreamTitle());
            putText(info, QStringLiteral("Name"), track->name());
            putText(info, QStringLiteral("Category"), track->genre());
        } else {
            putText(info, QStringLiteral("Name"), track->name());
            putText(info, QStringLiteral("Album"), track->album());
            putText(info, QStringLiteral("Artist"), track->artist());
            // Inserted even when 0, unlike the texts, so an unrated track still has the key.
            info.insert(QStringLiteral("Rating"), track->rating());
            // The track gives seconds and the map holds milliseconds: 215.5 becomes 215500.
            info.insert(QStringLiteral("Total Time"), track->duration() * 1000.0);
            // 0 means the track has no number, so the key is left out.
            if (const int number = track->trackNumber(); number > 0)
                info.insert(QStringLiteral("Track Number"), number);
        }
        putText(info, QStringLiteral("PersistentID"), track->persistentID());
        return info;
    });
}

// Gives the first picture of the current track. Stopped, no picture and a player error all look
// the same to the caller: a null image.
QImage VLPlayer::artwork()
{
    return VLGuarded(QImage(), [&] {
        if (!isRunning() || isStopped())
            return QImage();
        auto artworks = mITunes->currentTrack()->artworks();
        return artworks.empty() ? QImage() : artworks.front().data;
    });
}

// Throws instead of returning null, so callers may use the result directly but need a guard around
// the call.
std::shared_ptr<VLPlayerSource> VLPlayer::librarySource()
{
    auto sources = mITunes->sources();
    if (sources.empty())
        throw VLScriptingError(QStringLiteral("iTunes got an error: it has no library source"));
    return sources.front();
}

std::shared_ptr<VLPlayerPlaylist> VLPlayer::mainLibraryPlaylist()
{
    // Element 0 is the library's main list. at() throws std::out_of_range on an empty list, which
    // VLGuarded catches as a std::exception.
    return librarySource()->userPlaylists().at(0);
}

std::shared_ptr<VLPlayerTrack> VLPlayer::libraryTrackWithPersistentID(VLPlayerPlaylist& mainList,
                                                                      const QString& persistentID)
{
    try {
        // The main list is tried first; the slower walk through the other playlists runs only when
        // this throws a VLScriptingError.
        return mainList.trackWithPersistentID(persistentID);
    } catch (const VLScriptingError&) {
        // The main list holds the music only; the browser also shows the podcasts, audiobooks
        // and other lists, whose tracks the library's other playlists (its master list among
        // them) hold. A track found nowhere raises the main list's error.
        const int mainId = mainList.id();
        for (const auto& playlist : mITunes->sources().front()->playlists()) {
            // Already searched above.
            if (playlist->id() == mainId)
                continue;
            try {
                return playlist->trackWithPersistentID(persistentID);
            } catch (const VLScriptingError&) {
            }
        }
        // The inner handlers have finished by now, so this rethrows the error from the main list
        // and not that of the last playlist tried.
        throw;
    }
}

// Walks the records in order and returns the first picture found, so later tracks are not looked
// up. An empty selection or a player that is not running gives a null image before any library
// access.
QImage VLPlayer::artworkForSelectionWithTracks(const std::vector<VLPlayerTrackRecord>& tracks)
{
    if (tracks.empty() || !isRunning())
        return {};
    return VLGuarded(QImage(), [&] {
        auto library = mainLibraryPlaylist();
        for (const auto& record : tracks) {
            auto track = libraryTrackWithPersistentID(*library, record.persistentID);
            // Answers without decoding a picture, so tracks that have none are passed over
            // cheaply; artworks() can still come back empty and is checked as well.
            if (!track->hasArtwork())
                continue;
            auto artworks = track->artworks();
            if (artworks.empty())
                continue;
            VLLog(2, QStringLiteral("found missing artwork data"));
            return artworks.front().data;
        }
        return QImage();
    });
}

QString VLPlayer::lyrics()
{
    if (!isRunning() || isStopped())
        return {};
    // VLPlain leaves no log entry, so an error looks the same as a track without lyrics.
    return VLPlain(QString(), [&] { return mITunes->currentTrack()->lyrics(); });
}

// The list starts with the temporary playlist's name, which is also the whole answer when the
// player does not run, fails or has nothing to show.
QStringList VLPlayer::playlists()
{
    const QStringList neutral{kTempPlaylistName};
    if (!isRunning())
        return neutral;
    return VLGuarded(neutral, [&] {
        QStringList names;
        for (const auto& playlist : librarySource()->userPlaylists()) {
            QString name = playlist->name();
            VLPlaylistSpecialKind kind = playlist->specialKind();
            // A playlist already named like the temporary one is skipped, so that name appears
            // once in the result.
            if (name == kTempPlaylistName || kind == VLPlaylistSpecialKind::Movies ||
                kind == VLPlaylistSpecialKind::TVShows)
                continue;
            names.append(name);
        }
        // Without this check, writing names[0] below would reach into an empty list.
        if (names.isEmpty())
            return neutral;
        // userPlaylists() starts with the main list, so its name gives way to the temporary
        // playlist's: a main list "Music" followed by "Jazz" is returned as "Vellicor", "Jazz".
        names[0] = kTempPlaylistName;
        return names;
    });
}
