#pragma once

#include "VLScriptingError.h"
#include "VLScriptingTypes.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <vector>

class VLPlayerPlaylist;
class VLPlayerSource;
class VLPlayerTrack;

// The media player's application object (bundle identifier "com.apple.iTunes"), the root of its
// scripting interface. VLPlayer talks to the player only through it and the objects it hands out.
//
// Property reads and the transport commands answer a failed request with an empty or zero value;
// the calls that hand out or change objects throw VLScriptingError. Main thread only, except where
// an implementation says otherwise.
class VLPlayerApplication
{
public:
    virtual ~VLPlayerApplication() = default;

    virtual bool isRunning() = 0;
    virtual bool frontmost() = 0;
    virtual VLPlayerState playerState() = 0;
    // Throws when the player has no current track (stopped) or is not running.
    virtual std::shared_ptr<VLPlayerTrack> currentTrack() = 0;
    virtual std::shared_ptr<VLPlayerPlaylist> currentPlaylist() = 0;
    // The title the playing stream announces; empty when none.
    virtual QString currentStreamTitle() = 0;
    // 0 to 100.
    virtual int soundVolume() = 0;
    virtual void setSoundVolume(int volume) = 0;
    virtual bool mute() = 0;
    virtual void setMute(bool mute) = 0;
    // Element 0 is the library.
    virtual std::vector<std::shared_ptr<VLPlayerSource>> sources() = 0;

    // How long a request waits for the player's reply, in ticks of 1/60 s; -1 is the default.
    virtual void setTimeout(int ticks) = 0;
    virtual int timeout() = 0;

    virtual void pause() = 0;
    virtual void stop() = 0;
    // To the start of the track, or to the previous track when already near its start.
    virtual void backTrack() = 0;
    virtual void nextTrack() = 0;
    virtual void previousTrack() = 0;
    virtual void fastForward() = 0;
    virtual void rewind() = 0;
    // Back to normal playing after a pause, fast forward or rewind.
    virtual void resume() = 0;
    // Seconds into the current track.
    virtual double playerPosition() = 0;
    virtual void setPlayerPosition(double seconds) = 0;

    // Appends the media files (or streams) at `files` to `playlist`, in order; a file the
    // library already holds adds that track. Throws when a URL is not one the player can add.
    virtual void add(const QList<QUrl>& files, VLPlayerPlaylist& playlist) = 0;
    // A new object of scripting class "playlist" named `name`, inserted at index 0 of the
    // source's playlists.
    virtual std::shared_ptr<VLPlayerPlaylist> makePlaylist(const QString& name,
                                                           VLPlayerSource& source) = 0;

    // Brings the player's windows to the front / hides them (the desktop's process control).
    virtual void activate() = 0;
    virtual void hide() = 0;

    // Makes the library file at `file` the player's library, names it in the recent-libraries
    // list and posts "com.apple.iTunes.sourceSaved". Throws when the file cannot be used, or when
    // this player cannot change libraries (the default).
    virtual void openLibrary(const QString& file)
    {
        throw VLScriptingError(
            QStringLiteral("The player cannot open the library \"%1\".").arg(file));
    }
};
