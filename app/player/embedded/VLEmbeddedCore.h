#pragma once

#include "VLEmbeddedLibrary.h"
#include "VLEmbeddedLibrarySaver.h"
#include "VLPlatform.h"
#include "audio/VLAudioOutput.h"
#include "files/VLMusicFolder.h"
#include "player/VLScriptingTypes.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

class VLTimer;

// The embedded player's state and behaviour behind VLEmbeddedPlayer and the scripting objects it
// hands out (which keep the core alive). Every entry point takes a Lock; notifications are posted
// after the outermost lock is released, so an observer never runs under the lock. Methods marked
// "throws" throw VLScriptingError. Changes and timers: main thread only.
// With an audio output the sound decides the position and the end of a track; without one (the
// silent mode) the platform clock does.
class VLEmbeddedCore : public std::enable_shared_from_this<VLEmbeddedCore>, private VLAudioListener
{
public:
    // Holds the core's lock; work queued with afterUnlock() runs when the outermost one goes.
    class Lock
    {
    public:
        explicit Lock(VLEmbeddedCore& core);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        VLEmbeddedCore& mCore;
    };

    VLEmbeddedCore(const VLPlatform& platform, QString libraryPath);
    ~VLEmbeddedCore();

    // Runs `work` once the outermost lock is released (at once when none is held).
    void afterUnlock(std::function<void()> work);
    // Throws when the player does not run.
    void requireRunning() const;
    // Throw when the object is gone.
    VLEmbeddedPlaylistData& playlist(int playlistId);
    VLEmbeddedTrackData& track(int trackId);
    size_t entryIndex(const VLEmbeddedPlaylistData& playlist, uint64_t entryId) const;
    const VLEmbeddedEntry& entry(int playlistId, uint64_t entryId);

    // Life (VLEmbeddedCoreLife.cpp).
    void launch();
    void quit();
    void moveLibrary(const QString& path);
    // Throws. See VLEmbeddedPlayer::openLibrary.
    void openLibrary(const QString& file);
    // Starts writing the library file on the saver's worker when it has unsaved changes (a save
    // in progress gets one more after it). The outcome comes back on the main thread: "sourceSaved"
    // posted, or the error logged and the changes kept unsaved for the next save.
    void saveLibrary();
    // Blocks until no save is in progress, handing over each outcome. What a caller that needs the
    // file written (quit, a library replaced or moved) or a test that reads it waits for.
    void waitForSave();
    // What a change of the library touches: what a reader of the library file shows (tracks,
    // their tags, playlists), or only the play statistics and ratings, which leave the library's
    // revision as it is.
    enum class LibraryChange { Contents, Statistics };
    // The library changed: it is saved VLEmbeddedPlayer::kSaveDelay seconds after the first change.
    void libraryChanged(LibraryChange change = LibraryChange::Contents);
    // Changes not yet on disk, a save in progress included.
    bool hasUnsavedChanges() const { return mDirty || mSaver.busy(); }
    // Stops the playback and save timers for good (the player goes away).
    void invalidateTimers();

    // Library edits (VLEmbeddedCoreEdits.cpp); all throw.
    int addLocation(const QUrl& url);
    // Adds tracks read from files (ids are given here), leaving out locations the library has,
    // and saves the library once; returns how many were added. Throws when not running.
    int addTracks(std::vector<VLEmbeddedTrackData> tracks);
    // The location keys (VLLocationKey) of every track.
    QSet<QString> locationKeys() const;
    void addToPlaylist(const QList<QUrl>& files, int playlistId);
    int makePlaylist(const QString& name);
    void removePlaylist(int playlistId);
    void removeEntry(int playlistId, uint64_t entryId);
    void setShuffle(int playlistId, bool shuffle);
    void setRepeat(int playlistId, VLSongRepeat repeat);
    void setRating(int trackId, int rating);
    bool openFile(const QString& path);

    // Playback (VLEmbeddedCorePlayback.cpp).
    double position() const;
    void play(int playlistId, uint64_t entryId);
    void playPlaylist(int playlistId);
    void pausePlayback();
    void resumePlayback();
    void stopPlayback();
    void next();
    // The user's next track: counts a skip of the current one (VLPlayCounts), then next().
    void skip();
    void previous();
    void back();
    void scan(double rate);
    void setPosition(double seconds);
    double currentDuration() const;

    // Sound (VLEmbeddedCoreSound.cpp). Plays through `output` from now on; none: silently, on the
    // clock. While nothing plays.
    void setAudioOutput(std::unique_ptr<VLAudioOutput> output);
    // The output is made by `make` when the sound is first started.
    void setAudioOutputMaker(VLAudioOutputMaker make);
    bool playsSound() const { return mAudio != nullptr || mAudioMaker != nullptr; }
    // Hands the volume and mute to the sound.
    void applyVolume();
    // The next track to follow without a gap changed (repeat, shuffle, the list).
    void queueNextSound();
    // Where the file of `track` is here: its "Location" found through the library's music folder
    // (VLMusicFolder); empty for a stream or a location that is no local file.
    QString localFile(const VLEmbeddedTrackData& track) const;
    // Takes the library's "Music Folder" and its mapping in the settings afresh. Main thread.
    void refreshMusicFolder();

    // Notifications (VLEmbeddedCoreInfo.cpp).
    QVariantMap playerInfo();
    void postPlayerInfo();
    void postDialogInfo(bool showing);

    VLPlatform platform;
    QString libraryPath;
    VLEmbeddedLibrary library;
    bool running = false;
    bool frontmost = false;
    bool showingDialog = false;
    int volume = 100;
    bool muted = false;
    int timeoutTicks = -1;
    QString streamTitle; // set by a test or the stream; empty: the stream's name
    std::mt19937 random{20080905};
    // Told (title, text) of what the user should know: a track skipped. Runs after the lock.
    std::function<void(const QString&, const QString&)> noticeHandler;

    VLPlayerState state = VLPlayerState::Stopped;
    int currentPlaylistID = 0;
    uint64_t currentEntryID = 0;
    int currentTrackID = 0;

private:
    void setMark(double position, double rate);
    void scheduleEnd();
    void trackEnded();
    // The current track played to its end.
    void countPlay();
    // Plays the entry at `index`, or the first after it whose file is here; stops when none is.
    void playIndex(VLEmbeddedPlaylistData& playlist, size_t index, bool paused = false);
    bool isMissing(const VLEmbeddedTrackData& track) const;
    // One notice for the first track skipped since the library was opened; the others are
    // counted and the count is written once by reportMissing (when the library is left).
    void noteMissing(const VLEmbeddedTrackData& track);
    void reportMissing();
    void clearCurrent();
    void shuffleEntries(VLEmbeddedPlaylistData& playlist);
    void writeRecentLibraries();
    // Adds `track` to the library and its master and main lists; returns its id.
    int storeTrack(VLEmbeddedTrackData track);
    void startSound(bool paused);
    // The desktop notice that a track was skipped (its file is gone or cannot be played).
    void noticeSkipped(const QString& name);
    // What the sound plays for `track`: its file found through the music folder, or its URL.
    QUrl soundSource(const VLEmbeddedTrackData& track) const;
    void audioDidFinish() override;
    void audioDidAdvance() override;
    void audioDidFail(const QString& reason) override;
    void audioTitleChanged(const QString& title) override;
    // A save of the library to `path` ended (`error` empty when it succeeded).
    void saveFinished(const QString& path, const QString& error, quint64 revision);
    // Posts "sourceSaved" with the revision saved, once the lock is released.
    void postSourceSaved(quint64 revision);
    // The end of a launch with `library` in place: running, stopped, named in the recent list.
    void finishLaunch();

    mutable std::recursive_mutex mMutex;
    int mDepth = 0;
    std::vector<std::function<void()>> mAfterUnlock;
    double mBase = 0;  // position at mStamp
    double mStamp = 0; // clock time of the last mark
    double mRate = 0;  // seconds of track per second of clock
    std::shared_ptr<VLTimer> mEndTimer;
    std::shared_ptr<VLTimer> mSaveTimer;
    bool mDirty = false;
    // The changes of the library's contents in this run; "sourceSaved" carries the count of the
    // save under VLEmbeddedPlayer::kLibraryRevisionKey.
    quint64 mRevision = 0;
    VLEmbeddedLibrarySaver mSaver{platform.mainThread};
    bool mSaveAgain = false; // the library changed while a save was in progress
    std::unique_ptr<VLAudioOutput> mAudio;
    VLAudioOutputMaker mAudioMaker; // until the sound is first started
    uint64_t mQueuedEntryID = 0;    // the entry set to follow without a gap
    size_t mFailures = 0;           // tracks skipped in a row because they cannot be played
    VLMusicFolder mMusicFolder;
    int mMissingSkipped = 0;
};
