/*
 * Reads the media player's library file and keeps the program's copy of it current. A path goes
 * through dictionaryFromPropertyListURL, which takes a preloaded result or parses the file, into
 * load, which settles the album index and passes it to repopulateArrays on the main thread. A sync
 * runs that same load on a worker and finishes in endSyncOnMain, so isSyncing covers both the read
 * and the filters applied after it. A load reaches the manager only through SyncShared::onMain,
 * because the manager may go away meanwhile; the shared state lives on in the tasks that hold it.
 */
#include "VLDataManager.h"

#include "VLDataManagerDelegate.h"
#include "VLDataManagerSync.h"
#include "VLImageFlowBrowser.h"
#include "VLLibraryReader.h"
#include "VLRecentLibraries.h"
#include "alerts/VLAlert.h"
#include "alerts/VLAlerts.h"
#include "defaults/VLUserDefaults.h"
#include "log/VLLog.h"
#include "notifications/VLNotificationCenter.h"
#include "plist/VLPlistError.h"
#include "text/VLFormat.h"
#include "text/VLLocalized.h"
#include "thread/VLMainThread.h"
#include "time/VLClock.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <future>
#include <mutex>
#include <thread>

namespace
{

const QString kSourceSaved = QStringLiteral("com.apple.iTunes.sourceSaved");
// What the embedded player counts its library's changes by, in "sourceSaved"'s userInfo.
const QString kLibraryRevision = QStringLiteral("Library Revision");
const QString kLibraryPathKey = QStringLiteral("iTunesLibraryPath");

} // namespace

VLDataManager::VLDataManager(const VLPlatform& platform, VLDataManagerDelegate& delegate,
                             VLImageFlowBrowser& browser)
    : mPlatform(platform), mDelegate(delegate), mBrowser(browser),
      mAllTracks(std::make_shared<VLTrackMap>()), mShared(std::make_shared<SyncShared>(platform))
{
    // The owner comes first: getLibraryURL reaches the manager through mShared.
    mShared->owner = this;
    mShared->setURL(getLibraryURL());
}

VLDataManager::~VLDataManager()
{
    // The observer holds a bare `this`, so it goes before anything else; a save arriving later can
    // then start no sync on a dying manager.
    mPlatform.distributedCenter.removeObserver(this);
    mShared->close();
}

bool VLDataManager::isSyncing() const noexcept
{
    return mShared->isSyncing.load();
}

QUrl VLDataManager::libURL() const
{
    return mShared->url();
}

void VLDataManager::installITunesObserver()
{
    mPlatform.distributedCenter.addObserver(this, kSourceSaved,
                                            [this](const VLNotification& n) { libraryEdited(n); });
}

// ---- Finding the file ----

QUrl VLDataManager::getLibraryURL()
{
    QUrl url;
    // The lambda fills a local by reference, so this relies on onMain returning only after it has
    // run. If it never runs, the URL stays empty.
    mShared->onMain([&](VLDataManager& manager) { url = manager.findLibraryURLOnMain(); });
    return url;
}

QUrl VLDataManager::findLibraryURLOnMain()
{
    // The recent-libraries list wins over the stored setting, which counts only when the list
    // names no file. The panel is the last resort.
    if (const auto recent = VLRecentLibraryPath(VLRecentLibrariesPath()))
        return QUrl::fromLocalFile(*recent);

    const QString stored = mPlatform.defaults.stringForKey(kLibraryPathKey);
    if (!stored.isEmpty())
        return QUrl::fromLocalFile(stored);

    VLOpenPanelRequest request;
    request.title = QStringLiteral("Where is your iTunes music library?");
    request.directory = QDir::homePath();
    request.fileTypes = {QStringLiteral("xml")};
    request.fileTypesName = VLLocalized("Library files");
    const std::optional<QString> chosen = mPlatform.alerts.runOpenPanel(request);
    // The empty URL is the sign of a cancel: load stops its retries on it and shows no alert.
    if (!chosen) {
        mDelegate.terminate();
        return {};
    }
    // Links are followed to the library file itself.
    const QString canonical = QFileInfo(*chosen).canonicalFilePath();
    // canonicalFilePath is empty when the file does not exist; the path as chosen is kept then.
    const QString path = canonical.isEmpty() ? *chosen : canonical;
    try {
        mPlatform.defaults.setObject(kLibraryPathKey, path);
    } catch (const std::exception& e) {
        // A setting that cannot be stored is only logged; this run goes on with the chosen path.
        VLSystemLog(VLFormat("Could not store the library path: %@", e.what()));
    }
    // The player takes the file as its library, so that what it plays and what is shown agree.
    if (mDelegate.adoptLibrary(path))
        if (const auto adopted = VLRecentLibraryPath(VLRecentLibrariesPath()))
            return QUrl::fromLocalFile(*adopted);
    return QUrl::fromLocalFile(path);
}

// ---- Reading ----

namespace
{

// A read started ahead of the first load (preloadLibrary).
struct Preload {
    // Guards `path` and `result` together, so that a result is not taken for the wrong file.
    std::mutex mutex;
    QString path;
    std::future<std::pair<std::optional<VLLibraryContents>, VLLibraryError>> result;
};

Preload& preloaded()
{
    static Preload preload;
    return preload;
}

} // namespace

void VLDataManager::preloadLibrary(const QString& path)
{
    Preload& preload = preloaded();
    std::lock_guard lock(preload.mutex);
    preload.path = path;
    // Assigning over an unfinished std::async future waits for its task, here with the mutex held.
    preload.result = std::async(std::launch::async, [path] {
        VLLibraryError error{-1, VLLibraryError::Domain, QStringLiteral("Failed reading file")};
        auto contents = readLibraryFile(path, error);
        return std::make_pair(std::move(contents), error);
    });
}

void VLDataManager::preloadLibrary(const QString& path, std::function<VLLibraryContents()> read,
                                   QVariantMap musicFolderLocations)
{
    Preload& preload = preloaded();
    std::lock_guard lock(preload.mutex);
    preload.path = path;
    // An exception thrown in this task is kept in the future and comes out of get() in
    // dictionaryFromPropertyListURL; load catches it there if it is a std::exception.
    preload.result = std::async(
        std::launch::async, [read = std::move(read), locations = std::move(musicFolderLocations)] {
            VLLibraryContents contents = read();
            VLLibraryIndex index;
            // The folder is stored with the index so that load can compare it with the one the
            // settings give by then, and build the index again if they differ.
            index.folder = VLMusicFolder::fromLocations(locations, contents.musicFolder);
            index.playlists = selectPlaylists(contents.playlists);
            index.items = buildIndex(contents.tracks->records(), index.folder);
            contents.index = std::move(index);
            return std::make_pair(std::optional(std::move(contents)), VLLibraryError{});
        });
}

void VLDataManager::dropPreload()
{
    Preload& preload = preloaded();
    std::unique_lock lock(preload.mutex);
    // The future is moved out under the lock and waited for outside it, so a long read does not
    // hold up others at the mutex.
    auto result = std::move(preload.result);
    preload.path.clear();
    lock.unlock();
    // Not valid when no preload was started or its result was already taken; waiting on such a
    // future is undefined.
    if (result.valid())
        result.wait();
}

std::optional<VLLibraryContents> VLDataManager::dictionaryFromPropertyListURL(const QUrl& url,
                                                                              VLLibraryError& error)
{
    error = VLLibraryError{-1, VLLibraryError::Domain, QStringLiteral("Failed reading file")};
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    // Refuses URLs that are not local, missing files and directories, with the general error set
    // above.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    {
        Preload& preload = preloaded();
        std::unique_lock lock(preload.mutex);
        // The paths must match as text. A result is handed out once: moving it leaves an invalid
        // future, so the next read of the same path goes to the file.
        if (preload.result.valid() && preload.path == path) {
            auto future = std::move(preload.result);
            preload.path.clear();
            // Unlocked before get(), which may block for the rest of the read.
            lock.unlock();
            // A failed preload is returned as a failure, not retried here; load's next try then
            // reads the file itself.
            auto [contents, preloadError] = future.get();
            error = preloadError;
            return std::move(contents);
        }
    }
    return readLibraryFile(path, error);
}

std::optional<VLLibraryContents> VLDataManager::readLibraryFile(const QString& path,
                                                                VLLibraryError& error)
{
    try {
        VLLibraryReader::Result result =
            VLLibraryReader::readFile(QFile::encodeName(path).toStdString());
        error = {};
        return VLLibraryContents{std::move(result.playlists), std::move(result.tracks),
                                 std::move(result.musicFolder)};
    } catch (const VLPlistError& e) {
        // Only an error with a line number replaces the caller's general text; without one,
        // "Failed reading file" stays.
        if (e.line() > 0)
            error.description = QString::fromUtf8(e.what());
    } catch (const std::runtime_error& e) {
        error.description = QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

// Keeps file order except for the music list. Kinds not named in the switch are offered, 4 among
// them.
QList<VLPlaylistRecord> VLDataManager::selectPlaylists(const QList<VLPlaylistRecord>& all)
{
    QList<VLPlaylistRecord> offered;
    for (const VLPlaylistRecord& playlist : all) {
        if (playlist.master || playlist.hidden)
            continue;
        if (playlist.name == QLatin1String("Vellicor"))
            continue;
        switch (playlist.distinguishedKind) {
        case 2: // movies
        case 3: // TV shows
        case 20:
        case 22:
        case 66: // downloaded movies
        case 67: // downloaded TV shows
            continue;
        default:
            offered.append(playlist);
        }
    }
    // The music list is the whole library (index 0) wherever the file has it: newer players write
    // their "Downloaded" lists before it.
    const auto music = std::find_if(offered.begin(), offered.end(), [](const auto& playlist) {
        return playlist.distinguishedKind == 4;
    });
    // Moves one entry to the front and keeps the order of the rest: A, B, Music, C becomes Music,
    // A, B, C.
    if (music != offered.end())
        std::rotate(offered.begin(), music, music + 1);
    return offered;
}

// ---- One load ----

void VLDataManager::processData()
{
    load(*mShared);
}

void VLDataManager::load(SyncShared& shared)
{
    // Read once, since the flag is cleared on every way out. It decides on the retries, the alert
    // and who builds the search text.
    const bool firstLoad = shared.firstLoad.load();
    // Looks for the file again; empty when the user cancelled or the manager is gone.
    const auto findAgain = [&shared] {
        QUrl url;
        shared.onMain([&](VLDataManager& manager) { url = manager.findLibraryURLOnMain(); });
        shared.setURL(url);
        return url;
    };
    try {
        VLLibraryError error;
        QUrl url = shared.url();
        std::optional<VLLibraryContents> contents = dictionaryFromPropertyListURL(url, error);
        if (!contents) {
            VLSystemLog(
                VLFormat("Could not get any data out of XML file. Error: %@", error.description));
            VLSystemLog(QStringLiteral("Checking if database location changed since launch..."));
            url = findAgain();
            if (!url.isEmpty())
                contents = dictionaryFromPropertyListURL(url, error);
        }
        // Only the first load insists: after the two reads above come up to five more, each
        // failure followed by half a second's pause, so at most seven reads and 2.5 seconds of
        // pauses.
        if (!contents && firstLoad && !url.isEmpty()) {
            for (int attempt = 0; attempt < 5 && !contents; ++attempt) {
                url = findAgain();
                if (url.isEmpty())
                    break;
                contents = dictionaryFromPropertyListURL(url, error);
                if (!contents)
                    shared.onMain([](VLDataManager& m) { m.mPlatform.clock.blockFor(0.5); });
            }
            if (!contents && !url.isEmpty()) {
                const QString path = url.toLocalFile();
                shared.onMain([&](VLDataManager& m) {
                    VLAlert(m.mPlatform.alerts,
                            VLLocalized("Could not generate any data from iTunes library file at "
                                        "path:") +
                                path);
                    m.mDelegate.terminate();
                });
            }
        }
        // Returning before the hand-over leaves the library loaded earlier in place, so a failed
        // sync takes nothing away from the user.
        if (!contents) {
            if (!firstLoad) {
                VLSystemLog(QStringLiteral("Still nothing. Cancelling sync..."));
                VLSystemLog(VLFormat("Error: %@", error.description));
            }
            shared.firstLoad = false;
            return;
        }

        VLMusicFolder folder;
        // The settings are read on the main thread, at load time, so a mapping changed since the
        // preload is noticed below.
        shared.onMain([&](VLDataManager& manager) {
            folder = VLMusicFolder::fromDefaults(manager.mPlatform.defaults, contents->musicFolder);
        });
        std::optional<VLLibraryIndex>& index = contents->index;
        if (!index || index->folder != folder)
            index = VLLibraryIndex{folder, selectPlaylists(contents->playlists),
                                   buildIndex(contents->tracks->records(), folder)};
        // A load on a worker builds the search text there; the first load, which the first
        // frame waits for, leaves it to the main loop's next turns.
        if (!firstLoad)
            for (const VLImageFlowItemRef& item : std::as_const(index->items))
                item->prepareSearch();
        VLLogf(2, QStringLiteral("Library read: %@ albums, %@ tracks"), int(index->items.size()),
               int(contents->tracks->size()));
        shared.onMain([&](VLDataManager& manager) {
            // The first load knows no revision. With none here, the next save that carries one
            // compares unequal and starts a sync.
            manager.mLoadedRevision = firstLoad ? std::nullopt : manager.mSyncingRevision;
            // The items are copied, not moved: the list kept for prepareSearchSoon must share its
            // data with mFlowItemsArray, which is how that method knows the index is still
            // current.
            manager.repopulateArrays(std::move(index->playlists), index->items,
                                     std::move(contents->tracks), std::move(folder));
            if (firstLoad)
                manager.prepareSearchSoon(std::move(index->items));
        });
    } catch (const std::exception& e) {
        VLSystemLog(VLFormat("Error processing data: %@", e.what()));
    }
    // Reached after an exception too, so every later load counts as a sync.
    shared.firstLoad = false;
}

void VLDataManager::repopulateArrays(QList<VLPlaylistRecord> playlists, VLImageFlowItemList items,
                                     std::shared_ptr<const VLTrackMap> tracks, VLMusicFolder folder)
{
    mMusicFolder = std::move(folder);
    mPlaylistsArray = std::move(playlists);
    // mFilteredFlowItemsArray is left alone here, because endSyncOnMain still looks up the
    // selected album in the old one.
    mFlowItemsArray = std::move(items);
    // Keeps mAllTracks from ever being null, which allTracks relies on.
    mAllTracks = tracks ? std::move(tracks) : std::make_shared<VLTrackMap>();
    mTempFlowItemsArray.reset();
    mDelegate.refreshPlaylistsMenu();
}

void VLDataManager::prepareSearchSoon(VLImageFlowItemList items, qsizetype from)
{
    // With 300 albums the turns cover 0 to 127, 128 to 255 and 256 to 299.
    constexpr qsizetype kAlbumsPerTurn = 128;
    mPlatform.mainThread.perform(
        [shared = mShared, items = std::move(items), from] {
            VLDataManager* manager = shared->owner;
            // isSharedWith compares the lists' data, not their contents: once another load has
            // replaced the index, the chain of turns ends here.
            if (!manager || !manager->mFlowItemsArray.isSharedWith(items))
                return;
            const qsizetype end = std::min(items.size(), from + kAlbumsPerTurn);
            // `items` is const inside the lambda, so indexing does not detach it; a detached copy
            // would fail the check above on the next turn.
            for (qsizetype i = from; i < end; ++i)
                items[i]->prepareSearch();
            if (end < items.size())
                manager->prepareSearchSoon(items, end);
        },
        false);
}

QString VLDataManager::firstFileLocation() const
{
    for (const VLImageFlowItemRef& item : mFlowItemsArray)
        for (const VLTrackRef& track : item->tracks())
            if (!track->isStream() && !VLMusicFolder::pathOfFileURL(track->location()).isEmpty())
                return track->location();
    return {};
}

VLTrackList VLDataManager::allTracks() const
{
    return mAllTracks->records();
}

// ---- Sync ----

void VLDataManager::libraryEdited(const VLNotification& notification)
{
    const QVariant revision = notification.userInfo.value(kLibraryRevision);
    // Cleared first, so a save without a revision is not taken for the one before it; such a save
    // always leads to a load.
    mSavedRevision.reset();
    if (revision.canConvert<quint64>()) {
        mSavedRevision = revision.toULongLong();
        // With 41 loaded, a save of 42 starts a sync; once that is handed over, a repeated 42 ends
        // here.
        if (mSavedRevision == mLoadedRevision)
            return;
    }
    if (isSyncing())
        mSyncAgain = true;
    else
        startSyncThread();
}

void VLDataManager::reloadLibrary()
{
    mShared->setURL(getLibraryURL());
    mCurrentPlaylistIndex = 0;
    // A revision counted for the former library says nothing about this one.
    mSavedRevision.reset();
    mRevealAfterSync = true;
    if (isSyncing())
        mSyncAgain = true;
    else
        startSyncThread();
}

void VLDataManager::startSyncThread()
{
    // Fixed at the start: a save during the load moves mSavedRevision on, while this still names
    // what the load was started for.
    mSyncingRevision = mSavedRevision;
    // The last worker has handed its end over (isSyncing is clear) and is ending.
    if (mShared->worker.joinable())
        mShared->worker.join();
    // Under way from here, not from when the worker first runs: a save or another library in
    // between must wait for this load, not join a worker that may be waiting for this thread.
    mShared->isSyncing = true;
    mShared->worker = std::thread([shared = mShared] { runSync(shared); });
}

void VLDataManager::detachedSync()
{
    // Test and set in one step, so of two callers at once only one runs the load.
    if (!mShared->isSyncing.exchange(true))
        runSync(mShared);
}

void VLDataManager::runSync(const std::shared_ptr<SyncShared>& shared)
{
    load(*shared);
    if (shared->isClosed())
        return; // the manager is gone: nothing is handed over
    // Does not wait for the task: endSyncOnMain may call startSyncThread, which joins this worker,
    // and the two would otherwise wait for each other.
    shared->platform.mainThread.perform(
        [shared] {
            // Asked again on the main thread, as the manager may have gone after the check above.
            if (shared->owner)
                shared->owner->endSyncOnMain();
            else
                shared->isSyncing = false;
        },
        false);
}

void VLDataManager::endSyncOnMain()
{
    // The album the user looks at, before the playlist and search are applied to the new index.
    const bool follow = mBrowser.isWindowVisible() && !std::exchange(mRevealAfterSync, false);
    const int selected = mBrowser.selectedIndex();
    // The index still refers to the old filtered albums, so this must come before the filters; the
    // range check covers no selection and a shorter list.
    const QString selectedUID = follow && selected >= 0 && selected < mFilteredFlowItemsArray.size()
                                    ? mFilteredFlowItemsArray.at(selected)->imageUID()
                                    : QString();
    try {
        // The playlist goes first, since the search narrows that playlist's albums.
        applyFilterWithPlaylist(mCurrentPlaylistIndex);
        mDelegate.applyFilterWithSearchString();
        if (selectedUID.isEmpty())
            mDelegate.revealCurrentAlbum();
        else
            keepSelectedAlbum(selectedUID, selected);
    } catch (const std::exception& e) {
        VLSystemLog(VLFormat("Error ending sync on main thread: %@", e.what()));
    }
    // Set back after a caught exception too; otherwise later saves would only set mSyncAgain and
    // no sync would start.
    mShared->isSyncing = false;
    if (std::exchange(mSyncAgain, false)) {
        startSyncThread();
        return;
    }
    // Told only when no further load follows, so a run of saves is reported once, at its end.
    mDelegate.libraryDidLoad();
}

void VLDataManager::keepSelectedAlbum(const QString& uid, int index)
{
    const auto found =
        std::find_if(mFilteredFlowItemsArray.cbegin(), mFilteredFlowItemsArray.cend(),
                     [&uid](const VLImageFlowItemRef& item) { return item->imageUID() == uid; });
    // An album that moved from row 7 to 9 gives 9. If it is gone and five albums remain, 7 is
    // brought down to 4 below.
    if (found != mFilteredFlowItemsArray.cend())
        index = int(found - mFilteredFlowItemsArray.cbegin());
    // With no albums the bound below would be -1.
    if (mFilteredFlowItemsArray.isEmpty())
        return;
    mBrowser.keepSelection(std::min(index, int(mFilteredFlowItemsArray.size()) - 1),
                           found != mFilteredFlowItemsArray.cend());
}
