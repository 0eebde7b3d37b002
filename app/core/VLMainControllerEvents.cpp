/*
 * Answers the application's life-cycle events: quitting, hiding, losing focus, being reopened,
 * being handed files and coming to the front. Leaving the front puts the browser away and stops
 * remote listening unless the browser floats. Coming back copies the player's state into the
 * controls before the window is shown, then restarts the position timer if it is needed.
 */
#include "VLMainController.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLImageFlowView.h"
#include "controls/VLProgBarSlider.h"
#include "controls/VLSegmentedControl.h"
#include "controls/VLSlider.h"
#include "library/VLDataManager.h"
#include "notifications/VLNotificationCenter.h"
#include "player/VLPlayer.h"
#include "scrobbling/VLScrobbleController.h"
#include "text/VLTextHelpers.h"
#include "workspace/VLWorkspace.h"

#include <QLabel>

void VLMainController::applicationWillTerminate()
{
    // The timer goes first, so that no position update can run once the player is destroyed below.
    invalidateNowPlayingTimer();
    saveSelectedAlbum();
    mPlayer.reset();
    if (scrobbleController)
        scrobbleController->endSession();
}

void VLMainController::applicationWillHide()
{
    // Full screen is left even when the browser floats and so stays open.
    if (imageFlowView && imageFlowView->fullScreen())
        imageFlowView->toggleFullScreen();
    if (!floating) {
        mainWin->orderOut();
        mPlatform.center.post(QStringLiteral("stopListening"));
    }
}

void VLMainController::applicationDidResignActive()
{
    // A floating browser is meant to stay in view while another application is active, so its
    // window, listening and timer are left running.
    if (floating)
        return;
    mainWin->orderOut();
    mPlatform.center.post(QStringLiteral("stopListening"));
    invalidateNowPlayingTimer();
}

bool VLMainController::applicationShouldHandleReopen(bool)
{
    const bool browserVisible = mainWin && mainWin->isVisible();
    const bool prefsVisible = prefsWin && prefsWin->isVisible();
    // An open preferences window counts as enough, so reopening does not bring the browser up
    // beside it.
    if (!browserVisible && !prefsVisible)
        applicationWasBroughtToFront();
    return true;
}

void VLMainController::applicationOpenFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        mPlatform.workspace.openFile(path, QStringLiteral("iTunes"));
}

void VLMainController::applicationWasBroughtToFront()
{
    if (mPlayer && mPlayer->isRunning()) {
        // While this flag is set the player is not asked for its times, and the slider and
        // remaining time keep their last values.
        if (!iTunesDialogDisplayed) {
            const int current = mPlayer->currentTime();
            const int duration = mPlayer->duration();
            if (nowPlayingSlider)
                nowPlayingSlider->setValue(current);
            // With a duration of 200 and a position of 140 the label is a minus sign and the time
            // string for 60. With less than one second left, or an unknown duration of 0, it shows
            // dashes.
            if (nowPlayingRemaining)
                nowPlayingRemaining->setText(
                    duration - current >= 1 ? QStringLiteral("-") + timeString(duration - current)
                                            : QStringLiteral("--:--"));
        }
        const int volume = mPlayer->volume();
        if (slider)
            slider->setValue(volume);
        if (mouseOverSlider)
            mouseOverSlider->setValue(volume);
        if (modeControl)
            modeControl->setImage(0, mPlayer->shuffle() ? QStringLiteral("buttonShuffleOn.png")
                                                        : QStringLiteral("buttonShuffleOff.png"));
        updateRepeatStatus();
        updateMuteStatus();
    }
    mainWin->orderBack();
    // The cover-flow view is reloaded only while the browser has not been marked as shown; later
    // calls skip the reload.
    if (!didShow) {
        imageFlowView->reloadData();
        ++mCoverFlowReloads;
    }
    didShow = true;
    if (!nowPlayingBoxIsHidden && mPlayer && mPlayer->isPlaying())
        restartNowPlayingTimer();
}
