// Changes to the library: adding files, making and deleting playlists, deleting tracks, ratings,
// shuffle and repeat.
#include "VLEmbeddedCore.h"
#include "VLMediaFileInfo.h"
#include "player/VLScriptingError.h"

#include <QFileInfo>
#include <algorithm>

namespace
{

VLScriptingError addError(const QUrl& url, const QString& why)
{
    return VLScriptingError(QStringLiteral("iTunes got an error: cannot add \"%1\": %2")
                                .arg(url.toDisplayString(), why));
}

} // namespace

// Returns the id of the track at this address, adding it when the library lacks it. Every check
// that can refuse the address comes before storeTrack(), so a failure leaves no half-made track
// behind.
int VLEmbeddedCore::addLocation(const QUrl& url)
{
    requireRunning();
    if (!url.isValid() || url.isEmpty())
        throw addError(url, QStringLiteral("not a valid address"));
    QString location = url.toString(QUrl::FullyEncoded);
    // A known location gives back its existing track: no duplicate is made, and the library is not
    // marked as changed.
    if (auto* known = library.trackWithLocation(location))
        return known->id;

    VLEmbeddedTrackData track;
    track.id = library.nextTrackID;
    track.persistentID = library.makePersistentID();
    track.setLocation(location);
    if (url.isLocalFile()) {
        QString path = VLLocationKey(location);
        QFileInfo file(path);
        if (!file.isFile())
            throw addError(url, QStringLiteral("file not found"));
        if (!VLMediaFileInfo::isMediaFile(path))
            throw addError(url, QStringLiteral("not a media file"));
        VLMediaFileInfo info = VLMediaFileInfo::read(path);
        // A file without a title tag is named after the file, less its last suffix: "01 Intro.mp3"
        // becomes "01 Intro".
        track.setName(info.title.isEmpty() ? file.completeBaseName() : info.title);
        track.artist = info.artist;
        track.album = info.album;
        track.genre = info.genre;
        track.totalTime = info.totalTime;
    } else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        // A web address is not contacted here; the host name serves as the track's name.
        track.stream = true;
        track.setName(url.host());
    } else {
        throw addError(url, QStringLiteral("unsupported address"));
    }
    int id = storeTrack(std::move(track));
    libraryChanged();
    return id;
}

// Leaves marking the library as changed to the caller, so that addTracks() can store many tracks
// and save once.
int VLEmbeddedCore::storeTrack(VLEmbeddedTrackData track)
{
    int id = library.addTrack(std::move(track)).id;
    if (auto* master = library.masterPlaylist())
        library.append(*master, id);
    auto* main = library.mainPlaylist();
    // The main list may be the master list itself; without this test the track would be appended
    // to it twice.
    if (main && !main->master)
        library.append(*main, id);
    return id;
}

int VLEmbeddedCore::addTracks(std::vector<VLEmbeddedTrackData> tracks)
{
    requireRunning();
    int added = 0;
    for (auto& track : tracks) {
        // Each track is stored before the next is looked up, so a location repeated within the
        // batch is added once. Three tracks of which one is known give a result of 2.
        if (library.trackWithLocation(track.location()))
            continue;
        track.id = library.nextTrackID;
        track.persistentID = library.makePersistentID();
        storeTrack(std::move(track));
        ++added;
    }
    if (added > 0) {
        // This takes the place of libraryChanged(): the whole batch counts as one revision, and
        // the save starts now instead of after the delay. The dirty flag must be set first, since
        // saveLibrary() does nothing without it.
        ++mRevision;
        mDirty = true;
        saveLibrary();
    }
    return added;
}

QSet<QString> VLEmbeddedCore::locationKeys() const
{
    QSet<QString> keys;
    keys.reserve(qsizetype(library.tracks.size()));
    // Tracks without a location are left out, so they do not all share the key of an empty text.
    for (const auto& [id, track] : library.tracks)
        if (!track.texts.utf8(VLEmbeddedTrackData::LocationText).empty())
            keys.insert(VLLocationKey(track.location()));
    return keys;
}

void VLEmbeddedCore::addToPlaylist(const QList<QUrl>& files, int playlistId)
{
    // The list is looked up first, so an unknown id throws before any file is added to the
    // library.
    auto& list = playlist(playlistId);
    std::vector<int> ids;
    // All files go through the library before the list is touched. If one is refused, the list
    // stays as it was, but the files before it remain in the library.
    for (const QUrl& url : files)
        ids.push_back(addLocation(url));
    if (list.master || &list == library.mainPlaylist())
        return; // a track of the library is in these lists already
    for (int id : ids)
        library.append(list, id);
    // The playing track was the list's last: what follows it now is made ready.
    if (playlistId == currentPlaylistID && state != VLPlayerState::Stopped && mQueuedEntryID == 0)
        queueNextSound();
    libraryChanged();
}

int VLEmbeddedCore::makePlaylist(const QString& name)
{
    requireRunning();
    auto list = std::make_unique<VLEmbeddedPlaylistData>();
    list->id = library.nextPlaylistID++;
    list->persistentID = library.makePersistentID();
    list->name = name;
    // The id is copied because the pointer is empty once the list has been moved into the library.
    int id = list->id;
    library.playlists.insert(library.playlists.begin(), std::move(list));
    libraryChanged();
    return id;
}

void VLEmbeddedCore::removePlaylist(int playlistId)
{
    auto& list = playlist(playlistId);
    if (list.master)
        throw VLScriptingError(
            QStringLiteral("iTunes got an error: the library cannot be deleted"));
    // Playback stops while the list still exists; the erase below destroys it, and the reference
    // to it must not be used afterwards.
    if (currentPlaylistID == playlistId)
        stopPlayback();
    std::erase_if(library.playlists, [playlistId](const auto& p) { return p->id == playlistId; });
    libraryChanged();
}

void VLEmbeddedCore::removeEntry(int playlistId, uint64_t entryId)
{
    auto& list = playlist(playlistId);
    size_t index = entryIndex(list, entryId);
    int trackId = list.entries[index].trackId;
    // Deleting from the master list removes the track itself, so playback stops whichever list it
    // is playing from. In any other list only this entry goes, and playback stops only when this
    // very entry is playing; another entry of the same track plays on.
    if (list.master) {
        if (currentTrackID == trackId)
            stopPlayback();
        library.removeTrack(trackId);
    } else {
        if (currentPlaylistID == playlistId && currentEntryID == entryId)
            stopPlayback();
        list.entries.erase(list.entries.begin() + long(index));
        // The sound made ready to follow the playing one must not be the entry just removed.
        if (entryId == mQueuedEntryID)
            queueNextSound();
    }
    libraryChanged();
}

void VLEmbeddedCore::shuffleEntries(VLEmbeddedPlaylistData& list)
{
    std::shuffle(list.entries.begin(), list.entries.end(), random);
    if (list.id != currentPlaylistID || state == VLPlayerState::Stopped)
        return;
    auto current =
        std::find_if(list.entries.begin(), list.entries.end(),
                     [this](const VLEmbeddedEntry& e) { return e.entryId == currentEntryID; });
    // The playing entry moves to the front and the ones before it shift back by one, so all the
    // others follow it. With C playing, A B C D becomes C A B D.
    if (current != list.entries.end())
        std::rotate(list.entries.begin(), current, current + 1);
}

void VLEmbeddedCore::setShuffle(int playlistId, bool shuffle)
{
    auto& list = playlist(playlistId);
    // Turning shuffle on when it is on already does not shuffle again.
    if (list.shuffle == shuffle)
        return;
    list.shuffle = shuffle;
    if (shuffle)
        shuffleEntries(list);
    else
        std::sort(
            list.entries.begin(), list.entries.end(),
            [](const VLEmbeddedEntry& a, const VLEmbeddedEntry& b) { return a.order < b.order; });
    // The entry that follows the playing one may now be another, so the sound made ready for it is
    // chosen afresh.
    if (playlistId == currentPlaylistID)
        queueNextSound();
}

void VLEmbeddedCore::setRepeat(int playlistId, VLSongRepeat repeat)
{
    playlist(playlistId).repeat = repeat;
    if (playlistId == currentPlaylistID)
        queueNextSound();
}

void VLEmbeddedCore::setRating(int trackId, int rating)
{
    auto& data = track(trackId);
    rating = std::clamp(rating, 0, 100);
    // The comparison comes after the clamp: asking for 130 on a track rated 100 changes nothing
    // and causes no save.
    if (data.rating == rating)
        return;
    data.rating = rating;
    libraryChanged(LibraryChange::Statistics);
}

// Answers false instead of throwing, as the handler registered with the workspace expects a plain
// yes or no. A file the library lacks is added first and stays there even if playing it fails.
bool VLEmbeddedCore::openFile(const QString& path)
{
    if (!running)
        return false;
    try {
        int id = addLocation(QUrl::fromLocalFile(path));
        auto* main = library.mainPlaylist();
        if (!main)
            return false;
        // Playback needs an entry of a list, not just a track, so the track's first entry in the
        // main list is looked up.
        for (const auto& item : main->entries)
            if (item.trackId == id) {
                play(main->id, item.entryId);
                return true;
            }
    } catch (const VLScriptingError&) {
    }
    return false;
}
