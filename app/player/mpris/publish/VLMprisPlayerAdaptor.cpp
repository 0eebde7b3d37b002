/*
 * Serves the MPRIS Player interface on D-Bus by turning its properties and slots into calls on the
 * publisher's player. Requests that change playback run through command(), which logs a scripting
 * error and then has the publisher refresh; seek() builds on it for position moves. Volume is 0 to
 * 1 on the bus and 0 to 100 in the player, and times are microseconds on the bus and seconds
 * inside.
 */
#include "VLMprisPlayerAdaptor.h"

#include "VLMprisPublisher.h"
#include "log/VLLog.h"
#include "player/VLPlayerApplication.h"
#include "player/VLPlayerPlaylist.h"
#include "player/VLPlayerSource.h"
#include "player/VLPlayerTrack.h"

#include <QFileInfo>
#include <QUrl>
#include <cmath>

namespace
{

constexpr double kMicroseconds = 1e6;

void logFailure(const char* what, const VLScriptingError& error)
{
    VLLogf(1, QStringLiteral("MPRIS %@: %@"), QString::fromLatin1(what), error.description());
}

// The current playlist's modes, or the neutral value while nothing is current.
template<typename Read, typename Value>
Value readMode(VLPlayerApplication& player, Read read, Value neutral)
{
    // The state is asked before the playlist is touched. A scripting error from any of these calls
    // also ends in the neutral value, without a log line, so a property read still gets an answer.
    try {
        if (player.isRunning() && player.playerState() != VLPlayerState::Stopped)
            return read(*player.currentPlaylist());
    } catch (const VLScriptingError&) {
    }
    return neutral;
}

} // namespace

VLMprisPlayerAdaptor::VLMprisPlayerAdaptor(VLMprisPublisher* publisher)
    : QDBusAbstractAdaptor(publisher), mPublisher(publisher)
{
    // With relaying off, Qt does not forward publisher signals whose signatures match the
    // adaptor's.
    setAutoRelaySignals(false);
}

template<typename Request> void VLMprisPlayerAdaptor::command(const char* what, Request request)
{
    try {
        request(mPublisher->player());
    } catch (const VLScriptingError& error) {
        logFailure(what, error);
    }
    // Reached after a failure too, since a request may have changed something before it threw.
    mPublisher->refresh();
}

void VLMprisPlayerAdaptor::seek(const char* what, double seconds)
{
    // Seeked goes out before the look for other changes, which then sees no jump.
    command(what, [this, seconds](VLPlayerApplication& player) {
        // When this throws, didSeek() is skipped, so a failed move is not announced as a seek.
        player.setPlayerPosition(seconds);
        mPublisher->didSeek();
    });
}

QString VLMprisPlayerAdaptor::playbackStatus() const
{
    VLPlayerApplication& player = mPublisher->player();
    if (!player.isRunning())
        return QStringLiteral("Stopped");
    switch (player.playerState()) {
    case VLPlayerState::Stopped:
        return QStringLiteral("Stopped");
    case VLPlayerState::Paused:
        return QStringLiteral("Paused");
    // Fast forwarding and rewinding count as playing, because MPRIS knows only three statuses.
    default:
        return QStringLiteral("Playing");
    }
}

QString VLMprisPlayerAdaptor::loopStatus() const
{
    const VLSongRepeat repeat = readMode(
        mPublisher->player(), [](VLPlayerPlaylist& list) { return list.songRepeat(); },
        VLSongRepeat::Off);
    switch (repeat) {
    case VLSongRepeat::All:
        return QStringLiteral("Playlist");
    case VLSongRepeat::One:
        return QStringLiteral("Track");
    default:
        return QStringLiteral("None");
    }
}

// An unknown text returns before command(), so neither the player nor the publisher is touched.
void VLMprisPlayerAdaptor::setLoopStatus(const QString& status)
{
    VLSongRepeat mode;
    if (status == QLatin1String("None"))
        mode = VLSongRepeat::Off;
    else if (status == QLatin1String("Playlist"))
        mode = VLSongRepeat::All;
    else if (status == QLatin1String("Track"))
        mode = VLSongRepeat::One;
    else
        return;
    command("LoopStatus",
            [mode](VLPlayerApplication& player) { player.currentPlaylist()->setSongRepeat(mode); });
}

void VLMprisPlayerAdaptor::setRate(double rate)
{
    if (rate == 0)
        Pause();
}

bool VLMprisPlayerAdaptor::shuffle() const
{
    return readMode(
        mPublisher->player(), [](VLPlayerPlaylist& list) { return list.shuffle(); }, false);
}

void VLMprisPlayerAdaptor::setShuffle(bool shuffle)
{
    command("Shuffle", [shuffle](VLPlayerApplication& player) {
        player.currentPlaylist()->setShuffle(shuffle);
    });
}

QVariantMap VLMprisPlayerAdaptor::metadata() const
{
    return mPublisher->metadata();
}

double VLMprisPlayerAdaptor::volume() const
{
    VLPlayerApplication& player = mPublisher->player();
    return player.isRunning() ? player.soundVolume() / 100.0 : 0.0;
}

// NaN is refused first because clamping would let it through and rounding it to an integer has no
// defined result. Otherwise 0.456 becomes level 46, 1.5 becomes 100 and -0.2 becomes 0.
void VLMprisPlayerAdaptor::setVolume(double volume)
{
    if (std::isnan(volume))
        return;
    const int level = int(std::lround(std::clamp(volume, 0.0, 1.0) * 100));
    command("Volume", [level](VLPlayerApplication& player) { player.setSoundVolume(level); });
}

qlonglong VLMprisPlayerAdaptor::position() const
{
    // A position of 2.5 seconds goes out as 2500000.
    return qlonglong(std::llround(mPublisher->position() * kMicroseconds));
}

bool VLMprisPlayerAdaptor::canGoNext() const
{
    return mPublisher->hasCurrentTrack();
}

bool VLMprisPlayerAdaptor::canGoPrevious() const
{
    return mPublisher->hasCurrentTrack();
}

bool VLMprisPlayerAdaptor::canPlay() const
{
    return mPublisher->player().isRunning();
}

bool VLMprisPlayerAdaptor::canPause() const
{
    return mPublisher->player().isRunning();
}

bool VLMprisPlayerAdaptor::canSeek() const
{
    return mPublisher->canSeek();
}

void VLMprisPlayerAdaptor::Next()
{
    // The same test as canGoNext(), so the slot does nothing whenever the property says it cannot.
    if (mPublisher->hasCurrentTrack())
        command("Next", [](VLPlayerApplication& player) { player.nextTrack(); });
}

void VLMprisPlayerAdaptor::Previous()
{
    if (mPublisher->hasCurrentTrack())
        command("Previous", [](VLPlayerApplication& player) { player.previousTrack(); });
}

void VLMprisPlayerAdaptor::Pause()
{
    if (mPublisher->player().playerState() != VLPlayerState::Stopped)
        command("Pause", [](VLPlayerApplication& player) { player.pause(); });
}

// Only the plain playing state pauses. Fast forwarding or rewinding goes to Play(), which returns
// the player to normal playing through resume().
void VLMprisPlayerAdaptor::PlayPause()
{
    const VLPlayerState state = mPublisher->player().playerState();
    if (state == VLPlayerState::Playing)
        Pause();
    else
        Play();
}

void VLMprisPlayerAdaptor::Stop()
{
    command("Stop", [](VLPlayerApplication& player) { player.stop(); });
}

void VLMprisPlayerAdaptor::Play()
{
    command("Play", [](VLPlayerApplication& player) {
        // The returns in this request leave only the lambda; command() still refreshes afterwards.
        if (!player.isRunning())
            return;
        switch (player.playerState()) {
        case VLPlayerState::Playing:
            return;
        case VLPlayerState::Paused: // playing the paused track resumes it
            player.currentTrack()->playOnce(false);
            return;
        case VLPlayerState::FastForwarding:
        case VLPlayerState::Rewinding:
            player.resume();
            return;
        case VLPlayerState::Stopped:
            break;
        }
        // From a stop: the library from its first track.
        const auto sources = player.sources();
        if (sources.empty())
            return;
        // Only the first source's first user playlist is considered; when it is missing or has no
        // tracks, the player stays stopped.
        const auto playlists = sources.front()->userPlaylists();
        if (!playlists.empty() && playlists.front()->trackCount() > 0)
            playlists.front()->playOnce(false);
    });
}

// The offset is relative to the current position. At 170 of 180 seconds, an offset of 15000000
// gives 185 and acts as Next(), while -200000000 gives -30 and is raised to 0.
void VLMprisPlayerAdaptor::Seek(qlonglong offset)
{
    if (!mPublisher->canSeek())
        return;
    const double target = mPublisher->position() + double(offset) / kMicroseconds;
    if (target >= mPublisher->duration()) {
        Next();
        return;
    }
    seek("Seek", std::max(0.0, target));
}

// The track id must match the current one, so a late request meant for an earlier track cannot
// move this one. Unlike in Seek(), a target outside the track is ignored, not clamped or turned
// into Next(); exactly the duration is still accepted.
void VLMprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    if (!mPublisher->canSeek() || trackId.path() != mPublisher->trackId())
        return;
    const double target = double(position) / kMicroseconds;
    if (target < 0 || target > mPublisher->duration())
        return;
    seek("SetPosition", target);
}

void VLMprisPlayerAdaptor::OpenUri(const QString& uri)
{
    const QUrl url(uri, QUrl::StrictMode);
    const auto& openFile = mPublisher->hooks().openFile;
    // The hook takes a local path, so web addresses, folders and missing files are refused here.
    // Strict parsing makes a malformed address invalid instead of repairing it.
    if (!openFile || !url.isValid() || !url.isLocalFile() ||
        !QFileInfo(url.toLocalFile()).isFile()) {
        VLLogf(1, QStringLiteral("MPRIS OpenUri: cannot open %@"), uri);
        return;
    }
    if (!openFile(url.toLocalFile()))
        VLLogf(1, QStringLiteral("MPRIS OpenUri: cannot open %@"), uri);
    // Called directly because opening a file does not pass through command(); it runs whether or
    // not the hook succeeded.
    mPublisher->refresh();
}
