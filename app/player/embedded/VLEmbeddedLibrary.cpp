/*
 * Finds, adds and removes the tracks and playlists of a library held in memory, and converts its
 * persistent ids and locations to and from text. Tracks live in a map by id with their order in a
 * separate vector, so adding and removing must change both. Playlist entries refer to tracks by id
 * alone, and removing a track takes its entries out too. A lookup by location goes through an
 * index that is built when first needed, kept up as tracks are added and dropped when one is
 * removed.
 */
#include "VLEmbeddedLibrary.h"

#include <QUrl>
#include <algorithm>

VLEmbeddedPlaylistData* VLEmbeddedLibrary::playlistWithID(int id)
{
    for (auto& playlist : playlists)
        if (playlist->id == id)
            return playlist.get();
    return nullptr;
}

VLEmbeddedPlaylistData* VLEmbeddedLibrary::masterPlaylist()
{
    for (auto& playlist : playlists)
        if (playlist->master)
            return playlist.get();
    return nullptr;
}

VLEmbeddedPlaylistData* VLEmbeddedLibrary::mainPlaylist()
{
    for (auto& playlist : playlists)
        if (playlist->specialKind == VLPlaylistSpecialKind::Music)
            return playlist.get();
    return masterPlaylist();
}

// The pointer stays good while other tracks come and go, until this track itself is erased.
VLEmbeddedTrackData* VLEmbeddedLibrary::trackWithID(int id)
{
    auto found = tracks.find(id);
    return found == tracks.end() ? nullptr : &found->second;
}

VLEmbeddedTrackData* VLEmbeddedLibrary::trackWithLocation(const QString& location)
{
    if (!mLocationIndexValid) {
        mLocationIndex.clear();
        // Goes backwards because insert() overwrites: if tracks 5 and 9 share a location and 5
        // comes first, 5 is what remains.
        for (auto it = trackOrder.rbegin(); it != trackOrder.rend(); ++it)
            if (auto* track = trackWithID(*it);
                track && !track->texts.utf8(VLEmbeddedTrackData::LocationText).empty())
                mLocationIndex.insert(VLLocationKey(track->location()), track->id);
        mLocationIndexValid = true;
    }
    auto found = mLocationIndex.constFind(VLLocationKey(location));
    return found == mLocationIndex.constEnd() ? nullptr : trackWithID(found.value());
}

// The id must not be in the library yet, since trackOrder takes it unchecked.
VLEmbeddedTrackData& VLEmbeddedLibrary::addTrack(VLEmbeddedTrackData track)
{
    int id = track.id;
    // Keeps new ids above those read: after track 41 the next is at least 42.
    nextTrackID = std::max(nextTrackID, id + 1);
    trackOrder.push_back(id);
    auto& stored = tracks[id] = std::move(track);
    if (mLocationIndexValid && !stored.texts.utf8(VLEmbeddedTrackData::LocationText).empty()) {
        const QString key = VLLocationKey(stored.location());
        // The earlier track keeps a shared location, just as in a full rebuild.
        if (!mLocationIndex.contains(key))
            mLocationIndex.insert(key, id);
    }
    return stored;
}

void VLEmbeddedLibrary::removeTrack(int id)
{
    for (auto& playlist : playlists)
        std::erase_if(playlist->entries,
                      [id](const VLEmbeddedEntry& e) { return e.trackId == id; });
    std::erase(trackOrder, id);
    tracks.erase(id);
    // Another track may share the removed one's location, so the index is rebuilt at the next
    // lookup instead of losing one key.
    mLocationIndexValid = false;
}

uint64_t VLEmbeddedLibrary::append(VLEmbeddedPlaylistData& playlist, int trackId)
{
    uint64_t entryId = nextEntryID++;
    playlist.entries.push_back({entryId, nextOrder++, trackId});
    return entryId;
}

uint64_t VLEmbeddedLibrary::makePersistentID()
{
    // splitmix64 over the library's identifier and a counter: stable from run to run.
    uint64_t z = libraryPersistentID + 0x9E3779B97F4A7C15ull * ++mPersistentCounter;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The lowest bit is set so that the result is never 0, which stands for "no identifier".
    return (z ^ (z >> 31)) | 1;
}

VLPlaylistSpecialKind VLEmbeddedLibrary::kindForDistinguishedKind(int kind)
{
    switch (kind) {
    case 2:
        return VLPlaylistSpecialKind::Movies;
    case 3:
        return VLPlaylistSpecialKind::TVShows;
    case 4:
        return VLPlaylistSpecialKind::Music;
    case 5:
        return VLPlaylistSpecialKind::Audiobooks;
    case 10:
        return VLPlaylistSpecialKind::Podcasts;
    case 19:
        return VLPlaylistSpecialKind::PurchasedMusic;
    case 22:
        return VLPlaylistSpecialKind::PartyShuffle;
    case 26:
        return VLPlaylistSpecialKind::Genius;
    default:
        return VLPlaylistSpecialKind::None;
    }
}

QString VLPersistentIDString(uint64_t persistentID)
{
    // Padded with zeros: 255 gives 00000000000000FF.
    return QStringLiteral("%1").arg(persistentID, 16, 16, QLatin1Char('0')).toUpper();
}

uint64_t VLPersistentIDFromString(const QString& text)
{
    bool ok = false;
    uint64_t value = text.toULongLong(&ok, 16);
    // "1F" gives 31; text that is not hexadecimal, or longer than 16 characters, gives 0.
    return ok && !text.isEmpty() && text.size() <= 16 ? value : 0;
}

QString VLLocationKey(const QString& location)
{
    QUrl url(location);
    if (!url.isLocalFile())
        return location;
    if (url.host() == QLatin1String("localhost"))
        url.setHost(QString());
    return url.toLocalFile();
}
