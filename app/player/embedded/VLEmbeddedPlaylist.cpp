/*
 * Answers questions about a playlist by looking it up in the shared core by id when asked, so the
 * object keeps no copy that could go stale. Reads and changes alike run under the core's lock,
 * which is held until the method returns. Tracks go out as new handles that name a playlist id and
 * an entry id, not as pointers into the library; settings, playback and removal are passed on to
 * the core.
 */
#include "VLEmbeddedPlaylist.h"

#include "VLEmbeddedCore.h"
#include "VLEmbeddedTrack.h"
#include "player/VLScriptingError.h"

VLEmbeddedPlaylist::VLEmbeddedPlaylist(std::shared_ptr<VLEmbeddedCore> core, int playlistId)
    : mCore(std::move(core)), mPlaylistId(playlistId)
{
}

// Neither takes the lock nor checks that the entry exists. Two calls for the same entry give two
// distinct objects, so compare ids, not pointers.
std::shared_ptr<VLPlayerTrack> VLEmbeddedPlaylist::trackFor(uint64_t entryId)
{
    return std::make_shared<VLEmbeddedTrack>(mCore, mPlaylistId, entryId);
}

QString VLEmbeddedPlaylist::name()
{
    VLEmbeddedCore::Lock lock(*mCore);
    return mCore->playlist(mPlaylistId).name;
}

int VLEmbeddedPlaylist::id()
{
    VLEmbeddedCore::Lock lock(*mCore);
    return mCore->playlist(mPlaylistId).id;
}

VLPlaylistSpecialKind VLEmbeddedPlaylist::specialKind()
{
    VLEmbeddedCore::Lock lock(*mCore);
    return mCore->playlist(mPlaylistId).specialKind;
}

bool VLEmbeddedPlaylist::shuffle()
{
    VLEmbeddedCore::Lock lock(*mCore);
    return mCore->playlist(mPlaylistId).shuffle;
}

void VLEmbeddedPlaylist::setShuffle(bool shuffle)
{
    VLEmbeddedCore::Lock lock(*mCore);
    mCore->setShuffle(mPlaylistId, shuffle);
}

VLSongRepeat VLEmbeddedPlaylist::songRepeat()
{
    VLEmbeddedCore::Lock lock(*mCore);
    return mCore->playlist(mPlaylistId).repeat;
}

void VLEmbeddedPlaylist::setSongRepeat(VLSongRepeat mode)
{
    VLEmbeddedCore::Lock lock(*mCore);
    mCore->setRepeat(mPlaylistId, mode);
}

std::vector<std::shared_ptr<VLPlayerTrack>> VLEmbeddedPlaylist::tracks()
{
    VLEmbeddedCore::Lock lock(*mCore);
    std::vector<std::shared_ptr<VLPlayerTrack>> result;
    for (const auto& item : mCore->playlist(mPlaylistId).entries)
        result.push_back(trackFor(item.entryId));
    return result;
}

int VLEmbeddedPlaylist::trackCount()
{
    VLEmbeddedCore::Lock lock(*mCore);
    return int(mCore->playlist(mPlaylistId).entries.size());
}

std::shared_ptr<VLPlayerTrack> VLEmbeddedPlaylist::trackAtIndex(int index)
{
    VLEmbeddedCore::Lock lock(*mCore);
    const auto& list = mCore->playlist(mPlaylistId);
    // The sign is tested before the cast, because -1 as size_t would be a huge number. With 3
    // tracks, indexes 0 to 2 pass and 3 throws.
    if (index < 0 || size_t(index) >= list.entries.size())
        throw VLScriptingError(
            QStringLiteral("iTunes got an error: track index %1 of playlist \"%2\" "
                           "is beyond its %3 tracks")
                .arg(index)
                .arg(list.name)
                .arg(list.entries.size()));
    return trackFor(list.entries[size_t(index)].entryId);
}

std::shared_ptr<VLPlayerTrack> VLEmbeddedPlaylist::trackAtLocation(int location)
{
    // Locations count from 1: location 1 is index 0. Location 0 becomes -1, which trackAtIndex
    // refuses, and its message then names the shifted index. The lock is taken there too.
    return trackAtIndex(location - 1);
}

std::shared_ptr<VLPlayerTrack>
VLEmbeddedPlaylist::trackWithPersistentID(const QString& persistentID)
{
    VLEmbeddedCore::Lock lock(*mCore);
    const auto& list = mCore->playlist(mPlaylistId);
    uint64_t wanted = VLPersistentIDFromString(persistentID);
    // An ID that converts to 0 skips the search and ends in the throw, so it cannot match a track
    // whose persistentID is 0. Entries whose track the library does not find are passed over.
    if (wanted != 0)
        for (const auto& item : list.entries)
            if (auto* track = mCore->library.trackWithID(item.trackId);
                track && track->persistentID == wanted)
                return trackFor(item.entryId);
    throw VLScriptingError(
        QStringLiteral("iTunes got an error: no track with persistent ID \"%1\" in playlist \"%2\"")
            .arg(persistentID, list.name));
}

std::shared_ptr<VLPlayerTrack> VLEmbeddedPlaylist::trackWithID(int id)
{
    VLEmbeddedCore::Lock lock(*mCore);
    const auto& list = mCore->playlist(mPlaylistId);
    // When the track is listed more than once, the first of its entries is the one returned.
    for (const auto& item : list.entries)
        if (item.trackId == id)
            return trackFor(item.entryId);
    throw VLScriptingError(
        QStringLiteral("iTunes got an error: no track with id %1 in playlist \"%2\"")
            .arg(id)
            .arg(list.name));
}

void VLEmbeddedPlaylist::playOnce(bool)
{
    VLEmbeddedCore::Lock lock(*mCore);
    mCore->playPlaylist(mPlaylistId);
}

void VLEmbeddedPlaylist::remove()
{
    VLEmbeddedCore::Lock lock(*mCore);
    mCore->removePlaylist(mPlaylistId);
}
