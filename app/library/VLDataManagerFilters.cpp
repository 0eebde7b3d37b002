/*
 * Narrows the album index in two stages: the chosen playlist first, then the search text. The
 * playlist stage leaves its result as a snapshot that each search starts from, and applying a
 * playlist discards an earlier search, so callers that want both apply the playlist first. Both
 * stages end in sortFlow, which orders the shown albums and queues the view's reload. Reveal and
 * the data source use positions in that sorted list.
 */
#include "VLDataManager.h"
#include "VLDataManagerDelegate.h"
#include "VLImageFlowBrowser.h"
#include "log/VLLog.h"

#include <QSet>

void VLDataManager::applyFilterWithPlaylistID(qint64 playlistID)
{
    int index = 0;
    if (playlistID >= 0) {
        for (qsizetype i = 0; i < mPlaylistsArray.size(); ++i) {
            const VLPlaylistRecord& playlist = mPlaylistsArray.at(i);
            if (playlist.hasPlaylistID && playlist.playlistID == playlistID) {
                index = int(i);
                break;
            }
        }
    }
    applyFilterWithPlaylist(index);
}

void VLDataManager::applyFilterWithPlaylist(int index)
{
    // With 3 playlists, 7 becomes 2 and -1 becomes 0. With none, the inner max keeps the upper
    // bound at 0 rather than -1, since std::clamp needs low <= high.
    mCurrentPlaylistIndex = std::clamp(index, 0, std::max(0, int(mPlaylistsArray.size()) - 1));
    mFilteredFlowItemsArray = mFlowItemsArray;
    // Dropped before the early returns, so that a later search there falls back to the whole
    // index, not to another playlist's albums.
    mTempFlowItemsArray.reset();

    if (mFlowItemsArray.isEmpty()) {
        // An empty library is no fault (a first start, music still being added): only tracks
        // that make no album at all are worth a line.
        if (mAllTracks->size() > 0)
            VLSystemLog(QStringLiteral("No flow items! Bailing out..."));
        // This path skips sortFlow, so the reload has to be requested here.
        mBrowser.reloadData(); // the row shows that there is nothing
        return;
    }
    if (mPlaylistsArray.isEmpty()) {
        // Every album is shown; the view still gets them in order.
        sortFlow();
        return;
    }

    const QList<qint64>& ids = mPlaylistsArray.at(mCurrentPlaylistIndex).trackIDs;
    const QSet<qint64> inPlaylist(ids.cbegin(), ids.cend());
    VLImageFlowItemList kept;
    for (const VLImageFlowItemRef& item : std::as_const(mFlowItemsArray)) {
        for (const VLTrackRef& track : item->tracks()) {
            // One matching track keeps the whole album, and the break keeps it from being added
            // twice.
            if (track->has(VLTrackRecord::Key::TrackID) && inPlaylist.contains(track->trackID())) {
                kept.append(item);
                break;
            }
        }
    }
    mFilteredFlowItemsArray = kept;
    // Moved only after the copy above; the other order would show an empty row.
    mTempFlowItemsArray = std::move(kept);
    sortFlow();
}

void VLDataManager::applyFilterWithSearchString(const QString& text)
{
    // Tests whether a snapshot exists, not whether it has albums: a playlist with no matching
    // album stays empty under a search. Starting here also brings albums back when the text gets
    // shorter.
    const VLImageFlowItemList& source =
        mTempFlowItemsArray ? *mTempFlowItemsArray : mFlowItemsArray;
    if (text.isEmpty()) {
        mFilteredFlowItemsArray = source;
    } else {
        const QByteArray needle = VLImageFlowItem::foldedSearchText(text);
        VLImageFlowItemList kept;
        for (const VLImageFlowItemRef& item : source) {
            if (item->keywordsContain(needle))
                kept.append(item);
        }
        mFilteredFlowItemsArray = std::move(kept);
    }
    sortFlow();
}

int VLDataManager::playlistIndex()
{
    mCurrentPlaylistIndex =
        std::clamp(mCurrentPlaylistIndex, 0, std::max(0, int(mPlaylistsArray.size()) - 1));
    return mCurrentPlaylistIndex;
}

QStringList VLDataManager::nameOfUserPlaylists() const
{
    QStringList names;
    for (const VLPlaylistRecord& playlist : mPlaylistsArray)
        names.append(playlist.name);
    return names;
}

bool VLDataManager::isUserPlaylist(int index) const
{
    return index >= 0 && index < mPlaylistsArray.size() &&
           mPlaylistsArray.at(index).distinguishedKind != 4;
}

qint64 VLDataManager::playlistID() const
{
    if (mCurrentPlaylistIndex < 0 || mCurrentPlaylistIndex >= mPlaylistsArray.size())
        return -1;
    return mPlaylistsArray.at(mCurrentPlaylistIndex).playlistID;
}

// ---- Reveal and the cover-flow data source ----

int VLDataManager::revealAlbumWithTrackID(const QString& persistentID, int playlistIndex)
{
    // Rows are those of the chosen playlist, so a position found for another one would select the
    // wrong album.
    if (playlistIndex != mCurrentPlaylistIndex)
        return -1;
    for (qsizetype i = 0; i < mFilteredFlowItemsArray.size(); ++i) {
        for (const VLTrackRef& track : mFilteredFlowItemsArray.at(i)->tracks()) {
            if (track->hasPersistentID(persistentID)) {
                mBrowser.setSelectedIndex(int(i));
                return int(i);
            }
        }
    }
    return -1;
}

void VLDataManager::delayedReveal(int index)
{
    mBrowser.setSelectedIndex(index);
}

VLImageFlowItemRef VLDataManager::imageFlowItemAtIndex(int index) const
{
    if (mFilteredFlowItemsArray.isEmpty()) {
        VLSystemLog(QStringLiteral("Index out of bounds! returning nil"));
        return nullptr;
    }
    // A negative index also gives the last album: with 5 shown, both -1 and 9 give the one at 4.
    if (index < 0 || index >= mFilteredFlowItemsArray.size())
        return mFilteredFlowItemsArray.last();
    return mFilteredFlowItemsArray.at(index);
}

void VLDataManager::imageFlowCellWasDoubleClickedAtIndex(int)
{
    if (mBrowser.isFullScreen())
        mBrowser.showMenu();
    else
        mDelegate.showHideSplitView();
}
