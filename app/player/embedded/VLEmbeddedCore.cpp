/*
 * Holds the parts the rest of the core builds on: the counted lock with its queue of deferred
 * work, the lookups that turn ids into library objects or throw, and the music folder mapping.
 * Callers take a Lock, look objects up by id and queue notifications, which run once the outermost
 * Lock is gone.
 */
#include "VLEmbeddedCore.h"

#include "notifications/VLNotificationCenter.h"
#include "player/VLScriptingError.h"
#include "time/VLTimer.h"

VLEmbeddedCore::Lock::Lock(VLEmbeddedCore& core) : mCore(core)
{
    mCore.mMutex.lock();
    // The depth is changed only while the mutex is held, so it counts the nested locks of the one
    // thread that owns it.
    ++mCore.mDepth;
}

VLEmbeddedCore::Lock::~Lock()
{
    if (--mCore.mDepth > 0) {
        mCore.mMutex.unlock();
        return;
    }
    // The queue is moved out while the mutex is still held and run after it is released. An item
    // can therefore take a new Lock and queue more work without touching the list being walked.
    auto work = std::move(mCore.mAfterUnlock);
    mCore.mAfterUnlock.clear();
    mCore.mMutex.unlock();
    for (auto& item : work)
        item();
}

VLEmbeddedCore::VLEmbeddedCore(const VLPlatform& platform, QString libraryPath)
    : platform(platform), libraryPath(std::move(libraryPath))
{
    this->platform.center.addObserver(this, VLMusicFolder::kChangedNotification,
                                      [this](const VLNotification&) {
                                          Lock lock(*this);
                                          refreshMusicFolder();
                                      });
}

VLEmbeddedCore::~VLEmbeddedCore()
{
    // The observer captures this, so it must be gone before the members are destroyed.
    platform.center.removeObserver(this);
    if (mEndTimer)
        mEndTimer->invalidate();
    if (mSaveTimer)
        mSaveTimer->invalidate();
}

void VLEmbeddedCore::afterUnlock(std::function<void()> work)
{
    // Taking the mutex waits out any other thread's Lock, so a depth above 0 here means that the
    // calling thread holds one itself.
    std::unique_lock lock(mMutex);
    if (mDepth == 0) {
        lock.unlock();
        work();
        return;
    }
    mAfterUnlock.push_back(std::move(work));
}

void VLEmbeddedCore::requireRunning() const
{
    if (!running)
        throw VLScriptingError(
            QStringLiteral("iTunes got an error: the application is not running"));
}

VLEmbeddedPlaylistData& VLEmbeddedCore::playlist(int playlistId)
{
    requireRunning();
    if (auto* found = library.playlistWithID(playlistId))
        return *found;
    throw VLScriptingError(
        QStringLiteral("iTunes got an error: playlist id %1 does not exist").arg(playlistId));
}

VLEmbeddedTrackData& VLEmbeddedCore::track(int trackId)
{
    requireRunning();
    if (auto* found = library.trackWithID(trackId))
        return *found;
    throw VLScriptingError(
        QStringLiteral("iTunes got an error: track id %1 does not exist").arg(trackId));
}

size_t VLEmbeddedCore::entryIndex(const VLEmbeddedPlaylistData& playlist, uint64_t entryId) const
{
    // Entries are found by id because shuffling and removal change their positions. The index
    // holds only until the list is next changed.
    for (size_t i = 0; i < playlist.entries.size(); ++i)
        if (playlist.entries[i].entryId == entryId)
            return i;
    throw VLScriptingError(
        QStringLiteral("iTunes got an error: the track is no longer in playlist \"%1\"")
            .arg(playlist.name));
}

const VLEmbeddedEntry& VLEmbeddedCore::entry(int playlistId, uint64_t entryId)
{
    auto& list = playlist(playlistId);
    return list.entries[entryIndex(list, entryId)];
}

QString VLEmbeddedCore::localFile(const VLEmbeddedTrackData& track) const
{
    return track.stream ? QString() : mMusicFolder.localPath(track.location());
}

void VLEmbeddedCore::refreshMusicFolder()
{
    QString folder;
    // A "Music Folder" that is missing or not a string leaves the text empty, and the mapping is
    // then built from the settings and that empty text.
    for (const auto& [key, value] : library.rootExtras)
        if (key == "Music Folder" && value.type() == VLPlistValue::Type::String)
            folder = QString::fromStdString(value.asString());
    mMusicFolder = VLMusicFolder::fromDefaults(platform.defaults, folder);
}
