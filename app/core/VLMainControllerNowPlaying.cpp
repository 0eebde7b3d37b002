/*
 * Turns a player notification into what the windows, menus, icons and scrobbler show of the
 * current track. The notification is parsed and missing names are filled in, then either the
 * playing or the stopped display is set up, followed by artwork, lyrics, notices, the position
 * timer and the scrobbler. The steps compare against lastSong and lastPlayerState from the
 * previous update, so those two are stored only after the steps have run. The overload without
 * arguments feeds the player's present track info through the same path.
 */
#include "VLMainController.h"
#include "VLPlayerInfo.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLTrackListModel.h"
#include "controls/VLLevelIndicatorGray.h"
#include "controls/VLMenuItems.h"
#include "controls/VLMenuLevelIndicator.h"
#include "controls/VLMenuTextField.h"
#include "controls/VLProgBarSlider.h"
#include "controls/VLWindowButton.h"
#include "defaults/VLUserDefaults.h"
#include "displays/VLFloaterWindow.h"
#include "displays/VLStatusItem.h"
#include "displays/VLTickerView.h"
#include "images/VLImageEffects.h"
#include "images/VLImages.h"
#include "log/VLLog.h"
#include "notifications/VLNotification.h"
#include "player/VLPlayer.h"
#include "scrobbling/VLScrobbleController.h"
#include "text/VLLocalized.h"
#include "text/VLTextHelpers.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTextEdit>

namespace
{

QString orReplacement(const QString& text, const char* replacement)
{
    return text.isEmpty() ? VLLocalized(replacement) : text;
}

} // namespace

void VLMainController::updateTrackInfo(const VLNotification& notification)
{
    try {
        // 1-4: the player info, its derived values and the replacement texts.
        VLPlayerInfo info = VLPlayerInfo::fromUserInfo(notification.userInfo);
        // Leaves before lastSong and lastPlayerState are touched, so an ignored notification does
        // not count as the previous state.
        if (info.isIgnored())
            return;
        // The first track counts as changed, and so does every update of a stream, even when its
        // ID stays the same.
        const bool trackChanged = !lastSong || info.persistentID != lastSong || info.stream;
        info.artist = orReplacement(info.artist, "Unknown Artist");
        info.album = orReplacement(info.album, "Unknown Album");
        info.name = orReplacement(info.name, "Unknown Track");
        if (info.stream)
            info.category = orReplacement(info.category, "Unknown Category");

        // 5-7.
        const bool stopped =
            info.playerState == QLatin1String("Stopped") || !mPlayer || !mPlayer->isRunning();
        // A missing player counts as stopped as well, which is why the steps for a playing track
        // may use mPlayer without testing it.
        if (nowPlayingSlider)
            nowPlayingSlider->setEnabled(!stopped);
        if (mouseOverLevelIndicator)
            mouseOverLevelIndicator->setHidden(stopped);
        if (stopped)
            clearStoppedTrack();
        else
            showPlayingTrack(info, trackChanged);

        // 8-11.
        bool dockArt = true;
        // The image is fetched once and then shared by the notice, the application icon, the
        // status item and the now-playing button.
        const QImage artwork = showArtwork(info, stopped, trackChanged, dockArt);
        // With this setting on, the whole lyrics step is left out, including the closing of the
        // panel on a track change.
        if (!mPlatform.defaults.boolForKey(QStringLiteral("SnowLeopard")))
            updateLyrics(stopped, trackChanged);
        showTrackChangeNotice(notification, info, stopped, trackChanged, artwork);
        setApplicationIcon(artwork, dockArt);
        if (statusItem)
            statusItem->setNowPlaying(stopped ? QString() : info.name,
                                      stopped ? QString() : info.artist,
                                      stopped ? QImage() : artwork);

        // 12.
        if (!stopped) {
            if (nowPlayingButton)
                nowPlayingButton->setIcon(
                    QPixmap::fromImage(thumbnailWithSize(artwork, QSize(24, 24))));
            // The position timer is needed only while the box shows and the track runs. A valid
            // timer is left alone, since restarting it on every notification would shift its
            // ticks. The stopped case needs nothing here because clearStoppedTrack has already
            // ended the timer.
            if (nowPlayingBoxIsHidden || info.isPaused())
                invalidateNowPlayingTimer();
            else if (!imageFlowView->fullScreen() &&
                     !(mNowPlayingTimer && mNowPlayingTimer->isValid()))
                restartNowPlayingTimer();
        }

        // 13-14.
        relayToScrobbler(info, stopped);
        // Must come after relayToScrobbler, which still needs the old player state. If an earlier
        // step throws, lastSong keeps its old value, so the next notification of the new track
        // still counts as a track change.
        lastSong = info.persistentID;
        lastPlayerState =
            info.playerState.isNull() ? std::nullopt : std::optional<QString>(info.playerState);
        // chooseSong clears this flag; an update that runs to its end sets it again.
        shouldFadeOut = true;
    } catch (const std::exception& error) {
        VLSystemLog(VLFormat(QStringLiteral("Error updating track info: %@"),
                             QString::fromUtf8(error.what())));
    }
}

void VLMainController::updateTrackInfo()
{
    if (!mPlayer)
        return;
    // If the player has no track info, the display stays as it is. The name "noShow" travels with
    // the notification to showTrackChangeNotice.
    if (const std::optional<QVariantMap> info = mPlayer->trackInfo())
        updateTrackInfo(VLNotification{QStringLiteral("noShow"), QVariant(), *info});
}

// Step 6: the texts, stars and images of a track that plays or is paused.
void VLMainController::showPlayingTrack(const VLPlayerInfo& info, bool trackChanged)
{
    // A negative duration would give the slider a maximum below zero, so it is raised to 0.
    if (nowPlayingSlider)
        nowPlayingSlider->setMaximum(qMax(0, mPlayer->duration()));
    const QString name = truncatedString(info.name);
    const QString artist = truncatedString(info.artist);
    const QString album = truncatedString(info.album);
    if (dockMenu) {
        // The dock menu holds name, artist and album at positions 1 to 3, hence the i + 1.
        // Changing the order of the menu means changing this array too.
        const QString titles[] = {name, artist, album};
        for (int i = 0; i < 3; ++i)
            if (QAction* item = VLItemAtIndex(dockMenu, i + 1))
                item->setText(titles[i]);
    }
    if (mouseOverSongField)
        mouseOverSongField->setStringValue(name);
    if (mouseOverArtistField)
        mouseOverArtistField->setStringValue(artist);
    for (VLMenuLevelIndicator* indicator : {menuLevelIndicator, mouseOverLevelIndicator})
        if (indicator)
            indicator->setValue(info.stars);
    // updateRatingEditing runs with every update of a playing or paused track, so a change in what
    // the player offers reaches the indicators here.
    updateRatingEditing();
    updateTableView();
    if (info.isPaused()) {
        setPlayIcon();
        if (dockMenu)
            if (QAction* item = VLItemAtIndex(dockMenu, 11))
                item->setText(VLLocalized("Play"));
        // Each update in the paused state starts the wait anew. The setting is in minutes and the
        // timer in seconds, so 5 gives 300.
        if (mPlatform.defaults.boolForKey(QStringLiteral("AutoHideDeskArt"))) {
            const qint64 minutes =
                mPlatform.defaults.integerForKey(QStringLiteral("AutoHideDeskArtTime"));
            // Assigning a new timer below does not by itself say that the old one stops, so it is
            // invalidated first.
            if (mAutoHideTimer && mAutoHideTimer->isValid())
                mAutoHideTimer->invalidate();
            mAutoHideTimer = mPlatform.clock.scheduledTimer(double(minutes) * 60.0, true,
                                                            [this](VLTimer&) { hideDeskArt(); });
        }
    } else {
        setPauseIcon();
        // Playback goes on, so a countdown begun during the pause must not hide the artwork.
        if (mAutoHideTimer && mAutoHideTimer->isValid())
            mAutoHideTimer->invalidate();
    }
    // Streams are kept out because trackChanged is true on each of their updates, which would pull
    // the browser back to the current album again and again.
    if (trackChanged && !info.stream &&
        (mPlayer->currentPlaylistIsPartyShuffle() ||
         mPlatform.defaults.boolForKey(QStringLiteral("RevealNowPlayingOnTrackChange"))))
        revealCurrentAlbum(true);
}

// Opens or locks the rating indicators to match playerOffersRatings. The empty tip in the open
// case also removes an explanation set earlier.
void VLMainController::updateRatingEditing()
{
    const QString tip =
        playerOffersRatings ? QString() : VLLocalized("This player takes no ratings from Vellicor");
    VLLevelIndicator* const indicators[] = {menuLevelIndicator, mouseOverLevelIndicator,
                                            floaterRating, deskRatingLevelIndicator};
    for (VLLevelIndicator* indicator : indicators)
        if (indicator) {
            indicator->setEditable(playerOffersRatings);
            indicator->setToolTip(tip);
        }
}

// Step 7: what shows while nothing plays.
void VLMainController::clearStoppedTrack()
{
    // Ends the ticks first, since a later one would write a position over the cleared slider and
    // time field.
    invalidateNowPlayingTimer();
    setPlayIcon();
    if (nowPlayingSlider)
        nowPlayingSlider->setValue(0);
    if (nowPlayingRemaining)
        nowPlayingRemaining->setText(QStringLiteral("--:--"));
    if (mouseOverImageView)
        mouseOverImageView->setPixmap(QPixmap::fromImage(appendReflectionToImage(
            VLImages::imageNamed(QStringLiteral("artPlaceholder.png")), 0.3)));
    if (mouseOverSongField)
        mouseOverSongField->setStringValue(QString());
    if (mouseOverArtistField)
        mouseOverArtistField->setStringValue(QString());
    // -1 stands for no playing row. The model is told only when a row was marked, which spares it
    // needless work on repeated stop notifications.
    if (currentlyPlayingRow != -1) {
        currentlyPlayingRow = -1;
        mTrackListModel->setPlayingRow(-1);
    }
    // The floater's contents are emptied only while it lets mouse events through; otherwise its
    // texts, image and stars stay.
    if (floater && floater->ignoresMouseEvents()) {
        for (QLabel* field : {floaterTrack, floaterArtist, floaterAlbum})
            if (field)
                field->clear();
        if (floaterImage)
            floaterImage->clear();
        if (floaterRating)
            floaterRating->setValue(0);
    }
    if (nowPlayingButton)
        nowPlayingButton->setIcon(QIcon());
    if (tickerView)
        tickerView->setStringValue(QString());
}

// Step 9: the lyrics button, icon and text.
void VLMainController::updateLyrics(bool stopped, bool trackChanged)
{
    // The player is asked only when not stopped, which also covers a missing player. Trimming
    // makes lyrics of nothing but spaces and line breaks count as none, so the button and icon
    // hide.
    const QString lyrics = stopped ? QString() : mPlayer->lyrics().trimmed();
    const bool show = !lyrics.isEmpty();
    if (lyricsButton)
        lyricsButton->setVisible(show);
    if (lyricsIcon)
        lyricsIcon->setVisible(show);
    if (lyricsView)
        lyricsView->setPlainText(lyrics);
    // The lyrics panel belongs to the track it was opened for.
    if (trackChanged && isLyricsShown())
        toggleLyrics();
}

// Step 13: play, pause, resume and stop for the scrobbler, when scrobbling is on.
void VLMainController::relayToScrobbler(const VLPlayerInfo& info, bool stopped)
{
    // Errors are caught here so that a failing scrobbler does not keep updateTrackInfo from
    // storing lastSong and lastPlayerState.
    try {
        if (!scrobbleController || !scrobbleButton || !scrobbleButton->isChecked())
            return;
        // The order of the tests matters: a paused stream is still reported as a pause, but a
        // playing stream is not reported. lastPlayerState is that of the previous update, so the
        // states Playing, Paused, Playing of a track give playTrack, pause and resume.
        if (stopped)
            scrobbleController->stop();
        else if (info.isPaused())
            scrobbleController->pause();
        else if (info.stream)
            return;
        else if (lastPlayerState == QLatin1String("Paused"))
            scrobbleController->resume();
        else
            scrobbleController->playTrack(info.scrobbleTrack());
    } catch (const std::exception& error) {
        VLSystemLog(
            VLFormat(QStringLiteral("Error in scrobbler: %@"), QString::fromUtf8(error.what())));
    }
}
