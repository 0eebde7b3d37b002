/*
 * Forwards the player's calls to one shared core, holding the core's lock while its state is read
 * or changed. The track, playlist and source objects handed out share that core, so they can
 * outlive the player. When the player is not running, calls that return such objects throw, simple
 * getters such as the volume or position give a neutral value, and volume, mute and transport
 * commands do nothing. Code that may call back or block, such as the alert, is mostly kept outside
 * the lock; readLibrary is the exception.
 */
#include "VLEmbeddedPlayer.h"

#include "VLEmbeddedCore.h"
#include "VLEmbeddedPlaylist.h"
#include "VLEmbeddedSource.h"
#include "VLEmbeddedTrack.h"
#include "VLRecentLibraries.h"
#include "alerts/VLAlerts.h"
#include "player/VLScriptingError.h"
#include "workspace/VLWorkspace.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

using Lock = VLEmbeddedCore::Lock;

namespace
{

// Seconds of track per second while fast forwarding or rewinding.
constexpr double kScanRate = 3.0;

} // namespace

QString VLEmbeddedPlayer::defaultLibraryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Vellicor/iTunes Music Library.xml");
}

QString VLEmbeddedPlayer::recentLibrariesPath()
{
    return VLRecentLibraries::path();
}

// Only the last suffix is split off: "/a/My.Lib.xml" gives "/a/My.Lib (previous).xml". A name
// without a suffix gets "xml", so "/a/Lib" gives "/a/Lib (previous).xml".
QString VLEmbeddedPlayer::previousLibraryPath(const QString& libraryPath)
{
    const QFileInfo info(libraryPath);
    return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(" (previous).") +
           (info.suffix().isEmpty() ? QStringLiteral("xml") : info.suffix());
}

VLEmbeddedPlayer::VLEmbeddedPlayer(const VLPlatform& platform, QString libraryPath)
    : mCore(std::make_shared<VLEmbeddedCore>(platform, std::move(libraryPath)))
{
}

// The lock is a local, so it is released before the mCore member drops its reference, while the
// core still exists. Only a running player is unregistered.
VLEmbeddedPlayer::~VLEmbeddedPlayer()
{
    Lock lock(*mCore);
    if (mCore->running)
        mCore->platform.workspace.unregisterApplication(kApplicationName);
    mCore->running = false; // objects still held elsewhere answer "not running" from now on
    mCore->invalidateTimers();
}

void VLEmbeddedPlayer::launch()
{
    Lock lock(*mCore);
    mCore->launch();
}

void VLEmbeddedPlayer::quit()
{
    Lock lock(*mCore);
    mCore->quit();
}

QString VLEmbeddedPlayer::libraryPath() const
{
    Lock lock(*mCore);
    return mCore->libraryPath;
}

void VLEmbeddedPlayer::moveLibrary(const QString& path)
{
    Lock lock(*mCore);
    mCore->moveLibrary(path);
}

void VLEmbeddedPlayer::openLibrary(const QString& file)
{
    Lock lock(*mCore);
    mCore->openLibrary(file);
}

// The core's save is followed by a wait under the same lock, so the caller gets control back after
// the wait and not as soon as the save has begun.
void VLEmbeddedPlayer::saveLibrary()
{
    Lock lock(*mCore);
    mCore->saveLibrary();
    mCore->waitForSave();
}

void VLEmbeddedPlayer::waitForSave()
{
    Lock lock(*mCore);
    mCore->waitForSave();
}

bool VLEmbeddedPlayer::hasUnsavedChanges() const
{
    Lock lock(*mCore);
    return mCore->hasUnsavedChanges();
}

bool VLEmbeddedPlayer::openFile(const QString& path)
{
    Lock lock(*mCore);
    return mCore->openFile(path);
}

int VLEmbeddedPlayer::addTracks(std::vector<VLEmbeddedTrackData> tracks)
{
    Lock lock(*mCore);
    return mCore->addTracks(std::move(tracks));
}

QSet<QString> VLEmbeddedPlayer::locationKeys() const
{
    Lock lock(*mCore);
    return mCore->locationKeys();
}

// `read` runs with the lock held, so the library cannot change under it through other locked
// calls. The reference must not be kept after `read` returns, and a slow reader holds up other
// threads that call the player.
void VLEmbeddedPlayer::readLibrary(const std::function<void(const VLEmbeddedLibrary&)>& read) const
{
    Lock lock(*mCore);
    read(mCore->library);
}

// The lock is not held here: setShowingDialog takes it briefly before and after the alert. Holding
// it throughout would block other threads for as long as the alert is up, and they could not even
// ask isShowingDialog.
void VLEmbeddedPlayer::runModalDialog(const QString& text)
{
    setShowingDialog(true);
    VLAlertRequest request;
    request.style = VLAlertRequest::Style::Informational;
    request.title = kApplicationName;
    request.text = text;
    mCore->platform.alerts.runAlert(request);
    setShowingDialog(false);
}

void VLEmbeddedPlayer::setShowingDialog(bool showing)
{
    Lock lock(*mCore);
    // Returning on an unchanged value means the dialog information is posted once per change:
    // setting true twice posts once.
    if (!mCore->running || mCore->showingDialog == showing)
        return;
    mCore->showingDialog = showing;
    mCore->postDialogInfo(showing);
}

bool VLEmbeddedPlayer::isShowingDialog() const
{
    Lock lock(*mCore);
    return mCore->showingDialog;
}

void VLEmbeddedPlayer::setCurrentStreamTitle(const QString& title)
{
    Lock lock(*mCore);
    mCore->streamTitle = title;
}

void VLEmbeddedPlayer::setShuffleSeed(uint32_t seed)
{
    Lock lock(*mCore);
    mCore->random.seed(seed);
}

void VLEmbeddedPlayer::setAudioOutput(std::unique_ptr<VLAudioOutput> output)
{
    Lock lock(*mCore);
    mCore->setAudioOutput(std::move(output));
}

void VLEmbeddedPlayer::setAudioOutputMaker(VLAudioOutputMaker make)
{
    Lock lock(*mCore);
    mCore->setAudioOutputMaker(std::move(make));
}

bool VLEmbeddedPlayer::playsSound() const
{
    Lock lock(*mCore);
    return mCore->playsSound();
}

void VLEmbeddedPlayer::setNoticeHandler(std::function<void(const QString&, const QString&)> handler)
{
    Lock lock(*mCore);
    mCore->noticeHandler = std::move(handler);
}

bool VLEmbeddedPlayer::isRunning()
{
    Lock lock(*mCore);
    return mCore->running;
}

bool VLEmbeddedPlayer::frontmost()
{
    Lock lock(*mCore);
    return mCore->running && mCore->frontmost;
}

// The core's own state is ignored when the player is not running, so callers see Stopped then.
VLPlayerState VLEmbeddedPlayer::playerState()
{
    Lock lock(*mCore);
    return mCore->running ? mCore->state : VLPlayerState::Stopped;
}

// Running is checked before the state, so a player that is not running fails with that error and
// not with "no current track". The result is built from the playlist and entry ids, not from a
// copy of the track's data.
std::shared_ptr<VLPlayerTrack> VLEmbeddedPlayer::currentTrack()
{
    Lock lock(*mCore);
    mCore->requireRunning();
    if (mCore->state == VLPlayerState::Stopped)
        throw VLScriptingError(QStringLiteral("iTunes got an error: there is no current track"));
    return std::make_shared<VLEmbeddedTrack>(mCore, mCore->currentPlaylistID,
                                             mCore->currentEntryID);
}

std::shared_ptr<VLPlayerPlaylist> VLEmbeddedPlayer::currentPlaylist()
{
    Lock lock(*mCore);
    mCore->requireRunning();
    if (mCore->state == VLPlayerState::Stopped)
        throw VLScriptingError(QStringLiteral("iTunes got an error: there is no current playlist"));
    return std::make_shared<VLEmbeddedPlaylist>(mCore, mCore->currentPlaylistID);
}

QString VLEmbeddedPlayer::currentStreamTitle()
{
    Lock lock(*mCore);
    if (!mCore->running || mCore->state == VLPlayerState::Stopped)
        return {};
    // The lookup can find nothing for the current id, which is treated like a track that is not a
    // stream: the title is empty.
    const auto* track = mCore->library.trackWithID(mCore->currentTrackID);
    if (!track || !track->stream)
        return {};
    // Until the stream has supplied a title, the track's own name stands in for it.
    return mCore->streamTitle.isEmpty() ? track->name() : mCore->streamTitle;
}

int VLEmbeddedPlayer::soundVolume()
{
    Lock lock(*mCore);
    return mCore->running ? mCore->volume : 0;
}

// Out-of-range values are clamped, so 150 stores 100 and -5 stores 0. The new level takes effect
// through applyVolume.
void VLEmbeddedPlayer::setSoundVolume(int volume)
{
    Lock lock(*mCore);
    if (mCore->running) {
        mCore->volume = std::clamp(volume, 0, 100);
        mCore->applyVolume();
    }
}

bool VLEmbeddedPlayer::mute()
{
    Lock lock(*mCore);
    return mCore->running && mCore->muted;
}

// Muting leaves the stored volume alone, so soundVolume still reports the level set before, and
// unmuting needs no saved copy.
void VLEmbeddedPlayer::setMute(bool mute)
{
    Lock lock(*mCore);
    if (mCore->running) {
        mCore->muted = mute;
        mCore->applyVolume();
    }
}

// There is exactly one source, but each call wraps it in a new object, so two results cannot be
// compared by pointer.
std::vector<std::shared_ptr<VLPlayerSource>> VLEmbeddedPlayer::sources()
{
    Lock lock(*mCore);
    mCore->requireRunning();
    return {std::make_shared<VLEmbeddedSource>(mCore)};
}

void VLEmbeddedPlayer::setTimeout(int ticks)
{
    Lock lock(*mCore);
    mCore->timeoutTicks = ticks;
}

int VLEmbeddedPlayer::timeout()
{
    Lock lock(*mCore);
    return mCore->timeoutTicks;
}

// Transport commands to a player that is not running do nothing.
#define VL_TRANSPORT(call)                                                                         \
    Lock lock(*mCore);                                                                             \
    if (mCore->running)                                                                            \
        mCore->call;

void VLEmbeddedPlayer::pause()
{
    // The macro declares its lock in the function's own scope, so the running check and the
    // command happen under one lock. It can therefore be used only once in a function.
    VL_TRANSPORT(pausePlayback())
}

void VLEmbeddedPlayer::stop()
{
    VL_TRANSPORT(stopPlayback())
}

void VLEmbeddedPlayer::backTrack()
{
    VL_TRANSPORT(back())
}

void VLEmbeddedPlayer::nextTrack()
{
    VL_TRANSPORT(skip())
}

void VLEmbeddedPlayer::previousTrack()
{
    VL_TRANSPORT(previous())
}

void VLEmbeddedPlayer::fastForward()
{
    VL_TRANSPORT(scan(kScanRate))
}

void VLEmbeddedPlayer::rewind()
{
    // The negative rate moves the position backward, three seconds of track per second.
    VL_TRANSPORT(scan(-kScanRate))
}

void VLEmbeddedPlayer::resume()
{
    VL_TRANSPORT(resumePlayback())
}

void VLEmbeddedPlayer::setPlayerPosition(double seconds)
{
    VL_TRANSPORT(setPosition(seconds))
}

#undef VL_TRANSPORT

double VLEmbeddedPlayer::playerPosition()
{
    Lock lock(*mCore);
    return mCore->running ? mCore->position() : 0;
}

// The id is fetched before locking because `playlist` is an interface whose implementation may do
// work of its own; the core then needs only the number.
void VLEmbeddedPlayer::add(const QList<QUrl>& files, VLPlayerPlaylist& playlist)
{
    int id = playlist.id();
    Lock lock(*mCore);
    mCore->addToPlaylist(files, id);
}

// The source is checked first so that a failure leaves no new playlist behind. The core's
// makePlaylist yields what the returned object uses to identify the playlist.
std::shared_ptr<VLPlayerPlaylist> VLEmbeddedPlayer::makePlaylist(const QString& name,
                                                                 VLPlayerSource& source)
{
    source.name(); // throws when the source is not the running player's
    Lock lock(*mCore);
    return std::make_shared<VLEmbeddedPlaylist>(mCore, mCore->makePlaylist(name));
}

// Copying the running flag, instead of setting true, keeps a player that is not running from
// becoming frontmost.
void VLEmbeddedPlayer::activate()
{
    Lock lock(*mCore);
    mCore->frontmost = mCore->running;
}

void VLEmbeddedPlayer::hide()
{
    Lock lock(*mCore);
    mCore->frontmost = false;
}
