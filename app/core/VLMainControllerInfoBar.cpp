/*
 * Keeps the browser in step with the playing track: it finds and reveals the track's album,
 * switches the play and pause icons, hides desktop art and slides the now-playing bar in and out.
 * An album is found by track ID when the player shares the library, and by title and artist when
 * it does not. Showing the bar starts the ticker and a one-second position timer. The slide runs
 * on the platform clock and shares one animation slot, so at most one move is under way.
 */
#include "VLMainController.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLNowPlayingBox.h"
#include "browser/VLSplitView.h"
#include "controls/VLAutoresizingView.h"
#include "controls/VLPopUpButton.h"
#include "controls/VLProgBarSlider.h"
#include "controls/VLSegmentedControl.h"
#include "defaults/VLUserDefaults.h"
#include "displays/VLDesktopWindow.h"
#include "displays/VLTickerView.h"
#include "library/VLDataManager.h"
#include "library/VLImageFlowItem.h"
#include "log/VLLog.h"
#include "player/VLPlayer.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QAbstractButton>
#include <QLabel>
#include <algorithm>

namespace
{

// The now-playing bar slides in and out in this time, in this many steps.
constexpr double kSlideDuration = 0.2;
constexpr int kSlideSteps = 10;

// Blends each coordinate separately and rounds to the nearest pixel. The half is added away from
// zero because the conversion to int cuts towards zero: from 100 to 103 at t 0.5 gives 1.5 + 0.5,
// so 102. At t 1 the result is exactly the target.
QRect interpolated(const QRect& from, const QRect& to, double t)
{
    auto mix = [t](int a, int b) { return a + int((b - a) * t + (b >= a ? 0.5 : -0.5)); };
    return QRect(mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
                 mix(from.height(), to.height()));
}

} // namespace

// Callers pass true for an automatic reveal, which respects the current search and playlist. False
// first resets both, so that the album can be found at all.
void VLMainController::revealCurrentAlbum(bool fromSelf)
{
    if (!mPlayer || !mDataManager || mPlayer->isStopped())
        return;
    // The full-screen track panel is a choice under way: a track change or the idle return does
    // not take its album away.
    if (fromSelf && imageFlowView && imageFlowView->menuIsVisible())
        return;
    if (!fromSelf) {
        // A followed player's playlists are none of the library's: its album is looked for in
        // the whole library.
        const int playlistID = playerSharesLibrary ? mPlayer->currentPlaylistID() : -1;
        clearSearchString();
        mDataManager->applyFilterWithPlaylistID(playlistID);
        if (popup) {
            // The whole library, or a playlist that the menu does not list, falls back to the
            // first entry.
            if (playlistID == -1 || !popup->selectItemWithTag(playlistID))
                popup->selectItemAtIndex(0);
        }
        resizePopUpMenu();
    }
    int index = -1;
    // Persistent track IDs mean something only when the player plays from this library. For a
    // followed player the album is compared by name instead.
    if (playerSharesLibrary) {
        const QString persistentID = mPlayer->currentTrackPersistentID();
        if (persistentID.isEmpty())
            return;
        index = mDataManager->revealAlbumWithTrackID(persistentID,
                                                     popup ? popup->indexOfSelectedItem() : 0);
    } else {
        // No album of the same name: the row stays where it is rather than show an unrelated one.
        index = followedAlbumIndex();
        if (index < 0)
            return;
    }
    // A failed search by track ID leaves the last known album index in place.
    if (index >= 0)
        currentlyPlayingAlbumIndex = index;
    // The row is moved a little later, with the index captured now. The data manager is checked
    // again because it may be gone when the delay ends.
    mRevealTimer = mPlatform.clock.performAfterDelay(0.1, [this, index] {
        if (mDataManager)
            mDataManager->delayedReveal(index);
    });
}

// Returns the first album in cover-flow order that matches, or -1. Both title and artist must
// match, ignoring case, so another artist's album with a common title is not taken.
int VLMainController::followedAlbumIndex() const
{
    if (!mPlayer || !mDataManager)
        return -1;
    const std::optional<QVariantMap> info = mPlayer->trackInfo();
    if (!info)
        return -1;
    const QString album = info->value(QStringLiteral("Album")).toString();
    const QString artist = info->value(QStringLiteral("Artist")).toString();
    if (album.isEmpty())
        return -1;
    const auto same = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    };
    // The album's subtitle is tried first, then each track's artist and album artist. This finds a
    // compilation whose subtitle differs from the playing track's artist.
    const auto byArtist = [&](const VLImageFlowItem& item) {
        if (same(item.subtitle().value_or(QString()), artist))
            return true;
        return std::any_of(item.tracks().begin(), item.tracks().end(), [&](const VLTrackRef& t) {
            return t && (same(t->artist(), artist) || same(t->albumArtist(), artist));
        });
    };
    for (int i = 0; i < mDataManager->numberOfItemsInImageFlow(); ++i) {
        const VLImageFlowItemRef item = mDataManager->imageFlowItemAtIndex(i);
        if (item && same(item->title().value_or(QString()), album) && byArtist(*item))
            return i;
    }
    return -1;
}

void VLMainController::setPlayIcon()
{
    // Segment 1 is the play/pause button in both controls. Either control may be missing, so each
    // is tested.
    for (VLSegmentedControl* control : {playerControl, mouseOverPlayerControl})
        if (control) {
            control->setImage(1, QStringLiteral("buttonPlay.png"));
            control->setLabel(1, QStringLiteral("play"));
        }
    if (deskControllerPlayButton)
        deskControllerPlayButton->setChecked(true);
}

void VLMainController::setPauseIcon()
{
    for (VLSegmentedControl* control : {playerControl, mouseOverPlayerControl})
        if (control) {
            control->setImage(1, QStringLiteral("buttonPause.png"));
            control->setLabel(1, QStringLiteral("pause"));
        }
    if (deskControllerPlayButton)
        deskControllerPlayButton->setChecked(false);
}

void VLMainController::hideDeskArt()
{
    if (deskWin)
        deskWin->orderOut();
    // The pending auto-hide is cancelled too; left running, it could close desktop art that is
    // shown again before it fires.
    if (mAutoHideTimer)
        mAutoHideTimer->invalidate();
    mAutoHideTimer.reset();
}

void VLMainController::showHideDeskArtTrackInfo(bool show)
{
    if (deskArtInfo)
        deskArtInfo->setVisible(show);
    if (deskWin)
        deskWin->update();
}

// The content view holds the split view and, at its bottom edge, the bar; a hidden bar lies just
// below the content view's bottom edge.
void VLMainController::toggleInfoBar(bool fromSelf)
{
    const int h = VLNowPlayingBox::kHeight;
    invalidateNowPlayingTimer();
    // The old state is kept because the flag is flipped further down, while the frames are still
    // computed from where the bar was.
    const bool wasHidden = nowPlayingBoxIsHidden;
    if (!wasHidden && !fromSelf) {
        // When the bar slides away, the ticker is stopped after 0.3 seconds, by which time the 0.2
        // second slide should be over.
        mPlatform.clock.performAfterDelay(0.3, [this] { stopTicker(); });
    } else if (!mPlayer || mPlayer->isStopped()) {
        if (nowPlayingSlider)
            nowPlayingSlider->setValue(0);
        if (nowPlayingRemaining)
            nowPlayingRemaining->setText(QStringLiteral("--:--"));
    } else {
        startTicker();
        mNowPlayingTimer =
            mPlatform.clock.scheduledTimer(1.0, true, [this](VLTimer&) { updatePlayerPosition(); });
    }
    const QRect content = mainWin->contentView()->rect();
    // With a content height of 600, showing puts the top of the bar at 600 - h and shortens the
    // split view to the same height. Hiding puts the bar at 600 and gives the split view all 600.
    const QRect bar(0, wasHidden ? content.height() - h : content.height(), content.width(), h);
    const QRect split(0, 0, content.width(), wasHidden ? content.height() - h : content.height());
    nowPlayingBoxIsHidden = !nowPlayingBoxIsHidden;
    // Fired at once so that the time display is current immediately instead of one second later.
    // This comes after the flag is flipped, so the update sees the new state.
    if (mNowPlayingTimer)
        mNowPlayingTimer->fire();
    moveInfoBarFrames(split, bar, fromSelf);
    // A setting that cannot be stored is only logged; the bar has already been moved.
    try {
        mPlatform.defaults.setObject(QStringLiteral("NowPlayingBoxHidden"),
                                     nowPlayingBoxIsHidden ? QStringLiteral("YES")
                                                           : QStringLiteral("NO"));
    } catch (const std::exception& error) {
        VLLogf(1, QStringLiteral("%@"), QString::fromUtf8(error.what()));
    }
}

// The split view first, then the bar. Animated on the platform clock: a new move takes over
// from one still running.
void VLMainController::moveInfoBarFrames(const QRect& split, const QRect& bar, bool direct)
{
    if (mFrameAnimation)
        mFrameAnimation->invalidate();
    mFrameAnimation.reset();
    if (direct) {
        if (splitView)
            splitView->setGeometry(split);
        if (nowPlayingBox)
            nowPlayingBox->setGeometry(bar);
        return;
    }
    // The slide starts from the present geometry, so reversing it halfway continues from there
    // without a jump.
    const QRect splitFrom = splitView ? splitView->geometry() : split;
    const QRect barFrom = nowPlayingBox ? nowPlayingBox->geometry() : bar;
    // The step counter is shared with the timer callback, so it outlives this function and keeps
    // counting from tick to tick.
    auto step = std::make_shared<int>(0);
    mFrameAnimation = mPlatform.clock.scheduledTimer(
        kSlideDuration / kSlideSteps, true,
        [this, step, split, bar, splitFrom, barFrom](VLTimer& timer) {
            // Ten ticks of 0.02 seconds take t from 0.1 to 1.0. The last one lands on the target,
            // and the timer then ends itself.
            const double t = double(++*step) / kSlideSteps;
            if (splitView)
                splitView->setGeometry(interpolated(splitFrom, split, t));
            if (nowPlayingBox)
                nowPlayingBox->setGeometry(interpolated(barFrom, bar, t));
            if (*step >= kSlideSteps)
                timer.invalidate();
        });
}

void VLMainController::startTicker()
{
    if (tickerView)
        tickerView->setTickerHidden(false);
}

void VLMainController::stopTicker()
{
    if (tickerView)
        tickerView->setTickerHidden(true);
}
