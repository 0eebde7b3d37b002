/*
 * Sets the controller up, connects it to the two notification centres and takes it down in a fixed
 * order. awakeFromNib needs the outlets connected: it resets the state, registers the observers
 * and prepares the lyrics view. The observers are lambdas that hand each notification to a method
 * of the controller. The small handlers here mostly keep the flags inputBlocked and
 * iTunesDialogDisplayed up to date.
 */
#include "VLMainController.h"

#include "application/VLApplication.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLTrackListModel.h"
#include "controls/VLMenuItems.h"
#include "defaults/VLUserDefaults.h"
#include "input/VLRemoteController.h"
#include "library/VLDataManager.h"
#include "log/VLLog.h"
#include "notifications/VLNotificationCenter.h"
#include "player/VLPlayer.h"
#include "player/VLPlayerApplication.h"
#include "time/VLTimer.h"

#include <QMenu>
#include <QTextDocument>
#include <QTextEdit>

VLMainController::VLMainController(const VLPlatform& platform, VLApplication& application,
                                   std::shared_ptr<VLPlayerApplication> iTunes)
    : mPlatform(platform), mApplication(application), mITunes(std::move(iTunes)),
      mTrackListModel(std::make_unique<VLTrackListModel>())
{
    // The model asks back for the colour of a cell, which depends on the controller's search and
    // flash state. The captured `this` stays valid because the controller owns the model.
    mTrackListModel->setTextColorProvider(
        [this](int row, int column) { return tableViewTextColor(row, column); });
}

VLMainController::~VLMainController()
{
    // The observers capture `this`, so they are removed first; a notification arriving later would
    // run on a destroyed controller.
    mPlatform.center.removeObserver(this);
    mPlatform.distributedCenter.removeObserver(this);
    // The timers are shared, so dropping our pointer need not stop one that is also held
    // elsewhere; invalidate does. A timer that was never started is null.
    for (const std::shared_ptr<VLTimer>* timer :
         {&mNowPlayingTimer, &mAutoHideTimer, &mScanTimer, &mFrameAnimation, &mFlashTimer,
          &mHideListTimer, &mStopBlockingTimer, &mRevealTimer})
        if (*timer)
            (*timer)->invalidate();
    // The cover-flow worker may be looking artwork up in the player: it ends first.
    if (imageFlowView)
        imageFlowView->stopArtworkWorker();
    // The library model and the player bridge go before the views and the player they use.
    mIdleTimer.reset();
    // Reset in the body, while the other members still exist. Left to member destruction, those
    // declared later, such as mTrackListModel and mSongArray, would be gone before these objects
    // end.
    mRemoteController.reset();
    mDataManager.reset();
    mPlayer.reset();
}

void VLMainController::awakeFromNib()
{
    // The cover-flow view draws with Qt's raster engine, which every display supports: there is
    // no hardware to refuse.
    mApplication.setDelegate(this);
    shouldFadeOut = true;
    iTunesDialogDisplayed = false;
    mSongArray.clear();
    registerObservers();
    mSearchString.clear();
    isScanning = false;
    floating = mPlatform.defaults.boolForKey(QStringLiteral("FloatOnTop"));
    if (lyricsView) {
        lyricsView->setReadOnly(true);
        // Read-only text can still be selected with the mouse; this switches that off as well.
        lyricsView->setTextInteractionFlags(Qt::NoTextInteraction);
        lyricsView->setFrameShape(QFrame::NoFrame);
        lyricsView->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: "
                                                 "rgba(230,230,230,255); }"));
        QFont font = lyricsView->font();
        font.setPointSize(12);
        lyricsView->setFont(font);
        // Every paragraph centred, whatever text comes in.
        lyricsView->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    }
}

// Every registration uses `this` as the observer, which is what the destructor removes by. An
// observer added under another key or on another centre needs its own removal there.
void VLMainController::registerObservers()
{
    VLNotificationCenter& center = mPlatform.center;
    center.addObserver(this, QStringLiteral("HotKey"),
                       [this](const VLNotification& n) { handleHotKeyNotification(n); });
    center.addObserver(this, VLMenuDidBeginTrackingNotification(),
                       [this](const VLNotification& n) { menuDidBeginTracking(n); });
    center.addObserver(this, QStringLiteral("startScanTimer"),
                       [this](const VLNotification& n) { startScanTimer(n); });
    center.addObserver(this, QStringLiteral("stopScanTimer"),
                       [this](const VLNotification& n) { stopScanTimer(n); });
    center.addObserver(this, QStringLiteral("deskControllerWillExpose"),
                       [this](const VLNotification& n) { deskControllerWillExpose(n); });
    center.addObserver(this, VLPopUpButtonWillPopUpNotification(),
                       [this](const VLNotification& n) { popupWillPopup(n); });
    // The player's messages come through the distributed centre, the program's own through
    // mPlatform.center.
    mPlatform.distributedCenter.addObserver(
        this, QStringLiteral("com.apple.iTunes.playerInfo"),
        [this](const VLNotification& n) { updateTrackInfo(n); });
    mPlatform.distributedCenter.addObserver(
        this, QStringLiteral("com.apple.iTunes.dialogInfo"),
        [this](const VLNotification& n) { iTunesDialogDisplayStateChanged(n); });
}

VLImageFlowBrowser* VLMainController::imageFlowBrowser()
{
    return imageFlowView;
}

void VLMainController::iTunesDialogDisplayStateChanged(const VLNotification& notification)
{
    // A notification without this key counts as "no dialog" and clears the flag.
    const QVariant showing = notification.userInfo.value(QStringLiteral("Showing Dialog"));
    iTunesDialogDisplayed = showing.isValid() && showing.toBool();
}

void VLMainController::handleHotKeyNotification(const VLNotification& notification)
{
    // The command's name travels as the notification's object; without one the name is empty.
    performHotkeyAction(notification.object.toString());
}

void VLMainController::popupWillPopup(const VLNotification&)
{
    // Stays set until stopBlocking works the flag out again.
    inputBlocked = true;
}

// Recomputes the flag instead of clearing it: when a pop-up closes while the lyrics are shown,
// input stays blocked. Without an imageFlowView only the lyrics count.
void VLMainController::stopBlocking()
{
    // What blocks for good stays: the lyrics over the row, the compact form.
    inputBlocked = isLyricsShown() || (imageFlowView && imageFlowView->isHidden());
}

QString VLMainController::willPresentError(const QString& error)
{
    VLSystemLog(VLFormat(QStringLiteral("Error: %@"), error));
    return error;
}

void VLMainController::terminate()
{
    mApplication.terminate(0);
}

// Ends the program exactly as terminate does; both names are overrides, so a change to one belongs
// in the other.
void VLMainController::terminateApplication()
{
    mApplication.terminate(0);
}
