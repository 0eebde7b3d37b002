/*
 * Picks one image for the current track and spreads it over the slim displays, the desk art, the
 * floater, the notice and the program's icon. showArtwork chooses the image and reports through
 * dockArt whether it is real artwork; showTrackChangeNotice and setApplicationIcon then work from
 * an image and flags handed to them. The floater's texts and picture are filled in by showArtwork,
 * so it has to run before the notice brings the floater up. Most widgets are checked for null
 * before use, but mPlayer and imageFlowView are used directly and must exist.
 */
#include "VLMainController.h"
#include "VLPlayerInfo.h"
#include "browser/VLImageFlowView.h"
#include "controls/VLDesktopTextField.h"
#include "controls/VLLevelIndicatorGray.h"
#include "controls/VLSegmentedControl.h"
#include "controls/VLSlider.h"
#include "defaults/VLUserDefaults.h"
#include "displays/VLDesktopWindow.h"
#include "displays/VLFloaterWindow.h"
#include "displays/VLSkewedImageView.h"
#include "displays/VLTickerView.h"
#include "images/VLImageEffects.h"
#include "images/VLImages.h"
#include "library/VLDataManager.h"
#include "notifications/VLNotification.h"
#include "notify/VLDesktopNotifier.h"
#include "player/VLPlayer.h"
#include "text/VLFormat.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>

namespace
{

// Null entries are skipped, so the result can be shorter than the list: three tracks with one null
// give two records, in the same order.
std::vector<VLPlayerTrackRecord> playerRecords(const VLTrackList& tracks)
{
    std::vector<VLPlayerTrackRecord> records;
    records.reserve(size_t(tracks.size()));
    for (const VLTrackRef& track : tracks)
        if (track)
            records.push_back({track->persistentID(), track->location()});
    return records;
}

// A size counts as empty when either side is zero or less, so a view of 0 by 40 yields 1 by 1, and
// the thumbnail is never asked for an empty size.
QSize frameSize(const QWidget* view)
{
    return view->size().isEmpty() ? QSize(1, 1) : view->size();
}

} // namespace

// Step 8: the artwork (the player's, the album's in the library, or a placeholder) and every
// display that shows it. `dockArt` comes back NO when the program's icon is to stay plain.
QImage VLMainController::showArtwork(const VLPlayerInfo& info, bool stopped, bool trackChanged,
                                     bool& dockArt)
{
    // Written on every path, so the caller's initial value does not matter.
    dockArt = true;
    if (stopped) {
        dockArt = false;
        // Only the desk art goes away here; the floater is taken down by showTrackChangeNotice
        // when it is given the same stopped flag.
        if (deskWin)
            deskWin->orderOut();
        return QImage();
    }
    const int volume = mPlayer->volume();
    QImage artwork = mPlayer->artwork();
    if (artwork.isNull()) {
        const std::optional<VLTrackList> album =
            mDataManager ? mDataManager->tracksOfItemContainingPeristentID(
                               mPlayer->currentTrackPersistentID())
                         : std::nullopt;
        // A stream skips the album's artwork even if the lookup found tracks, and goes straight to
        // its placeholder.
        if (!info.stream && album)
            artwork = mPlayer->artworkForSelectionWithTracks(playerRecords(*album));
        dockArt = !artwork.isNull();
        if (artwork.isNull()) {
            // A placeholder fills the displays but never the program's icon. Stream is tested
            // before podcast, so an item flagged as both gets the stream picture.
            dockArt = false;
            artwork = VLImages::imageNamed(info.stream    ? QStringLiteral("urltrack.png")
                                           : info.podcast ? QStringLiteral("podcast.png")
                                                          : QStringLiteral("album.png"));
        }
    }
    for (VLSlider* s : {slider, mouseOverSlider})
        if (s)
            s->setValue(volume);
    showModeImages();

    // The reflected copy serves only the mouse-over view and the desk art. The floater and the
    // returned image use the artwork without it.
    const QImage reflected = appendReflectionToImage(artwork, 0.3);
    if (mouseOverImageView)
        mouseOverImageView->setPixmap(
            QPixmap::fromImage(thumbnailWithSize(reflected, frameSize(mouseOverImageView))));
    if (nowPlayingRemaining)
        nowPlayingRemaining->setVisible(!info.stream);
    if (tickerView)
        tickerView->setStringValue(
            info.stream ? info.streamTitle
                        : VLFormat(QStringLiteral("%@ - %@"), info.artist, info.name));

    // The three lines of the desk art and the floater; a stream shows its title first.
    const QString lines[] = {info.stream ? info.streamTitle : info.name,
                             info.stream ? info.name : info.artist,
                             info.stream ? info.category : info.album};
    // The desk art is refreshed only on a track change, so a new rating on the same track does not
    // reach it from here. The floater below has no such condition.
    if (trackChanged && mPlatform.defaults.boolForKey(QStringLiteral("DeskArtEnabled"))) {
        if (deskView)
            deskView->setImage(reflected);
        VLDesktopTextField* fields[] = {deskTrackField, deskArtistField, deskAlbumField};
        // The same index picks the field and its text, so the fields must stay in the order of
        // lines.
        for (int i = 0; i < 3; ++i)
            if (fields[i])
                fields[i]->setStringValue(lines[i]);
        if (deskRatingLevelIndicator)
            deskRatingLevelIndicator->setValue(info.stars);
        if (deskWin)
            deskWin->orderBack();
    }
    // The floater is filled only while it ignores the mouse, the same condition under which
    // showTrackChangeNotice shows it or takes it down.
    if (floater && floater->ignoresMouseEvents()) {
        if (floaterImage)
            floaterImage->setPixmap(
                QPixmap::fromImage(thumbnailWithSize(artwork, frameSize(floaterImage))));
        QLabel* fields[] = {floaterTrack, floaterArtist, floaterAlbum};
        for (int i = 0; i < 3; ++i)
            if (fields[i])
                fields[i]->setText(lines[i]);
        if (floaterRating) {
            floaterRating->setValue(info.stars);
            floaterRating->show();
        }
    }
    return artwork;
}

// Step 10: the track-change notice (a desktop notice or the floater), or the floater's fade
// when the player stopped.
void VLMainController::showTrackChangeNotice(const VLNotification& notification,
                                             const VLPlayerInfo& info, bool stopped,
                                             bool trackChanged, const QImage& artwork)
{
    if (stopped) {
        // Handled before the trackChanged and "noShow" tests, so neither can keep the floater on
        // screen after a stop.
        if (floater && floater->isVisible() && shouldFadeOut && floater->ignoresMouseEvents())
            floater->orderOut();
        return;
    }
    if (!trackChanged || imageFlowView->fullScreen() ||
        notification.name == QLatin1String("noShow") || !info.isPlaying() || !notifications)
        return;
    // The checked button's id selects the kind of notice. QButtonGroup gives -1 when nothing is
    // checked, which falls to the default and shows nothing.
    switch (notifications->checkedId()) {
    case 1:
        if (desktopNotifier) {
            VLDesktopNotice notice;
            notice.title = info.name;
            notice.description = info.artist + QLatin1Char('\n') + info.album;
            notice.notificationName = QStringLiteral("Track change");
            notice.icon = artwork;
            notice.priority = 0;
            notice.sticky = false;
            notice.clickContext = QStringLiteral("Vellicor");
            desktopNotifier->post(notice);
        }
        break;
    case 0:
        if (floater && floater->ignoresMouseEvents()) {
            floater->display();
            floater->orderBack(this);
            floater->display();
        }
        break;
    default:
        break;
    }
}

// Step 11: the program's icon, with the artwork and the gloss over it or plain.
void VLMainController::setApplicationIcon(const QImage& artwork, bool dockArt)
{
    const QImage plain = VLImages::imageNamed(QStringLiteral("NSApplicationIcon"));
    // The artwork is composed only when dockArt is true, so the null image returned for a stopped
    // player is never drawn over the icon.
    mApplicationIcon =
        dockArt ? composedApplicationIcon(plain, artwork,
                                          VLImages::imageNamed(QStringLiteral("iconGloss.png")))
                : plain;
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(mApplicationIcon)));
}

// Segment 0 of both mode controls carries the shuffle state, read afresh from the player; the
// repeat state is left to updateRepeatStatus.
void VLMainController::showModeImages()
{
    const QString shuffleImage = mPlayer->shuffle() ? QStringLiteral("buttonShuffleOn.png")
                                                    : QStringLiteral("buttonShuffleOff.png");
    for (VLSegmentedControl* control : {modeControl, mouseOverModeControl})
        if (control)
            control->setImage(0, shuffleImage);
    updateRepeatStatus();
}
