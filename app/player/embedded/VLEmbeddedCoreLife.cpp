// Launch and quit, the library file and its saving.
#include "VLEmbeddedCore.h"
#include "VLEmbeddedLibraryFile.h"
#include "VLEmbeddedPlayer.h"
#include "VLRecentLibraries.h"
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

namespace
{

uint64_t seedOf(const QString& path)
{
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (char c : path.toUtf8()) {
        hash ^= uint8_t(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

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
    bool created = false;
    if (QFileInfo::exists(libraryPath)) {
        try {
            library = VLEmbeddedLibraryFile::read(libraryPath);
        } catch (const VLPlistError& e) {
            throw VLScriptingError(QStringLiteral("iTunes could not read its library \"%1\": %2")
                                       .arg(libraryPath, QString::fromUtf8(e.what())));
        }
    } else {
        library = VLEmbeddedLibraryFile::makeEmpty(seedOf(libraryPath));
        writeFile(libraryPath, library);
        created = true;
    }
    running = true;
    state = VLPlayerState::Stopped;
    clearCurrent();
    mDirty = false;
    if (created)
        writeRecentLibraries();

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
    stopPlayback();
    saveLibrary();
    if (mSaveTimer)
        mSaveTimer->invalidate();
    running = false;
    frontmost = false;
    if (showingDialog) {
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
    QString old = libraryPath;
    writeFile(path, library);
    libraryPath = path;
    mDirty = false;
    if (QFileInfo(old).absoluteFilePath() != QFileInfo(path).absoluteFilePath())
        QFile::remove(old);
    writeRecentLibraries();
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

void VLEmbeddedCore::libraryChanged()
{
    mDirty = true;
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
    if (mSaveTimer)
        mSaveTimer->invalidate();
    if (!running || !mDirty)
        return;
    try {
        writeFile(libraryPath, library);
    } catch (const VLScriptingError& e) {
        VLLog(0, e.description()); // the changes stay unsaved and are tried again on the next one
        return;
    }
    mDirty = false;
    VLNotificationCenter& center = platform.distributedCenter;
    afterUnlock([&center] {
        center.post(QStringLiteral("com.apple.iTunes.sourceSaved"),
                    QStringLiteral("com.apple.iTunes.sources"));
    });
}

void VLEmbeddedCore::invalidateTimers()
{
    if (mEndTimer)
        mEndTimer->invalidate();
    if (mSaveTimer)
        mSaveTimer->invalidate();
}
