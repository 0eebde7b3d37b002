#pragma once

#include "VLPlatform.h"
#include "audio/VLAudioOutput.h"
#include "player/VLPlayerApplication.h"

#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class VLEmbeddedCore;
struct VLEmbeddedLibrary;
struct VLEmbeddedTrackData;

// The embedded media player: an in-process player that keeps its library in a library file,
// plays through an audio output (or, in the silent mode, on the platform clock: the position runs
// on the clock), follows a track with the next one per the playlist's repeat and shuffle, and posts
// the player's distributed notifications ("com.apple.iTunes.playerInfo",
// "com.apple.iTunes.dialogInfo", "com.apple.iTunes.sourceSaved"). It saves its library file shortly
// after its library changes.
//
// Launching registers it with the workspace as the application "iTunes" (files opened with
// "iTunes" are added to the library and played) and posts the workspace's launch notification
// with the bundle identifier "com.apple.iTunes"; quitting posts the quit notification.
//
// Main thread only, except that the objects it hands out may be read from any thread (the
// cover-flow worker asks for artwork); one lock guards the player's state.
class VLEmbeddedPlayer : public VLPlayerApplication
{
public:
    static inline const QString kBundleIdentifier = QStringLiteral("com.apple.iTunes");
    static inline const QString kApplicationName = QStringLiteral("iTunes");
    // Seconds between the first change of the library and its save.
    static constexpr double kSaveDelay = 1.0;
    // The userInfo key of "sourceSaved" that counts the changes of the library's contents in
    // this run (tracks, their tags, playlists; not play counts or ratings): a reader that has
    // read the library at a revision need not read it again for a save of the same revision.
    static inline const QString kLibraryRevisionKey = QStringLiteral("Library Revision");

    // $XDG_DATA_HOME/Vellicor/iTunes Music Library.xml
    static QString defaultLibraryPath();
    // $XDG_CONFIG_HOME/com.apple.iApps.plist, whose "iTunesRecentDatabases" names the library.
    static QString recentLibrariesPath();
    // Where the library a player at `libraryPath` had is kept when it opens another one:
    // "iTunes Music Library (previous).xml" beside it.
    static QString previousLibraryPath(const QString& libraryPath);

    // A player that is not running yet; its library lives at `libraryPath`. The platform
    // services outlive the player.
    explicit VLEmbeddedPlayer(const VLPlatform& platform,
                              QString libraryPath = defaultLibraryPath());
    ~VLEmbeddedPlayer() override;
    VLEmbeddedPlayer(const VLEmbeddedPlayer&) = delete;
    VLEmbeddedPlayer& operator=(const VLEmbeddedPlayer&) = delete;

    // Starts the player: reads its library file, or creates an empty library there when there is
    // none, and names it in the recent-libraries list. Does nothing when it runs already.
    // Throws VLScriptingError when the file exists but cannot be read; the player stays quit.
    void launch();
    // Stops playback, saves unsaved changes and quits. Does nothing when it is not running.
    void quit();

    QString libraryPath() const;
    // VLPlayerApplication. Takes the library file at `file` (from this or another machine) as the
    // player's library: it is read, copied over the player's own library file (whose previous
    // contents move to previousLibraryPath; the file given is never written), named first in the
    // recent-libraries list, and "sourceSaved" is posted. Playback stops. Launches the player when
    // it is not running. Throws VLScriptingError, with nothing changed, when the file is missing
    // or not a library file; when the copy cannot be made.
    void openLibrary(const QString& file) override;
    // Writes the library to `path`, uses it from now on and names it first in the
    // recent-libraries list. Throws VLScriptingError when it cannot be written.
    void moveLibrary(const QString& path);
    // Writes the library file now if it has unsaved changes (after a save in progress), then
    // posts "sourceSaved". Main thread.
    void saveLibrary();
    // Main thread. Returns once no save of the library runs on its worker, the outcome of each
    // handed over ("sourceSaved" posted or the error logged); at once when none runs.
    void waitForSave();
    bool hasUnsavedChanges() const;

    // Adds the media file at `path` to the library (or finds it there) and plays it. What the
    // workspace calls for a file opened with "iTunes". False when the player is not running or
    // the file is not a media file.
    bool openFile(const QString& path);
    // Adds tracks read from media files (see VLTagReader) to the library and its main lists,
    // leaving out locations it has, and saves the library once (posting "sourceSaved"); returns
    // how many were added. Throws VLScriptingError when the player does not run.
    int addTracks(std::vector<VLEmbeddedTrackData> tracks);
    // The paths of the library's local files and the addresses of its streams.
    QSet<QString> locationKeys() const;
    // Calls `read` with the library as the player holds it, under the player's lock; `read` must
    // not call the player. Any thread.
    void readLibrary(const std::function<void(const VLEmbeddedLibrary&)>& read) const;

    // A modal dialog of the player: posts "dialogInfo" with "Showing Dialog" YES, runs an alert
    // with `text` through the platform's alerts, and posts NO when it is closed.
    void runModalDialog(const QString& text);
    // The two halves of runModalDialog, for a dialog that stays up across events.
    void setShowingDialog(bool showing);
    bool isShowingDialog() const;

    // What the playing stream announces as its title (the stream's name until set).
    void setCurrentStreamTitle(const QString& title);
    // Seeds the shuffle order, so that a test gets the same order every run.
    void setShuffleSeed(uint32_t seed);

    // Plays through `output` from now on; none: the silent mode. Call it while nothing plays.
    void setAudioOutput(std::unique_ptr<VLAudioOutput> output);
    // Makes the audio output with `make` when the player first plays, not before: opening the
    // sound and loading its plug-ins costs time and memory that a start, or a run without music,
    // need not spend. `make` answers the output, or none and what went wrong in its argument (the
    // player then plays silently and tells the notice handler once, titled "Vellicor"). Call it
    // while nothing plays; setAudioOutput drops a maker not used yet.
    void setAudioOutputMaker(VLAudioOutputMaker make);
    // Whether the player plays sound (or will, with a maker not used yet).
    bool playsSound() const;
    // Told, on the main thread, what the user should know (title, text): a track it skipped
    // because it cannot be played; that there is no sound.
    void setNoticeHandler(std::function<void(const QString&, const QString&)> handler);

    // VLPlayerApplication
    bool isRunning() override;
    bool frontmost() override;
    VLPlayerState playerState() override;
    std::shared_ptr<VLPlayerTrack> currentTrack() override;
    std::shared_ptr<VLPlayerPlaylist> currentPlaylist() override;
    QString currentStreamTitle() override;
    int soundVolume() override;
    void setSoundVolume(int volume) override;
    bool mute() override;
    void setMute(bool mute) override;
    std::vector<std::shared_ptr<VLPlayerSource>> sources() override;
    void setTimeout(int ticks) override;
    int timeout() override;
    void pause() override;
    void stop() override;
    void backTrack() override;
    void nextTrack() override;
    void previousTrack() override;
    void fastForward() override;
    void rewind() override;
    void resume() override;
    double playerPosition() override;
    void setPlayerPosition(double seconds) override;
    void add(const QList<QUrl>& files, VLPlayerPlaylist& playlist) override;
    std::shared_ptr<VLPlayerPlaylist> makePlaylist(const QString& name,
                                                   VLPlayerSource& source) override;
    void activate() override;
    void hide() override;

private:
    std::shared_ptr<VLEmbeddedCore> mCore;
};
