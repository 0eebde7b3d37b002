#pragma once

#include "VLImageFlowItem.h"
#include "VLLibraryError.h"
#include "VLPlatform.h"
#include "VLPlaylistRecord.h"
#include "VLTrackMap.h"
#include "VLTrackRecord.h"
#include "files/VLMusicFolder.h"

#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class VLDataManagerDelegate;
class VLImageFlowBrowser;
struct VLNotification;

// An album index built ahead of its load (see VLDataManager::preloadLibrary): the offered
// playlists, the albums and the music folder their covers were looked for in.
struct VLLibraryIndex {
    VLMusicFolder folder;
    QList<VLPlaylistRecord> playlists;
    VLImageFlowItemList items;
};

// What one read of the library file gives: every playlist record in file order and the track map.
struct VLLibraryContents {
    QList<VLPlaylistRecord> playlists;
    std::shared_ptr<const VLTrackMap> tracks;
    QString musicFolder;                 // the file's "Music Folder" URL text
    std::optional<VLLibraryIndex> index; // built by a preload; none for a plain read
};

// The program's copy of the media player's library: the track records, the playlists offered to
// the user and the album index with its filtered view, which the cover-flow view shows (it is the
// view's data source).
//
// Threads: everything runs on the main thread except a sync's load (runSync), on the one sync
// worker thread or in detachedSync. The worker reads the file and builds new collections privately;
// it hands them over with repopulateArrays, run on the main thread while it waits, so the main
// thread never sees a half-built index. At most one load runs at a time.
class VLDataManager
{
public:
    // Main thread, at launch. Finds the library file (getLibraryURL), which may ask the user.
    // `delegate` and `browser` outlive the manager.
    VLDataManager(const VLPlatform& platform, VLDataManagerDelegate& delegate,
                  VLImageFlowBrowser& browser);
    // Main thread. Waits for a sync under way, which stops at its next hand-over to the main
    // thread and hands nothing over.
    ~VLDataManager();
    VLDataManager(const VLDataManager&) = delete;
    VLDataManager& operator=(const VLDataManager&) = delete;

    // ---- Loading and sync ----

    // Subscribes libraryEdited to "com.apple.iTunes.sourceSaved" on the distributed centre.
    void installITunesObserver();
    // One load: read, select playlists, build the album index, hand over. Main thread at launch;
    // the sync worker otherwise.
    void processData();
    // The player saved its library: sync now, whether the browser window is visible or not (after
    // the load under way, if any). A save whose "Library Revision" (userInfo) is the one loaded
    // changed nothing the browser shows and starts nothing.
    void libraryEdited(const VLNotification& notification);
    // The player took another library file: finds the file again and loads it on a worker now
    // (after the load under way, if any), from the first playlist, and reveals the playing album
    // even in a visible browser. Main thread.
    void reloadLibrary();
    // One sync on the calling thread (any thread but the main thread); nothing while one is under
    // way.
    void detachedSync();
    // The end of a worker's load, on the main thread: apply the playlist and search again; then,
    // while the browser window is visible, keep the album selected before (the row does not move
    // under the user), else reveal the playing album. Clears isSyncing in every case.
    void endSyncOnMain();
    // The hand-over, on the main thread: replaces the offered playlists, the album index and the
    // track map, drops the playlist snapshot and refreshes the delegate's playlist menu.
    void repopulateArrays(QList<VLPlaylistRecord> playlists, VLImageFlowItemList items,
                          std::shared_ptr<const VLTrackMap> tracks, VLMusicFolder folder = {});
    // The library file's URL: the recent-libraries list, the "iTunesLibraryPath" setting, or the
    // user's choice in the open panel (asked on the main thread; a worker waits for it). Empty
    // when the user cancelled (the delegate was told to terminate). Any thread.
    QUrl getLibraryURL();
    // Reads and parses one library file, on any thread. None and `error` (code -1, the reader's
    // message or "Failed reading file") when it cannot be used.
    static std::optional<VLLibraryContents> dictionaryFromPropertyListURL(const QUrl& url,
                                                                          VLLibraryError& error);
    // Starts reading the library file at `path` on a worker thread, so that the next read of that
    // file (the first load, at launch) takes the result instead of reading it again while the
    // player reads its own copy. Main thread, before the launch; any later read of another file
    // leaves it waiting, and a second call replaces it.
    static void preloadLibrary(const QString& path);
    // The same with the file's contents answered by `read` on the worker (at launch: the records
    // made from those of the player that has just read that file), which then builds the album
    // index too, covers looked for as
    // `musicFolderLocations` (the value of VLMusicFolder::kSettingKey) maps the file's music
    // folder. The first load takes both (the index unless the mapping changed meanwhile) and
    // reads nothing. `read` runs on the worker thread.
    static void preloadLibrary(const QString& path, std::function<VLLibraryContents()> read,
                               QVariantMap musicFolderLocations);
    // Waits for a preload under way and drops it, so that nothing it reads is used after this.
    // Main thread.
    static void dropPreload();

    // The playlists offered to the user out of a file's playlists, the music list first.
    static QList<VLPlaylistRecord> selectPlaylists(const QList<VLPlaylistRecord>& all);

    // The loaded library's "Music Folder" and where it is here (the "MusicFolderLocations"
    // setting at the time of the load).
    const VLMusicFolder& musicFolder() const noexcept { return mMusicFolder; }
    // The first track with a file location in the album index (the one a missing music folder
    // shows first); empty when there is none.
    QString firstFileLocation() const;

    // Every track record of the library, in no particular order.
    VLTrackList allTracks() const;
    // The track map (for lookups by id).
    std::shared_ptr<const VLTrackMap> trackMap() const { return mAllTracks; }
    // A copy of the whole album index.
    VLImageFlowItemList imageFlowItems() const { return mFlowItemsArray; }
    // Any thread.
    QUrl libURL() const;
    bool isSyncing() const noexcept;

    // ---- Album index ----

    // The album index of `tracks` (in their order), skipping disabled and video tracks. Any
    // thread. Covers are looked for where `folder` finds the tracks' files. The albums' search
    // text is left to be built on the first search or by the load (VLImageFlowItem::prepareSearch).
    static VLImageFlowItemList buildIndex(const VLTrackList& tracks,
                                          const VLMusicFolder& folder = {});
    // Sorts the shown albums by album when "SortByAlbum" is on, else by artist.
    void sortFlow();
    // Sort the shown albums in place, then make the view reload (on the main thread, not waiting).
    void sortByAlbum();
    void sortByArtist();
    // Comparisons: negative, 0 or positive as a sorts before, with or after b.
    static int albumSort(const VLImageFlowItem& a, const VLImageFlowItem& b);
    static int artistSort(const VLImageFlowItem& a, const VLImageFlowItem& b);

    // ---- Filters ----

    // Applies the first offered playlist with that "Playlist ID"; a negative or unknown id
    // applies index 0.
    void applyFilterWithPlaylistID(qint64 playlistID);
    // Applies the playlist at `index` (brought within the playlists).
    void applyFilterWithPlaylist(int index);
    // Narrows the playlist's albums to those whose keywords contain `text`, ignoring case and
    // accents.
    void applyFilterWithSearchString(const QString& text);
    // currentPlaylistIndex, brought within the playlist count.
    int playlistIndex();
    int currentPlaylistIndex() const noexcept { return mCurrentPlaylistIndex; }
    // A copy of the offered playlists.
    QList<VLPlaylistRecord> playlists() const { return mPlaylistsArray; }
    QStringList nameOfUserPlaylists() const;
    // YES when the playlist's "Distinguished Kind" is not 4; NO beyond the end.
    bool isUserPlaylist(int index) const;
    // The "Playlist ID" of the chosen playlist (-1 with no playlists).
    qint64 playlistID() const;
    // The albums the cover-flow view shows.
    const VLImageFlowItemList& filteredFlowItems() const noexcept
    {
        return mFilteredFlowItemsArray;
    }

    // ---- Track lists (none where the description says so) ----

    std::optional<VLTrackList> tracksOfCurrentSelection();
    std::optional<QList<VLTrackList>> tracksOfFilteredItems();
    std::optional<VLTrackList> tracksOfItemContainingPeristentID(const QString& persistentID) const;
    std::optional<VLTrackList> allTracksByAlbum() const;
    std::optional<VLTrackList> allTracksByArtist() const;
    std::optional<VLTrackList> allTracksByGenre() const;
    std::optional<VLTrackList> tracksOfItemAtIndex(int index) const;
    // The playlist's tracks in list order; an id the map lacks gives an empty record.
    std::optional<VLTrackList> tracksOfPlaylist(int index) const;
    std::optional<QStringList> nameOfTracksOfCurrentSelection();

    // By "Disc Number", "Track Number" (missing first), then "Name" by the user's locale,
    // ignoring case.
    static VLTrackList sortTracks(VLTrackList tracks);
    // By "Name", case-sensitive, by code point.
    static VLTrackList sortContextual(VLTrackList tracks);

    // ---- Reveal ----

    // The index of the first shown album holding the track, which becomes the view's selection;
    // -1 (selection untouched) when none does or `playlistIndex` is not the chosen playlist.
    int revealAlbumWithTrackID(const QString& persistentID, int playlistIndex);
    // Sets the view's selection to `index` (-1 included: the view ignores it).
    void delayedReveal(int index);

    // ---- Cover-flow data source and delegate ----

    int numberOfItemsInImageFlow() const { return int(mFilteredFlowItemsArray.size()); }
    // The shown album at `index`, or the last one beyond the end; none with no album shown.
    VLImageFlowItemRef imageFlowItemAtIndex(int index) const;
    void imageFlowCellWasDoubleClickedAtIndex(int index);

private:
    struct SyncShared;
    static void load(SyncShared& shared);
    // The read of dictionaryFromPropertyListURL, past its checks and the preloaded result.
    static std::optional<VLLibraryContents> readLibraryFile(const QString& path,
                                                            VLLibraryError& error);
    // A load and its hand-over; the caller has set isSyncing.
    static void runSync(const std::shared_ptr<SyncShared>& shared);
    void startSyncThread();
    // Selects the album `uid` again among the shown albums, or the one now at `index` when it is
    // gone, where the row stands.
    void keepSelectedAlbum(const QString& uid, int index);
    // Builds the search text of `items` from `from` on, a few albums a turn of the main loop, so
    // that the first frame does not wait for it; stops when the index is replaced. Main thread.
    void prepareSearchSoon(VLImageFlowItemList items, qsizetype from = 0);
    QUrl findLibraryURLOnMain();
    std::optional<VLTrackList> narrowedToPlaylist(const VLTrackList& tracks) const;
    const VLImageFlowItem* selectedItem() const;

    VLPlatform mPlatform;
    VLDataManagerDelegate& mDelegate;
    VLImageFlowBrowser& mBrowser;

    VLImageFlowItemList mFlowItemsArray;
    VLImageFlowItemList mFilteredFlowItemsArray;
    std::optional<VLImageFlowItemList> mTempFlowItemsArray;
    QList<VLPlaylistRecord> mPlaylistsArray;
    std::shared_ptr<const VLTrackMap> mAllTracks;
    VLMusicFolder mMusicFolder;
    int mCurrentPlaylistIndex = 0;
    bool mSyncAgain = false;       // a save or reloadLibrary came during a load
    bool mRevealAfterSync = false; // another library: its load reveals, keeps no selection
    // The player's "Library Revision" of the latest save, of the load under way and of the load
    // handed over; none when unknown (the launch, a file changed by something else).
    std::optional<quint64> mSavedRevision;
    std::optional<quint64> mSyncingRevision;
    std::optional<quint64> mLoadedRevision;

    // What the sync worker shares with the manager: the library URL (under a mutex), the
    // syncing and first-load flags, and the owner pointer its main-thread tasks check (cleared
    // when the manager goes away, on the main thread).
    std::shared_ptr<SyncShared> mShared;
};
