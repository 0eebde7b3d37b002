// Playing lists of library tracks and the jukebox queue, through the temporary playlist.
#include "VLPlayer.h"
#include "VLPlayerApplication.h"
#include "VLPlayerGuard.h"
#include "VLPlayerPlaylist.h"
#include "VLPlayerSource.h"
#include "VLPlayerTrack.h"
#include "VLScriptingError.h"

#include <algorithm>

namespace
{

// Throws for an empty or invalid location, so the caller's guard ends the whole operation with a
// log entry that names the track.
QUrl urlOf(const VLPlayerTrackRecord& record)
{
    QUrl url(record.location);
    if (record.location.isEmpty() || !url.isValid())
        throw VLScriptingError(
            QStringLiteral("the track %1 has no usable \"Location\"").arg(record.persistentID));
    return url;
}

// One unusable record throws and no list is returned, so callers never add part of a selection. A
// `from` at or past the end gives an empty list.
QList<QUrl> urlsOf(const std::vector<VLPlayerTrackRecord>& records, size_t from = 0)
{
    QList<QUrl> urls;
    for (size_t i = from; i < records.size(); ++i)
        urls.append(urlOf(records[i]));
    return urls;
}

// Deletes the tracks of `playlist` at 0-based indices [from, to), last first.
void removeTracks(VLPlayerPlaylist& playlist, int from, int to)
{
    // Going from the end down keeps the remaining indices valid after each deletion. When `to` is
    // not above `from`, nothing is deleted.
    for (int index = to - 1; index >= from; --index)
        playlist.trackAtIndex(index)->remove();
}

} // namespace

// Found by name, first match in the player's order; null when there is none. Errors from the
// player pass to the caller.
std::shared_ptr<VLPlayerPlaylist> VLPlayer::tempPlaylist()
{
    for (const auto& playlist : librarySource()->playlists())
        if (playlist->name() == kTempPlaylistName)
            return playlist;
    return nullptr;
}

// Reuses a playlist of that name, with whatever tracks it still holds, so callers that need an
// empty one must clear or remove it first.
std::shared_ptr<VLPlayerPlaylist> VLPlayer::makeTempPlaylist()
{
    if (auto existing = tempPlaylist())
        return existing;
    return mITunes->makePlaylist(kTempPlaylistName, *librarySource());
}

void VLPlayer::removeTempPlaylist()
{
    if (auto playlist = tempPlaylist())
        playlist->remove();
}

// isStopped() comes first because a stopped player may have no current playlist to ask. A paused
// queue still counts as current.
bool VLPlayer::currentPlaylistIsTemp()
{
    return !isStopped() && mITunes->currentPlaylist()->name() == kTempPlaylistName;
}

// Replaces the queue and plays the chosen track. If the queue is already current, its current
// track stays until the new one has started, so playback does not lose its track midway.
void VLPlayer::playTracks(const std::vector<VLPlayerTrackRecord>& tracks, int selectedIndex)
{
    VLGuardedVoid([&] {
        auto temp = makeTempPlaylist();
        bool playing = currentPlaylistIsTemp();
        // Built before any track is deleted, so a bad location leaves the old queue intact.
        QList<QUrl> urls = urlsOf(tracks);
        int current = playing ? mITunes->currentTrack()->index() : 0;
        // Locations count from 1. With the old track kept at location 1, selectedIndex 0 is at
        // location 2; in an emptied playlist it is at location 1.
        int offset = playing ? 2 : 1;
        for (int location = temp->trackCount(); location >= 1; --location)
            if (location != current)
                temp->trackAtLocation(location)->remove();
        mITunes->add(urls, *temp);
        temp->trackAtLocation(selectedIndex + offset)->playOnce(false);
        if (playing) {
            // The old track is still first; it can go now that the chosen one plays.
            temp->trackAtIndex(0)->remove();
            if (temp->shuffle()) {
                temp->setShuffle(false);
                temp->setShuffle(true);
            }
        }
    });
}

void VLPlayer::playPlaylist(int playlistID, const QString& trackID)
{
    VLGuardedVoid([&] {
        std::shared_ptr<VLPlayerPlaylist> found;
        for (const auto& playlist : librarySource()->userPlaylists())
            if (playlist->id() == playlistID) {
                found = playlist;
                break;
            }
        if (!found)
            throw VLScriptingError(
                QStringLiteral("iTunes got an error: no playlist with id %1").arg(playlistID));
        found->trackWithPersistentID(trackID)->playOnce(false);
    });
    // Comes after the other playlist has been started, so the temporary one is normally no longer
    // playing when deleted. It stands outside the guard and runs after a logged error too.
    deleteTempPlaylist();
}

void VLPlayer::shuffleLibrary()
{
    VLGuardedVoid([&] {
        auto library = mainLibraryPlaylist();
        library->setShuffle(true);
        library->playOnce(false);
        mITunes->nextTrack();
    });
    deleteTempPlaylist();
}

void VLPlayer::shuffleSelection(const std::vector<std::vector<VLPlayerTrackRecord>>& lists)
{
    VLGuardedVoid([&] {
        // Removing the old playlist first means makeTempPlaylist() creates an empty one, so
        // earlier queue entries do not mix with the selection.
        removeTempPlaylist();
        auto temp = makeTempPlaylist();
        QList<QUrl> urls;
        for (const auto& list : lists)
            urls.append(urlsOf(list));
        mITunes->add(urls, *temp);
        temp->setShuffle(true);
        temp->playOnce(false);
        mITunes->nextTrack();
    });
}

void VLPlayer::deleteTempPlaylist()
{
    if (isRunning())
        VLGuardedVoid([&] { removeTempPlaylist(); });
}

// Appends the tracks from selectedIndex to the end without starting playback. Of five tracks,
// index 3 queues the last two; the clamp makes -1 queue all five and 9 queue none.
void VLPlayer::queueTracks(const std::vector<VLPlayerTrackRecord>& tracks, int selectedIndex)
{
    VLGuardedVoid([&] {
        auto temp = makeTempPlaylist();
        size_t from = size_t(std::clamp<qsizetype>(selectedIndex, 0, qsizetype(tracks.size())));
        mITunes->add(urlsOf(tracks, from), *temp);
    });
}

void VLPlayer::addTrackToJukebox(const VLPlayerTrackRecord& track, bool playNext)
{
    try {
        auto temp = makeTempPlaylist();
        bool stopped = isStopped();
        // Read before the track is added, since the branches depend on what was current until now.
        bool playing = currentPlaylistIsTemp();
        QList<QUrl> urls{urlOf(track)};
        if (!playNext || stopped) {
            mITunes->add(urls, *temp);
            // A queue that does not play holds only what played before (the track kept by
            // Clear Queue, a queue played to its end): the pick itself takes over playback.
            if (!playing)
                temp->trackAtLocation(temp->trackCount())->playOnce(false);
        } else if (playing) {
            // To insert after the current track, the tail is saved, deleted and added again behind
            // the pick. With B current in A B C D, current is 2, indices 2 and 3 are set aside,
            // and the queue becomes A B X C D. The locations must be read before removeTracks()
            // deletes the tracks.
            int current = indexOfCurrentTrack();
            int count = temp->trackCount();
            QList<QUrl> following;
            for (int index = current; index < count; ++index)
                following.append(temp->trackAtIndex(index)->location());
            removeTracks(*temp, current, count);
            mITunes->add(urls, *temp);
            if (!following.isEmpty())
                mITunes->add(following, *temp);
        } else {
            // Another playlist is current: the pick joins the queue and that playlist goes on.
            mITunes->add(urls, *temp);
        }
    } catch (const std::exception& e) {
        VLLogf(0, QStringLiteral("Add Track To Jukebox: %@"), QString::fromUtf8(e.what()));
    }
}

void VLPlayer::clearQueue()
{
    try {
        auto temp = tempPlaylist();
        if (!temp)
            return;
        if (isPlaying() && currentPlaylistIsTemp()) {
            int current = indexOfCurrentTrack();
            // Keeps just the playing track. For track 3 of 5, the first call deletes indices 1 and
            // 0, which moves the playing track to index 0; the count, read again as 3, then lets
            // the second call delete indices 2 and 1.
            removeTracks(*temp, 0, current - 1);
            removeTracks(*temp, 1, temp->trackCount());
        } else {
            // Nothing in the queue is playing (paused counts too), so the whole playlist can go.
            temp->remove();
        }
    } catch (const std::exception& e) {
        VLLogf(0, QStringLiteral("Clear Queue: %@"), QString::fromUtf8(e.what()));
    }
}

QStringList VLPlayer::upcomingTracksOfPlaylist(int)
{
    return VLGuarded(QStringList(), [&] {
        QStringList upcoming;
        if (!isRunning() || isStopped() || !currentPlaylistIsTemp())
            return upcoming;
        auto tracks = mITunes->currentPlaylist()->tracks();
        // The 1-based index of the current track is the 0-based index of the next, so the list
        // starts just after it. Both texts go into one arg() call, so a "%2" inside an artist's
        // name is not replaced.
        for (size_t index = size_t(indexOfCurrentTrack()); index < tracks.size(); ++index)
            upcoming.append(
                QStringLiteral("%1 - %2").arg(tracks[index]->artist(), tracks[index]->name()));
        return upcoming;
    });
}

// Offset 0 is the next track, matching the entries of upcomingTracksOfPlaylist(): with track 3
// current, offset 1 plays index 4, the fifth track. An offset past the end throws and is logged.
void VLPlayer::playUpcoming(int offset)
{
    VLGuardedVoid([&] {
        if (!isRunning() || isStopped() || !currentPlaylistIsTemp())
            return;
        mITunes->currentPlaylist()->trackAtIndex(indexOfCurrentTrack() + offset)->playOnce(false);
    });
}
