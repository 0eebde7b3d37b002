// Playback on the platform clock: the position is a mark (position, clock time, rate) moved on by
// the clock; a one-shot timer fires at the end of the track (or at the start, rewinding). With
// sound, the audio output gives the position and tells the end while playing or paused; scanning
// holds the sound and runs on the clock.
#include "VLEmbeddedCore.h"
#include "VLPlayCounts.h"
#include "log/VLLog.h"
#include "player/VLScriptingError.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>

namespace
{

// backTrack restarts the track when it has played longer than this, else goes back one.
constexpr double kBackTrackRestart = 2.0;

// Fast-forwarding and rewinding count as moving, not just Playing: these are the states in which
// the position changes by itself.
bool isMoving(VLPlayerState state)
{
    return state != VLPlayerState::Stopped && state != VLPlayerState::Paused;
}

} // namespace

// Seconds, where 0 stands for "no known length" (stopped, track gone from the library, or a
// stream); callers test for > 0 before they clamp or schedule.
double VLEmbeddedCore::currentDuration() const
{
    auto found = library.tracks.find(currentTrackID);
    if (state == VLPlayerState::Stopped || found == library.tracks.end() || found->second.stream)
        return 0;
    // The library has no length for this track, so the output's own figure is used once it has
    // one.
    if (found->second.totalTime <= 0 && mAudio)
        return mAudio->duration().value_or(0);
    return double(found->second.totalTime) / 1000.0;
}

// Without sound, a mark at 30 s with rate 1 reads 35 s five seconds later. Paused without sound
// gives mBase alone, so whoever pauses must store the place there first.
double VLEmbeddedCore::position() const
{
    if (state == VLPlayerState::Stopped)
        return 0;
    double value = mBase;
    if (mAudio && (state == VLPlayerState::Playing || state == VLPlayerState::Paused))
        value = mAudio->position().value_or(mBase);
    else if (isMoving(state))
        value += mRate * (platform.clock.now() - mStamp);
    // An unknown length sets no upper bound.
    double duration = currentDuration();
    if (duration > 0)
        value = std::min(value, duration);
    return std::max(value, 0.0);
}

// Scheduling reads the state, the current track and the mark, so callers set state and track
// before they call this.
void VLEmbeddedCore::setMark(double position, double rate)
{
    mBase = position;
    mStamp = platform.clock.now();
    mRate = rate;
    scheduleEnd();
}

void VLEmbeddedCore::scheduleEnd()
{
    // The old timer goes first, whatever follows, so at most one end is pending and a pause or
    // stop leaves none.
    if (mEndTimer)
        mEndTimer->invalidate();
    mEndTimer.reset();
    if (!isMoving(state) || (mAudio && state == VLPlayerState::Playing))
        return; // paused, or the sound tells when the track ends
    double delay = 0;
    if (mRate > 0) {
        double duration = currentDuration();
        if (duration <= 0)
            return; // streams and tracks of unknown length play until told otherwise
        // Measured from mBase, so it holds only right after the mark is set. A 200 s track marked
        // at 50 s ends in 150 s at rate 1, in 50 s at rate 3.
        delay = std::max(0.0, (duration - mBase) / mRate);
    } else if (mRate < 0) {
        // Rewinding ends at 0: from 60 s at rate -3 that takes 20 s.
        delay = std::max(0.0, mBase / -mRate);
    } else {
        return;
    }
    // A weak pointer, so that a pending timer does not keep the core alive; the callback takes the
    // lock itself.
    std::weak_ptr<VLEmbeddedCore> weak = weak_from_this();
    mEndTimer = platform.clock.performAfterDelay(delay, [weak] {
        if (auto core = weak.lock()) {
            Lock lock(*core);
            core->trackEnded();
        }
    });
}

// Reached from the end timer and from the audio callbacks, with the lock held. Reaching the start
// by rewinding counts no play and stays on the track.
void VLEmbeddedCore::trackEnded()
{
    if (!isMoving(state))
        return;
    if (mRate < 0) { // rewound to the start: play on from there
        state = VLPlayerState::Playing;
        setMark(0, 1);
        if (mAudio) {
            mAudio->seek(0);
            mAudio->setPaused(false);
        }
        return;
    }
    // Counts currentTrackID, so it must come before anything below moves on or clears it.
    countPlay();
    auto* list = library.playlistWithID(currentPlaylistID);
    if (!list) {
        stopPlayback();
        return;
    }
    // Repeat one is handled here and not in next(), so that next() still leaves a repeated track.
    if (list->repeat == VLSongRepeat::One) {
        state = VLPlayerState::Playing;
        setMark(0, 1);
        startSound(false);
        postPlayerInfo();
        return;
    }
    next();
}

// A track without a local path is never missing; it is left to the output to play or fail.
bool VLEmbeddedCore::isMissing(const VLEmbeddedTrackData& track) const
{
    const QString file = localFile(track);
    return !file.isEmpty() && !QFileInfo(file).isFile();
}

// Only the first of a run is logged and shown; the rest just raise the count until reportMissing()
// resets it.
void VLEmbeddedCore::noteMissing(const VLEmbeddedTrackData& track)
{
    if (mMissingSkipped++ > 0)
        return;
    VLLogf(1,
           QStringLiteral("The file of \"%@\" could not be found (%@). Tracks whose files "
                          "are missing are skipped."),
           track.name(), localFile(track));
    noticeSkipped(track.name());
}

void VLEmbeddedCore::reportMissing()
{
    // A single skip was already logged by name, so the total is given from two on.
    if (mMissingSkipped > 1)
        VLLogf(1, QStringLiteral("%d plays were skipped: the tracks' files could not be found."),
               mMissingSkipped);
    mMissingSkipped = 0;
}

// Starts the entry at `index`, or the first one after it whose file is there.
void VLEmbeddedCore::playIndex(VLEmbeddedPlaylistData& list, size_t index, bool paused)
{
    // A track whose file is not here is skipped, as are the missing ones after it.
    while (index < list.entries.size() && isMissing(track(list.entries[index].trackId))) {
        noteMissing(track(list.entries[index].trackId));
        ++index;
    }
    // The search does not wrap to the front, even with repeat all: running off the end stops
    // playback.
    if (index >= list.entries.size()) {
        stopPlayback();
        return;
    }
    const auto& item = list.entries.at(index);
    currentPlaylistID = list.id;
    currentEntryID = item.entryId;
    currentTrackID = item.trackId;
    state = paused ? VLPlayerState::Paused : VLPlayerState::Playing;
    // Comes after the ids and the state, because the end timer is worked out from them.
    setMark(0, 1);
    startSound(paused);
    postPlayerInfo();
}

void VLEmbeddedCore::clearCurrent()
{
    currentPlaylistID = 0;
    currentEntryID = 0;
    currentTrackID = 0;
}

void VLEmbeddedCore::play(int playlistId, uint64_t entryId)
{
    auto& list = playlist(playlistId);
    // A new request starts the count of failures in a row afresh.
    mFailures = 0;
    if (state == VLPlayerState::Paused && playlistId == currentPlaylistID &&
        entryId == currentEntryID) { // playing the paused track resumes it
        state = VLPlayerState::Playing;
        // mBase holds the paused place: pausePlayback() stores it and setPosition() moves it
        // during the pause.
        setMark(mBase, 1);
        if (mAudio)
            mAudio->setPaused(false);
        postPlayerInfo();
        return;
    }
    playIndex(list, entryIndex(list, entryId));
}

void VLEmbeddedCore::playPlaylist(int playlistId)
{
    auto& list = playlist(playlistId);
    if (list.entries.empty())
        return;
    mFailures = 0;
    if (list.shuffle) {
        // Shuffles the entries themselves; each keeps its `order`, from which the unshuffled list
        // can be restored.
        std::shuffle(list.entries.begin(), list.entries.end(), random);
    }
    playIndex(list, 0);
}

void VLEmbeddedCore::pausePlayback()
{
    if (!isMoving(state))
        return;
    const bool scanning = state != VLPlayerState::Playing;
    // Read before the state changes: once Paused, position() no longer adds the time run since the
    // mark.
    mBase = position();
    state = VLPlayerState::Paused;
    if (mAudio) {
        mAudio->setPaused(true);
        if (scanning) // the sound was held where the scan began
            mAudio->seek(mBase);
    }
    // In the paused state this only cancels the end timer.
    scheduleEnd();
    postPlayerInfo();
}

// Ends a scan and nothing else; a paused track is resumed by play().
void VLEmbeddedCore::resumePlayback()
{
    if (state != VLPlayerState::FastForwarding && state != VLPlayerState::Rewinding)
        return;
    // Taken while still scanning, since the sound stands where the scan began and would give the
    // old place.
    double at = position();
    state = VLPlayerState::Playing;
    setMark(at, 1);
    if (mAudio) {
        mAudio->seek(at);
        mAudio->setPaused(false);
    }
}

void VLEmbeddedCore::stopPlayback()
{
    if (state == VLPlayerState::Stopped)
        return;
    // Set first, so that setMark() below cancels the timer and schedules no new one.
    state = VLPlayerState::Stopped;
    clearCurrent();
    setMark(0, 0);
    if (mAudio)
        mAudio->stop();
    postPlayerInfo();
}

void VLEmbeddedCore::next()
{
    if (state == VLPlayerState::Stopped)
        return;
    auto* list = library.playlistWithID(currentPlaylistID);
    if (!list) {
        stopPlayback();
        return;
    }
    // Moving to another entry keeps a paused player paused.
    bool paused = state == VLPlayerState::Paused;
    size_t index = entryIndex(*list, currentEntryID) + 1;
    // After the last of 10 entries the index is 10: repeat all goes on at 0, any other mode stops.
    if (index >= list->entries.size()) {
        if (list->repeat != VLSongRepeat::All) {
            stopPlayback();
            return;
        }
        if (list->shuffle)
            std::shuffle(list->entries.begin(), list->entries.end(), random);
        index = 0;
    }
    playIndex(*list, index, paused);
}

// Counts a skip only from kSkipFrom up to, but not including, kSkipUntil; the move to the next
// entry happens either way.
void VLEmbeddedCore::skip()
{
    if (state == VLPlayerState::Stopped)
        return;
    // Read before next(), which sets the mark back to 0.
    const double at = position();
    auto* track = library.trackWithID(currentTrackID);
    if (track && at >= VLPlayCounts::kSkipFrom && at < VLPlayCounts::kSkipUntil) {
        VLPlayCounts::countSkip(*track, QDateTime::currentSecsSinceEpoch());
        libraryChanged(LibraryChange::Statistics);
    }
    next();
}

void VLEmbeddedCore::countPlay()
{
    if (auto* track = library.trackWithID(currentTrackID)) {
        VLPlayCounts::countPlay(*track, QDateTime::currentSecsSinceEpoch());
        libraryChanged(LibraryChange::Statistics);
    }
}

void VLEmbeddedCore::previous()
{
    if (state == VLPlayerState::Stopped)
        return;
    auto& list = playlist(currentPlaylistID);
    size_t index = entryIndex(list, currentEntryID);
    bool paused = state == VLPlayerState::Paused;
    // The first entry starts over instead of wrapping to the last. If the previous file is
    // missing, playIndex() searches forward and comes back to the current entry.
    playIndex(list, index > 0 ? index - 1 : 0, paused);
}

void VLEmbeddedCore::back()
{
    if (state == VLPlayerState::Stopped)
        return;
    // At 2.5 s the track restarts; at exactly 2.0 s or before, the player goes back one.
    if (position() > kBackTrackRestart)
        setPosition(0);
    else
        previous();
}

void VLEmbeddedCore::scan(double rate)
{
    if (state == VLPlayerState::Stopped)
        return;
    // Read under the old state, as the output's position is no longer used once scanning.
    double at = position();
    state = rate > 0 ? VLPlayerState::FastForwarding : VLPlayerState::Rewinding;
    setMark(at, rate);
    if (mAudio)
        mAudio->setPaused(true);
}

void VLEmbeddedCore::setPosition(double seconds)
{
    if (state == VLPlayerState::Stopped)
        return;
    double duration = currentDuration();
    seconds = std::max(0.0, seconds);
    if (duration > 0)
        seconds = std::min(seconds, duration);
    // Nothing runs while paused, so the base alone moves; otherwise the mark and its end timer are
    // renewed at the present rate.
    if (state == VLPlayerState::Paused)
        mBase = seconds;
    else
        setMark(seconds, mRate);
    // During a scan the held sound is left alone; resumePlayback() or pausePlayback() seeks it
    // when the scan ends.
    if (mAudio && (state == VLPlayerState::Playing || state == VLPlayerState::Paused))
        mAudio->seek(seconds);
}
