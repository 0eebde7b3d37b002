/*
 * Drives playback from the transport buttons and keeps the time display going. A one-second timer
 * runs updatePlayerPosition, which ends that timer itself once there is nothing visible to update.
 * Holding "back" or "next" is built from a start and a stop notification around a one-shot timer:
 * isScanning records that it fired, and so decides whether letting go skips a track or just
 * resumes normal play.
 */
#include "VLMainController.h"
#include "browser/VLBrowserWindow.h"
#include "controls/VLProgBarSlider.h"
#include "defaults/VLUserDefaults.h"
#include "displays/VLDesktopWindow.h"
#include "keys/VLKeyCodes.h"
#include "notifications/VLNotification.h"
#include "player/VLPlayer.h"
#include "text/VLTextHelpers.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"
#include "workspace/VLWorkspace.h"

#include <QLabel>
#include <QUrl>

namespace
{

// Seconds a "back" or "next" control must be held before it scans instead of skipping.
constexpr double kScanDelay = 0.5;

const char* const kDefaultHomePage = "https://vellicor.org/";

} // namespace

void VLMainController::updatePlayerPosition()
{
    if (nowPlayingBoxIsHidden || !mainWin || !mainWin->isVisible()) {
        invalidateNowPlayingTimer();
        return;
    }
    // The timer keeps running while the dialog is up; only this tick is passed over.
    if (iTunesDialogDisplayed || !mPlayer)
        return;
    const int current = mPlayer->currentTime();
    const int duration = mPlayer->duration();
    if (nowPlayingSlider)
        nowPlayingSlider->setValue(current);
    // With a duration of 200 and a position of 75, the field shows a minus sign and the text for
    // 125 seconds. At the end, or with a duration of 0, it shows dashes.
    if (nowPlayingRemaining)
        nowPlayingRemaining->setText(duration - current > 0
                                         ? QStringLiteral("-") + timeString(duration - current)
                                         : QStringLiteral("--:--"));
}

void VLMainController::setPlayerPosition(int seconds)
{
    if (mPlayer)
        mPlayer->setCurrentTime(seconds);
    if (nowPlayingSlider)
        nowPlayingSlider->update();
}

void VLMainController::invalidateNowPlayingTimer()
{
    // Can be called at any time, also without a timer; the pointer is cleared so later tests see
    // that none is running.
    if (mNowPlayingTimer && mNowPlayingTimer->isValid())
        mNowPlayingTimer->invalidate();
    mNowPlayingTimer.reset();
}

void VLMainController::restartNowPlayingTimer()
{
    invalidateNowPlayingTimer();
    mNowPlayingTimer =
        mPlatform.clock.scheduledTimer(1.0, true, [this](VLTimer&) { updatePlayerPosition(); });
    // Fires at once so the display is right straight away instead of a second later.
    mNowPlayingTimer->fire();
}

void VLMainController::playPause()
{
    if (!mPlayer)
        return;
    // A stopped player has nothing to resume, so the selected album is started from its first
    // track.
    if (mPlayer->isStopped())
        playSelectedAlbum();
    else
        mPlayer->playPause();
}

void VLMainController::stop()
{
    if (mPlayer)
        mPlayer->stop();
    if (deskWin)
        deskWin->orderOut();
    invalidateNowPlayingTimer();
}

// While a scan is on, this ends it and stays on the track; otherwise it moves on. The flag is
// cleared in both cases so the next call skips again.
void VLMainController::nextTrack()
{
    if (mPlayer) {
        if (isScanning)
            mPlayer->resumePlaying();
        else
            mPlayer->nextTrack();
    }
    isScanning = false;
}

void VLMainController::previousTrack()
{
    if (mPlayer) {
        if (isScanning)
            mPlayer->resumePlaying();
        else
            mPlayer->backTrack();
    }
    isScanning = false;
}

void VLMainController::startScanTimer(const VLNotification& notification)
{
    // A second press replaces a waiting timer, so only the latest one can start a scan.
    if (mScanTimer)
        mScanTimer->invalidate();
    // The text is copied into the callback because the notification is only a reference and may be
    // gone when the timer fires.
    const QString direction = notification.object.toString();
    mScanTimer = mPlatform.clock.scheduledTimer(
        kScanDelay, false, [this, direction](VLTimer&) { timerFireMethod(direction); },
        notification.object);
}

void VLMainController::timerFireMethod(const QString& direction)
{
    if (mPlayer) {
        // Any direction other than "back" scans forward.
        if (direction == QLatin1String("back"))
            mPlayer->rewind();
        else
            mPlayer->fastForward();
    }
    isScanning = true;
    if (mScanTimer)
        mScanTimer->invalidate();
    mScanTimer.reset();
}

// Ends a press. Released after 0.3 seconds, the timer has not fired, so the track is skipped;
// released after 0.8 seconds, the scan began at 0.5 and previousTrack or nextTrack only resumes
// play.
void VLMainController::stopScanTimer(const VLNotification& notification)
{
    if (mScanTimer && mScanTimer->isValid())
        mScanTimer->invalidate();
    mScanTimer.reset();
    // A notification without a direction just cancels the waiting timer: it neither skips nor ends
    // a scan already under way.
    if (!notification.object.isValid() || notification.object.isNull())
        return;
    if (notification.object.toString() == QLatin1String("back"))
        previousTrack();
    else
        nextTrack();
    isScanning = false;
}

// Segments are told apart by their label, not their position, so they can be rearranged freely; an
// unknown label does nothing. With a modifier key held, the play segment stops playback.
void VLMainController::segControlClicked(const QString& label)
{
    if (label == QLatin1String("info")) {
        toggleInfoBar(false);
    } else if (label == QLatin1String("play") || label == QLatin1String("pause")) {
        if (ModifierKeyDown())
            stop();
        else
            playPause();
    } else if (label == QLatin1String("next")) {
        nextTrack();
    } else if (label == QLatin1String("back")) {
        previousTrack();
    } else if (label == QLatin1String("shuffle")) {
        toggleShuffle();
    } else if (label == QLatin1String("repeat")) {
        cykleRepeatMode();
    }
}

void VLMainController::buttonClicked()
{
    QString address = mPlatform.defaults.stringForKey(QStringLiteral("HomePageURL"));
    // An unset or empty setting falls back to the built-in address.
    if (address.isEmpty())
        address = QString::fromLatin1(kDefaultHomePage);
    mPlatform.workspace.openURL(QUrl(address));
}
