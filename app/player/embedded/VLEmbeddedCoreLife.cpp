// Launch and quit, the library file and its saving.
#include "VLEmbeddedCore.h"
#include "VLEmbeddedLibraryFile.h"
#include "VLEmbeddedLibrarySnapshot.h"
#include "VLEmbeddedPlayer.h"
#include "VLRecentLibraries.h"
#include "defaults/VLUserDefaults.h"
#include "log/VLLog.h"
#include "notifications/VLNotificationCenter.h"
#include "player/VLScriptingError.h"
#include "plist/VLPlistError.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"
#include "workspace/VLWorkspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace
{

// The player's own setting: its volume when it last quit.
const QString kVolumeKey = QStringLiteral("PlayerVolume");

// The same path gives the same seed in every run, which a hash salted per process would not.
uint64_t seedOf(const QString& path)
{
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (char c : path.toUtf8()) {
        // Where char is signed, a byte such as C3 would be negative and flip all the upper bits;
        // the cast keeps it to its eight bits.
        hash ^= uint8_t(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Creates the folder if needed and turns any failure into the error type that callers of the
// player catch.
void writeFile(const QString& path, const VLEmbeddedLibrary& library)
{
    try {
        QDir().mkpath(QFileInfo(path).absolutePath());
        VLEmbeddedLibraryFile::write(path, library);
    } catch (const std::exception& e) {
        throw VLScriptingError(QStringLiteral("iTunes could not save its library \"%1\": %2")
                                   .arg(path, QString::fromUtf8(e.what())));
    }
}

} // namespace

void VLEmbeddedCore::launch()
{
    if (running)
        return;
    if (QFileInfo::exists(libraryPath)) {
        try {
            library = VLEmbeddedLibraryFile::read(libraryPath);
        } catch (const VLPlistError& e) {
            throw VLScriptingError(QStringLiteral("iTunes could not read its library \"%1\": %2")
                                       .arg(libraryPath, QString::fromUtf8(e.what())));
        }
    } else {
        library = VLEmbeddedLibraryFile::makeEmpty(seedOf(libraryPath));
        // The new library is written at once, so a place that cannot be written to fails the
        // launch before the player counts as running.
        writeFile(libraryPath, library);
    }
    finishLaunch();
}

void VLEmbeddedCore::finishLaunch()
{
    running = true;
    state = VLPlayerState::Stopped;
    clearCurrent();
    mDirty = false;
    refreshMusicFolder();
    // The volume the player was left at in the last run.
    if (platform.defaults.objectForKey(kVolumeKey).isValid()) {
        volume = int(std::clamp<qint64>(platform.defaults.integerForKey(kVolumeKey), 0, 100));
        applyVolume();
    }
    // Whatever library the player opens or creates is the one the recent-libraries list names.
    writeRecentLibraries();

    // The handler holds the core weakly: a strong reference in the workspace would keep the core
    // alive. Once the core is gone, the handler answers false.
    std::weak_ptr<VLEmbeddedCore> weak = weak_from_this();
    VLWorkspace& workspace = platform.workspace;
    workspace.registerApplication(VLEmbeddedPlayer::kApplicationName, [weak](const QString& path) {
        auto core = weak.lock();
        if (!core)
            return false;
        Lock lock(*core);
        return core->openFile(path);
    });
    afterUnlock([&workspace] {
        workspace.postApplicationDidLaunch(VLEmbeddedPlayer::kBundleIdentifier,
                                           VLEmbeddedPlayer::kApplicationName);
    });
}

void VLEmbeddedCore::quit()
{
    if (!running)
        return;
    // The saving steps must come before running is cleared, because saveLibrary() does nothing for
    // a player that is not running.
    stopPlayback();
    reportMissing();
    saveLibrary();
    waitForSave(); // a save in progress, then the last one: nothing is lost
    if (mSaveTimer)
        mSaveTimer->invalidate();
    running = false;
    frontmost = false;
    // Settings that cannot be written are logged and do not stop the quit.
    try {
        platform.defaults.setObject(kVolumeKey, volume);
    } catch (const std::exception& e) {
        VLLog(0, QStringLiteral("Could not keep the volume: %1").arg(QString::fromUtf8(e.what())));
    }
    if (showingDialog) {
        // The flag is cleared before the notification is queued, so an observer that asks the
        // player finds the dialog closed.
        showingDialog = false;
        postDialogInfo(false);
    }
    VLWorkspace& workspace = platform.workspace;
    workspace.unregisterApplication(VLEmbeddedPlayer::kApplicationName);
    afterUnlock([&workspace] {
        workspace.postApplicationDidTerminate(VLEmbeddedPlayer::kBundleIdentifier,
                                              VLEmbeddedPlayer::kApplicationName);
    });
}

void VLEmbeddedCore::moveLibrary(const QString& path)
{
    requireRunning();
    waitForSave(); // no save may land in the file that is left
    QString old = libraryPath;
    // The new file is written before anything else changes. If that throws, the player goes on
    // with its old path and file.
    writeFile(path, library);
    libraryPath = path;
    mDirty = false;
    // Moving to the same place must not delete the file just written, so the paths are compared in
    // absolute form.
    if (QFileInfo(old).absoluteFilePath() != QFileInfo(path).absoluteFilePath())
        QFile::remove(old);
    writeRecentLibraries();
}

void VLEmbeddedCore::openLibrary(const QString& file)
{
    waitForSave(); // the file is read, and replaced, only when no save writes it
    const QFileInfo source(file);
    if (!source.isFile())
        throw VLScriptingError(QStringLiteral("There is no library file at \"%1\".").arg(file));
    VLEmbeddedLibrary adopted;
    try {
        // The file is read in full before anything is replaced, so one that cannot be parsed
        // leaves the current library and playback untouched.
        adopted = VLEmbeddedLibraryFile::read(source.absoluteFilePath());
    } catch (const VLPlistError& e) {
        throw VLScriptingError(
            QStringLiteral("\"%1\" is not a library file the player can read: %2")
                .arg(file, QString::fromUtf8(e.what())));
    }

    const QFileInfo own(libraryPath);
    // Canonical paths resolve links, so a link to the player's own file counts as that file and is
    // not copied onto itself. When the player has no file yet, its canonical path is empty and the
    // copy is made.
    if (source.canonicalFilePath() != own.canonicalFilePath()) {
        if (running) {
            saveLibrary(); // the library it leaves is kept as it stands
            waitForSave();
        }
        // The player writes its library whenever its playlists change: it works on a copy, never
        // on the file it was given. The library it had stays beside it.
        QDir().mkpath(own.absolutePath());
        // The copy is made under a temporary name in the same folder and renamed when complete, so
        // an interrupted copy does not pass for the library. QFile::copy does not overwrite, hence
        // the removal of any leftover first.
        const QString part = own.absoluteFilePath() + QStringLiteral(".part");
        QFile::remove(part);
        if (!QFile::copy(source.absoluteFilePath(), part))
            throw VLScriptingError(
                QStringLiteral("iTunes could not copy \"%1\" to its library folder.").arg(file));
        // A copy takes over the permissions of its source; a read-only source would otherwise give
        // the player a library it cannot write.
        QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                        QFile::ReadOther);
        if (own.exists()) {
            const QString previous = VLEmbeddedPlayer::previousLibraryPath(libraryPath);
            // QFile::rename does not overwrite either, so the older backup has to go first. Only
            // one previous library is kept.
            QFile::remove(previous);
            QFile::rename(own.absoluteFilePath(), previous);
        }
        if (!QFile::rename(part, own.absoluteFilePath())) {
            QFile::remove(part);
            throw VLScriptingError(
                QStringLiteral("iTunes could not replace its library \"%1\".").arg(libraryPath));
        }
    }

    // Opening a library while the player is not running also launches it, with the adopted library
    // in place of the one launch() would read.
    if (!running) {
        library = std::move(adopted);
        finishLaunch();
        return;
    }
    // The current playlist, entry and track ids belong to the old library, so playback ends before
    // the new one takes its place.
    stopPlayback();
    reportMissing();
    if (mSaveTimer)
        mSaveTimer->invalidate();
    library = std::move(adopted);
    clearCurrent();
    mDirty = false;
    refreshMusicFolder();
    writeRecentLibraries();
    // The revision rises before it is posted, so readers see a number they have not had: after 7
    // they are told 8.
    postSourceSaved(++mRevision);
}

void VLEmbeddedCore::postSourceSaved(quint64 revision)
{
    VLNotificationCenter& center = platform.distributedCenter;
    afterUnlock([&center, revision] {
        center.post(QStringLiteral("com.apple.iTunes.sourceSaved"),
                    QStringLiteral("com.apple.iTunes.sources"),
                    {{VLEmbeddedPlayer::kLibraryRevisionKey, revision}});
    });
}

void VLEmbeddedCore::writeRecentLibraries()
{
    try {
        VLRecentLibraries::addFirst(libraryPath);
    } catch (const std::exception& e) {
        VLLogf(0, QStringLiteral("iTunes could not write its recent-libraries list: %@"),
               QString::fromUtf8(e.what()));
    }
}

void VLEmbeddedCore::libraryChanged(LibraryChange change)
{
    if (change == LibraryChange::Contents)
        ++mRevision;
    mDirty = true;
    // A running timer is left alone, so a steady stream of changes cannot put the save off.
    // Changes made while it runs are all written by the same save.
    if (mSaveTimer && mSaveTimer->isValid())
        return;
    std::weak_ptr<VLEmbeddedCore> weak = weak_from_this();
    mSaveTimer = platform.clock.performAfterDelay(VLEmbeddedPlayer::kSaveDelay, [weak] {
        if (auto core = weak.lock()) {
            Lock lock(*core);
            core->saveLibrary();
        }
    });
}

void VLEmbeddedCore::saveLibrary()
{
    // Whoever asked for the save, the pending timer is now spent; the next change starts a new
    // one.
    if (mSaveTimer)
        mSaveTimer->invalidate();
    if (!running || !mDirty)
        return;
    // Only one save runs at a time. The dirty flag stays set here, so the save that saveFinished()
    // starts afterwards passes the check above.
    if (mSaver.busy()) {
        mSaveAgain = true;
        return;
    }
    // The flag is cleared before the save starts: a change made while the file is being written
    // sets it again and is not taken for saved.
    mDirty = false;
    std::weak_ptr<VLEmbeddedCore> weak = weak_from_this();
    // The saver gets a snapshot, so the library can change while it is written. Path and revision
    // are fixed at the start too: a save begun at revision 5 reports 5 even if the library has
    // reached 7 by its end.
    mSaver.start(libraryPath, VLEmbeddedLibrarySnapshot::of(library),
                 [weak, path = libraryPath, revision = mRevision](const QString& error) {
                     if (auto core = weak.lock()) {
                         Lock lock(*core);
                         core->saveFinished(path, error, revision);
                     }
                 });
}

void VLEmbeddedCore::waitForSave()
{
    mSaver.wait();
}

void VLEmbeddedCore::saveFinished(const QString& path, const QString& error, quint64 revision)
{
    if (error.isEmpty()) {
        postSourceSaved(revision);
    } else {
        // The changes stay unsaved and are tried again on the next save.
        VLLog(0, QStringLiteral("iTunes could not save its library \"%1\": %2").arg(path, error));
        mDirty = true;
    }
    // The request is cleared before saveLibrary() runs, as that call may set it again. After a
    // failed save this means one immediate retry if a save was asked for meanwhile; otherwise the
    // changes wait for the next save.
    if (std::exchange(mSaveAgain, false))
        saveLibrary();
}

// Writes nothing: changes still waiting for the save timer are not saved here, as they are in
// quit().
void VLEmbeddedCore::invalidateTimers()
{
    if (mEndTimer)
        mEndTimer->invalidate();
    if (mSaveTimer)
        mSaveTimer->invalidate();
}
