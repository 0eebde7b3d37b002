#include "VLMainController.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLNowPlayingBox.h"
#include "browser/VLSplitView.h"
#include "controls/VLAutoresizingView.h"
#include "controls/VLImageHelpers.h"
#include "controls/VLPopUpButton.h"
#include "controls/VLProgBarSlider.h"
#include "controls/VLSegmentedControl.h"
#include "controls/VLSlider.h"
#include "defaults/VLUserDefaults.h"
#include "displays/VLDesktopWindow.h"
#include "displays/VLTickerView.h"
#include "images/VLImages.h"
#include "library/VLDataManager.h"
#include "log/VLLog.h"
#include "notifications/VLNotification.h"
#include "player/VLPlayer.h"
#include "text/VLLocalized.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QAbstractButton>
#include <QLabel>

namespace
{

QString text(const QVariantMap& info, const char* key)
{
    const QVariant value = info.value(QString::fromLatin1(key));
    return value.isValid() ? value.toString() : QString();
}

} // namespace

// The displays of the browser's now-playing bar follow the player info; the notice, the desktop
// art, the floater, the Dock icon and the scrobbler hand-off are not driven from here yet.
void VLMainController::updateTrackInfo(const VLNotification& notification)
{
    try {
        const QVariantMap& info = notification.userInfo;
        const bool stream = info.contains(QStringLiteral("Stream Title"));
        if (info.contains(QStringLiteral("Stream URL")) && !stream)
            return;
        QString artist = text(info, "Artist");
        QString name = text(info, "Name");
        const QString state = text(info, "Player State");
        const QVariant persistent = info.value(QStringLiteral("PersistentID"));
        const std::optional<QString> song =
            persistent.isValid() ? std::optional<QString>(persistent.toString()) : std::nullopt;
        if (artist.isEmpty())
            artist = VLLocalized("Unknown Artist");
        if (name.isEmpty())
            name = VLLocalized("Unknown Track");
        const bool stopped = state == QLatin1String("Stopped") || !mPlayer || !mPlayer->isRunning();
        if (nowPlayingSlider)
            nowPlayingSlider->setEnabled(!stopped);
        if (!stopped) {
            if (nowPlayingSlider)
                nowPlayingSlider->setMaximum(qMax(0, mPlayer->duration()));
            if (state == QLatin1String("Paused"))
                setPlayIcon();
            else
                setPauseIcon();
            const int volume = mPlayer->volume();
            for (VLSlider* s : {slider, mouseOverSlider})
                if (s)
                    s->setValue(volume);
            const QString shuffleImage = mPlayer->shuffle()
                                             ? QStringLiteral("buttonShuffleOn.png")
                                             : QStringLiteral("buttonShuffleOff.png");
            for (VLSegmentedControl* control : {modeControl, mouseOverModeControl})
                if (control)
                    control->setImage(0, shuffleImage);
            updateRepeatStatus();
            if (nowPlayingRemaining)
                nowPlayingRemaining->setVisible(!stream);
            if (tickerView)
                tickerView->setStringValue(stream
                                               ? text(info, "Stream Title")
                                               : VLFormat(QStringLiteral("%@ - %@"), artist, name));
            QImage artwork = mPlayer->artwork();
            if (artwork.isNull())
                artwork = VLImages::imageNamed(stream ? QStringLiteral("urltrack.png")
                                               : info.value(QStringLiteral("Podcast")).toBool()
                                                   ? QStringLiteral("podcast.png")
                                                   : QStringLiteral("album.png"));
            if (nowPlayingButton)
                nowPlayingButton->setIcon(QPixmap::fromImage(VLThumbnail(artwork, QSize(48, 48))));
        } else {
            invalidateNowPlayingTimer();
            setPlayIcon();
            if (nowPlayingSlider)
                nowPlayingSlider->setValue(0);
            if (nowPlayingRemaining)
                nowPlayingRemaining->setText(QStringLiteral("--:--"));
            if (nowPlayingButton)
                nowPlayingButton->setIcon(QIcon());
            if (tickerView)
                tickerView->setStringValue(QString());
            if (deskWin)
                deskWin->orderOut();
        }
        if (!stopped) {
            if (nowPlayingBoxIsHidden || state == QLatin1String("Paused"))
                invalidateNowPlayingTimer();
            else if (!imageFlowView->fullScreen() &&
                     !(mNowPlayingTimer && mNowPlayingTimer->isValid()))
                restartNowPlayingTimer();
        }
        lastSong = song;
        lastPlayerState = state.isNull() ? std::nullopt : std::optional<QString>(state);
        shouldFadeOut = true;
    } catch (const std::exception& error) {
        VLSystemLog(VLFormat(QStringLiteral("Error updating track info: %@"), error.what()));
    }
}

void VLMainController::updateTrackInfo()
{
    if (!mPlayer)
        return;
    if (const std::optional<QVariantMap> info = mPlayer->trackInfo())
        updateTrackInfo(VLNotification{QStringLiteral("noShow"), QVariant(), *info});
}

void VLMainController::revealCurrentAlbum(bool fromSelf)
{
    if (!mPlayer || !mDataManager || mPlayer->isStopped())
        return;
    if (!fromSelf) {
        const int playlistID = mPlayer->currentPlaylistID();
        clearSearchString();
        mDataManager->applyFilterWithPlaylistID(playlistID);
        if (popup) {
            if (playlistID == -1 || !popup->selectItemWithTag(playlistID))
                popup->selectItemAtIndex(0);
        }
        resizePopUpMenu();
    }
    const QString persistentID = mPlayer->currentTrackPersistentID();
    if (persistentID.isEmpty())
        return;
    const int index = mDataManager->revealAlbumWithTrackID(
        persistentID, popup ? popup->indexOfSelectedItem() : 0);
    if (index >= 0)
        currentlyPlayingAlbumIndex = index;
    mPlatform.clock.performAfterDelay(0.1, [this, index] {
        if (mDataManager)
            mDataManager->delayedReveal(index);
    });
}

void VLMainController::setPlayIcon()
{
    for (VLSegmentedControl* control : {playerControl, mouseOverPlayerControl})
        if (control)
            control->setImage(1, QStringLiteral("buttonPlay.png"));
    if (deskControllerPlayButton)
        deskControllerPlayButton->setChecked(true);
}

void VLMainController::setPauseIcon()
{
    for (VLSegmentedControl* control : {playerControl, mouseOverPlayerControl})
        if (control)
            control->setImage(1, QStringLiteral("buttonPause.png"));
    if (deskControllerPlayButton)
        deskControllerPlayButton->setChecked(false);
}

void VLMainController::hideDeskArt()
{
    if (deskWin)
        deskWin->orderOut();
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

void VLMainController::toggleInfoBar(bool fromSelf)
{
    const int h = VLNowPlayingBox::kHeight;
    invalidateNowPlayingTimer();
    const bool wasHidden = nowPlayingBoxIsHidden;
    if (!wasHidden && !fromSelf) {
        mPlatform.clock.performAfterDelay(0.3, [this] { stopTicker(); });
    } else if (mPlayer && mPlayer->isStopped()) {
        if (nowPlayingSlider)
            nowPlayingSlider->setValue(0);
        if (nowPlayingRemaining)
            nowPlayingRemaining->setText(QStringLiteral("--:--"));
    } else if (mPlayer) {
        startTicker();
        mNowPlayingTimer =
            mPlatform.clock.scheduledTimer(1.0, true, [this](VLTimer&) { updatePlayerPosition(); });
    }
    // The bar slides in at the bottom of the content view or out below it; the split view takes
    // the rest.
    const QRect content = mainWin->contentView()->rect();
    nowPlayingBoxIsHidden = !nowPlayingBoxIsHidden;
    if (mNowPlayingTimer)
        mNowPlayingTimer->fire();
    if (nowPlayingBox)
        nowPlayingBox->setGeometry(0, wasHidden ? content.height() - h : content.height(),
                                   content.width(), h);
    if (splitView)
        splitView->setGeometry(0, 0, content.width(),
                               wasHidden ? content.height() - h : content.height());
    try {
        mPlatform.defaults.setObject(QStringLiteral("NowPlayingBoxHidden"),
                                     nowPlayingBoxIsHidden ? QStringLiteral("YES")
                                                           : QStringLiteral("NO"));
    } catch (const std::exception& error) {
        VLLogf(1, QStringLiteral("%@"), error.what());
    }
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
