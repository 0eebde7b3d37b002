// State queries, modes and rating, transport and volume.
#include "VLPlayer.h"
#include "VLPlayerApplication.h"
#include "VLPlayerGuard.h"
#include "VLPlayerPlaylist.h"
#include "VLPlayerTrack.h"

// Answers questions about the player's state and passes on mode, rating, transport and volume
// changes, putting a fixed value in place of an error. Simple reads and commands go through
// VLPlain, which drops the error; work on the current track or playlist mostly goes through
// VLGuarded, which logs it. A player that is not running counts as stopped, so isStopped() is the
// gate before asking for a current track or playlist. Nothing is cached here: the player can
// change between two calls, and the guards catch an error that results.
bool VLPlayer::isRunning()
{
    return VLPlain(false, [&] { return mITunes->isRunning(); });
}

bool VLPlayer::isFrontmost()
{
    return VLPlain(false, [&] { return mITunes->frontmost(); });
}

// Any state other than Stopped and Paused counts as playing. A failed read is taken as Stopped, so
// it answers false.
bool VLPlayer::isPlaying()
{
    if (!isRunning())
        return false;
    VLPlayerState state = VLPlain(VLPlayerState::Stopped, [&] { return mITunes->playerState(); });
    return state != VLPlayerState::Stopped && state != VLPlayerState::Paused;
}

// True also when the player does not run or its state cannot be read, so callers may use it alone
// as their guard. A paused player is not stopped.
bool VLPlayer::isStopped()
{
    return !isRunning() || VLPlain(VLPlayerState::Stopped, [&] {
                               return mITunes->playerState();
                           }) == VLPlayerState::Stopped;
}

// Lets the player's error through, so callers must run it inside a guard and check first that
// something is current.
bool VLPlayer::isPartyShuffleUnguarded()
{
    return mITunes->currentPlaylist()->specialKind() == VLPlaylistSpecialKind::PartyShuffle;
}

bool VLPlayer::currentPlaylistIsPartyShuffle()
{
    return VLGuarded(false,
                     [&] { return isRunning() && !isStopped() && isPartyShuffleUnguarded(); });
}

// Counts from 1, with 0 for stopped or failed. The same number is therefore the 0-based index of
// the following track, which the queue methods rely on: with track 3 playing, index 3 is the
// fourth track.
int VLPlayer::indexOfCurrentTrack()
{
    return VLGuarded(0, [&] { return isStopped() ? 0 : mITunes->currentTrack()->index(); });
}

QString VLPlayer::currentTrackPersistentID()
{
    if (isStopped())
        return {};
    try {
        return mITunes->currentTrack()->persistentID();
    } catch (const std::exception& e) {
        // Logged at level 2, where VLGuarded would use level 0.
        VLLog(2, QString::fromUtf8(e.what()));
        return {};
    }
}

int VLPlayer::currentPlaylistID()
{
    return VLGuarded(-1, [&] {
        if (!isRunning() || isStopped())
            return -1;
        auto playlist = mITunes->currentPlaylist();
        // The temporary playlist answers -1, the same as no playlist, so its id never reaches the
        // caller.
        return playlist->name() == kTempPlaylistName ? -1 : playlist->id();
    });
}

int VLPlayer::currentTrackID()
{
    return VLGuarded(
        -1, [&] { return !isRunning() || isStopped() ? -1 : mITunes->currentTrack()->id(); });
}

int VLPlayer::trackCount()
{
    return VLGuarded(0, [&] { return isStopped() ? 0 : mITunes->currentPlaylist()->trackCount(); });
}

bool VLPlayer::shuffle()
{
    return VLGuarded(false, [&] {
        // currentPlaylistIsPartyShuffle() answers false for a stopped player too, so isStopped()
        // still has to be asked before currentPlaylist().
        if (!isRunning() || currentPlaylistIsPartyShuffle() || isStopped())
            return false;
        return mITunes->currentPlaylist()->shuffle();
    });
}

void VLPlayer::toggleShuffle()
{
    VLGuardedVoid([&] {
        if (!isRunning() || currentPlaylistIsPartyShuffle() || isStopped())
            return;
        auto playlist = mITunes->currentPlaylist();
        playlist->setShuffle(!playlist->shuffle());
    });
}

int VLPlayer::repeatMode()
{
    return VLGuarded(0, [&] {
        if (!isRunning() || currentPlaylistIsPartyShuffle() || isStopped())
            return 0;
        switch (mITunes->currentPlaylist()->songRepeat()) {
        case VLSongRepeat::Off:
            return 0;
        case VLSongRepeat::All:
            return 1;
        // Any mode that is neither Off nor All reads as 2; setRepeatMode() mirrors this by sending
        // One for any number but 0 and 1.
        default:
            return 2;
        }
    });
}

void VLPlayer::setRepeatMode(int mode)
{
    VLGuardedVoid([&] {
        if (!isRunning() || currentPlaylistIsPartyShuffle() || isStopped())
            return;
        mITunes->currentPlaylist()->setSongRepeat(mode == 0   ? VLSongRepeat::Off
                                                  : mode == 1 ? VLSongRepeat::All
                                                              : VLSongRepeat::One);
    });
}

// Adds 20 and caps at 100: 70 becomes 90, 85 gives 105 and is stored as 100. Returns the rating
// sent, or 0 when stopped or on error.
int VLPlayer::increaseRating()
{
    return VLGuarded(0, [&] {
        if (isStopped())
            return 0;
        auto track = mITunes->currentTrack();
        int rating = track->rating() + 20;
        if (rating > 99)
            rating = 100;
        track->setRating(rating);
        return rating;
    });
}

// Takes off 20 and stops at 0: 70 becomes 50, 10 gives -10 and is stored as 0. A returned 0 can
// mean the lowest rating, a stopped player or an error.
int VLPlayer::decreaseRating()
{
    return VLGuarded(0, [&] {
        if (isStopped())
            return 0;
        auto track = mITunes->currentTrack();
        int rating = track->rating() - 20;
        if (rating < 1)
            rating = 0;
        track->setRating(rating);
        return rating;
    });
}

void VLPlayer::setRating(int rating)
{
    VLGuardedVoid([&] {
        if (!isStopped())
            mITunes->currentTrack()->setRating(rating);
    });
}

// Transport: sent as they are; a failed request changes nothing.
#define VL_SEND(call)                                                                              \
    VLPlain(0, [&] {                                                                               \
        mITunes->call;                                                                             \
        return 0;                                                                                  \
    })

void VLPlayer::pause()
{
    VL_SEND(pause());
}

void VLPlayer::stop()
{
    VL_SEND(stop());
}

void VLPlayer::backTrack()
{
    VL_SEND(backTrack());
}

void VLPlayer::nextTrack()
{
    VL_SEND(nextTrack());
}

void VLPlayer::fastForward()
{
    VL_SEND(fastForward());
}

void VLPlayer::rewind()
{
    VL_SEND(rewind());
}

void VLPlayer::resumePlaying()
{
    VL_SEND(resume());
}

void VLPlayer::playPause()
{
    // Playing the paused current track resumes it. Every other state, including one that could not
    // be read, sends a pause.
    if (VLPlain(VLPlayerState::Stopped, [&] { return mITunes->playerState(); }) ==
        VLPlayerState::Paused)
        VL_SEND(currentTrack()->playOnce(false));
    else
        VL_SEND(pause());
}

bool VLPlayer::muted()
{
    return isRunning() && VLPlain(false, [&] { return mITunes->mute(); });
}

void VLPlayer::toggleMute()
{
    // The read and the write share one guard, so a read that throws sends no change.
    VL_SEND(setMute(!mITunes->mute()));
}

int VLPlayer::volume()
{
    // Without a running player the answer is full volume, while a failed read from a running one
    // gives 0.
    return isRunning() ? VLPlain(0, [&] { return mITunes->soundVolume(); }) : 100;
}

// Unmutes first, whatever the value. A negative volume leaves the level alone, and fractions are
// cut off: 55.9 sends 55.
void VLPlayer::setVolume(float volume)
{
    VL_SEND(setMute(false));
    if (volume >= 0.0f)
        VL_SEND(setSoundVolume(int(volume)));
}

// Unmutes, then goes up by 10, so 45 becomes 55. At 100 no level is sent and 100 is returned.
float VLPlayer::increaseVolume()
{
    VL_SEND(setMute(false));
    float volume = float(VLPlain(0, [&] { return mITunes->soundVolume(); }));
    if (volume < 100.0f) {
        volume += 10;
        VL_SEND(setSoundVolume(int(volume)));
    }
    return volume;
}

// Unmutes, then goes down by 10, so 45 becomes 35. At 0, which is also what a failed read gives,
// no level is sent and 0 is returned.
float VLPlayer::decreaseVolume()
{
    VL_SEND(setMute(false));
    float volume = float(VLPlain(0, [&] { return mITunes->soundVolume(); }));
    if (volume > 0.0f) {
        volume -= 10;
        VL_SEND(setSoundVolume(int(volume)));
    }
    return volume;
}

#undef VL_SEND
