// Life of the player bridge and the media player's launch and quit.
#include "VLPlayer.h"

#include "VLPlayerApplication.h"
#include "VLPlayerDelegate.h"
#include "VLPlayerGuard.h"
#include "VLPlayerPlaylist.h"
#include "VLPositionScript.h"
#include "defaults/VLUserDefaults.h"
#include "log/VLLog.h"
#include "workspace/VLWorkspace.h"

namespace
{
const QString kBundleIdentifier = QStringLiteral("com.apple.iTunes");
constexpr int kDefaultTimeout = -1;
} // namespace

VLPlayer::VLPlayer(VLPlayerDelegate* delegate, const VLPlatform& platform,
                   std::shared_ptr<VLPlayerApplication> iTunes)
    : mDelegate(delegate), mPlatform(platform), mITunes(std::move(iTunes))
{
    // Covers a player that is already up; one started later gets its timeout from the launch
    // notification.
    if (isRunning())
        mITunes->setTimeout(kReplyTimeoutTicks);
    VLSetLogType(3);
    // One observer serves both launch and quit, told apart by name in workspaceNotification(). The
    // callback captures this, so the destructor has to remove it.
    mPlatform.workspace.notificationCenter().addObserver(
        this, QString(), [this](const VLNotification& n) { workspaceNotification(n); });
}

VLPlayer::~VLPlayer()
{
    // While something is playing, the temporary playlist is left in place.
    if (isRunning() && !isPlaying())
        VLGuardedVoid([&] { removeTempPlaylist(); });
    mDurationScript.reset();
    mCurrentTimeScript.reset();
    mRemainingTimeScript.reset();
    mPlatform.workspace.notificationCenter().removeObserver(this);
}

void VLPlayer::workspaceNotification(const VLNotification& notification)
{
    // Notices about other applications are dropped here, before any timeout or timer is touched.
    if (notification.userInfo.value(VLApplicationBundleIdentifierKey).toString() !=
        kBundleIdentifier)
        return;
    if (notification.name == VLWorkspaceDidTerminateApplicationNotification) {
        // With the setting off, this program stays open: the now-playing timer is stopped and the
        // default timeout returns until the next launch notification. With it on, the delegate is
        // asked to terminate.
        if (!mPlatform.defaults.boolForKey(QStringLiteral("QuitWhenITunesQuits"))) {
            VLLog(2, QStringLiteral("iTunes quit"));
            if (mDelegate)
                mDelegate->invalidateNowPlayingTimer();
            mITunes->setTimeout(kDefaultTimeout);
        } else {
            VLLog(2, QStringLiteral("iTunes quit; I'm quitting too"));
            if (mDelegate)
                mDelegate->terminateApplication();
        }
    } else if (notification.name == VLWorkspaceDidLaunchApplicationNotification) {
        VLLog(2, QStringLiteral("iTunes was launched"));
        mITunes->setTimeout(kReplyTimeoutTicks);
    }
}

// Makes the script on first use and keeps it in the caller's slot. Later calls ignore `which`, so
// a slot must always be used with the same query.
int VLPlayer::runPositionScript(std::unique_ptr<VLPositionScript>& script, int which)
{
    if (!script)
        script = std::make_unique<VLPositionScript>(VLPositionScript::Query(which));
    return script->run(*mITunes);
}

int VLPlayer::currentTime()
{
    return runPositionScript(mCurrentTimeScript, int(VLPositionScript::Query::CurrentTime));
}

int VLPlayer::duration()
{
    return runPositionScript(mDurationScript, int(VLPositionScript::Query::Duration));
}

int VLPlayer::remainingTime()
{
    return runPositionScript(mRemainingTimeScript, int(VLPositionScript::Query::RemainingTime));
}

void VLPlayer::setCurrentTime(int seconds)
{
    // Does nothing when the player is not running or is stopped. The 0 returned by the lambda only
    // gives it a result, which is dropped.
    if (isRunning() && !isStopped())
        VLPlain(0, [&] {
            mITunes->setPlayerPosition(seconds);
            return 0;
        });
}

// Returns an empty string on success and the error's description on failure, so the caller can
// show it. Only VLScriptingError is turned into text; another exception would pass through.
QString VLPlayer::openLibrary(const QString& file)
{
    try {
        mITunes->openLibrary(file);
        return {};
    } catch (const VLScriptingError& e) {
        VLLog(0, e.description());
        return e.description();
    }
}
