// Choosing what plays from the browser: a track of the list, the selected album, the artist and
// album submenus, jukebox mode and its queue; the sort orders, the idle return to the playing
// album and the artwork the cover-flow worker asks for.
#include "VLMainController.h"
#include "alerts/VLAlert.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLTrackListModel.h"
#include "controls/TransparentTableView.h"
#include "controls/VLMenuItems.h"
#include "controls/VLPopUpButton.h"
#include "defaults/VLUserDefaults.h"
#include "keys/VLKeyCodes.h"
#include "library/VLDataManager.h"
#include "log/VLLog.h"
#include "player/VLPlayer.h"
#include "text/VLLocalized.h"
#include "thread/VLMainThread.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace
{

// Seconds between two steps of the flash that marks a queued row.
constexpr double kFlashInterval = 0.1;
// Must be even: each step flips the mark, starting from off, so four steps give on, off, on, off
// and leave the row unmarked.
constexpr int kFlashSteps = 4;
// Seconds the track list stays open after a choice before it is hidden.
constexpr double kHideListDelay = 0.5;

// A null track becomes an empty record instead of being dropped, so playerRecords keeps the
// positions of its input. chooseSong relies on this when it passes a row of mSongArray along with
// the records.
VLPlayerTrackRecord playerRecord(const VLTrackRef& track)
{
    return track ? VLPlayerTrackRecord{track->persistentID(), track->location()}
                 : VLPlayerTrackRecord{};
}

std::vector<VLPlayerTrackRecord> playerRecords(const VLTrackList& tracks)
{
    std::vector<VLPlayerTrackRecord> records;
    records.reserve(size_t(tracks.size()));
    for (const VLTrackRef& track : tracks)
        records.push_back(playerRecord(track));
    return records;
}

// The name a menu goes by: the artist and album submenus carry theirs ("artist", "album") as
// their object name, since a submenu's title is the text of its item; other menus their title.
QString menuName(const QMenu* menu)
{
    if (!menu)
        return QString();
    return menu->objectName().isEmpty() ? menu->title() : menu->objectName();
}

// -1 means no table or no current row; chooseSong and addSelectedToJukebox turn it down.
int selectedRow(const TransparentTableView* table)
{
    return table && table->currentIndex().isValid() ? table->currentIndex().row() : -1;
}

} // namespace

void VLMainController::songSelected(int row)
{
    // mSongArray may still hold another list, such as the library put there by
    // submenuItemSelected, so it is refilled before the row is used as an index.
    refillSongArray();
    chooseSong(row, false);
}

// Plays the first track of whatever mSongArray holds; the caller has to see to its contents, as
// playSelectedAlbum does.
void VLMainController::songSelected()
{
    chooseSong(0, false);
}

void VLMainController::songSelected(const QAction* item)
{
    if (!item)
        return;
    // The item's tag is a row of mSongArray. Which menu the item sits in decides whether jukebox
    // mode treats row 0 as a track or as "Queue All".
    const bool fromOtherMenu =
        menuName(qobject_cast<const QMenu*>(item->parent())) != QLatin1String("Tracks");
    chooseSong(VLTag(item), fromOtherMenu);
}

void VLMainController::playSelectedSong()
{
    chooseSong(selectedRow(tableView), false);
}

// The common end of the choices that start playback or fill the queue from a row of mSongArray. In
// jukebox mode a pick from the list or the "Tracks" menu is queued, and one from another menu is
// queued alone or, at row 0, as the whole list. Outside jukebox mode a pick starts playback,
// either in the playlist selected in the popup or in the list itself. A row out of range or a null
// track ends the method before the player is asked for anything.
void VLMainController::chooseSong(int row, bool fromOtherMenu)
{
    shouldFadeOut = false;
    if (!mPlayer || row < 0 || row >= mSongArray.size() || !mSongArray[row])
        return;
    const VLTrackRef record = mSongArray[row];
    // "Queue All" queues the whole list; a single pick must have its file.
    const bool queueAll = jukeboxMode && fromOtherMenu && row == 0;
    if (!queueAll && refuseMissingFile(*record))
        return;
    // Entry 0 of the popup does not count as a playlist of its own; for later entries the tag
    // names the playlist to the player.
    const bool otherPlaylist = popup && popup->indexOfSelectedItem() > 0 && popup->selectedItem();
    if (jukeboxMode && !fromOtherMenu) {
        flashRow(selectedRow(tableView));
        mPlayer->addTrackToJukebox(playerRecord(record), false);
    } else if (!fromOtherMenu && otherPlaylist) {
        mPlayer->playPlaylist(VLTag(popup->selectedItem()), record->persistentID());
    } else if (!jukeboxMode || !fromOtherMenu) {
        // Only reached outside jukebox mode, as the first branch takes the other case. The player
        // gets the whole list with the starting row, so it can go on past the chosen track.
        mPlayer->playTracks(playerRecords(mSongArray), row);
    } else if (row == 0) {
        // "Queue All", the first entry of the artist and album submenus.
        mPlayer->queueTracks(playerRecords(mSongArray), 0);
    } else {
        mPlayer->addTrackToJukebox(playerRecord(record), false);
    }
    logPlayingTrack();
    // Done after the player has its records, because a submenu choice leaves the whole library in
    // mSongArray.
    refillSongArray();
    // Holding a modifier key during the choice keeps the list open. A second choice within the
    // delay replaces the waiting timer, and the list's state is tested again when the timer fires,
    // since it may have been hidden in the meantime.
    if (!isListViewHidden() &&
        mPlatform.defaults.boolForKey(QStringLiteral("HideTrackListOnSelection")) &&
        !ModifierKeyDown()) {
        if (mHideListTimer)
            mHideListTimer->invalidate();
        mHideListTimer = mPlatform.clock.performAfterDelay(kHideListDelay, [this] {
            if (!isListViewHidden())
                showHideSplitView();
        });
    }
    if (mPlatform.defaults.boolForKey(QStringLiteral("ClearSearchStringOnSelection")))
        clearSearchString();
}

// Returns true when the choice must be dropped, after logging it and telling the user. Streams
// have no file to look for, and a location that gives no local path is let through to the player.
bool VLMainController::refuseMissingFile(const VLTrackRecord& record)
{
    if (!mDataManager || record.isStream())
        return false;
    const QString path = mDataManager->musicFolder().localPath(record.location());
    if (path.isEmpty() || QFileInfo(path).isFile())
        return false;
    VLLogf(1, QStringLiteral("The file of \"%@\" could not be found (%@)."), record.name(), path);
    VLAlert(mPlatform.alerts,
            VLLocalized("The song \"%1\" could not be played because its file could not be "
                        "found:\n%2")
                .arg(record.name(), path));
    return true;
}

// What the player plays after a choice, one line in the log.
void VLMainController::logPlayingTrack()
{
    if (mPlayer->isStopped())
        return;
    if (const std::optional<QVariantMap> info = mPlayer->trackInfo())
        VLLogf(2, QStringLiteral("Playing \"%@\" from \"%@\""),
               info->value(QStringLiteral("Name")).toString(),
               info->value(QStringLiteral("Album")).toString());
}

void VLMainController::playSelectedAlbum()
{
    // With the list hidden, mSongArray may not match the selected album, so it is refilled before
    // its first track is played.
    if (isListViewHidden())
        refillSongArray();
    songSelected();
}

void VLMainController::playSelectedNextInJukebox()
{
    addSelectedToJukebox(true);
}

void VLMainController::queueSelectedSong()
{
    addSelectedToJukebox(false);
}

void VLMainController::addSelectedToJukebox(bool playNext)
{
    const int row = selectedRow(tableView);
    if (!mPlayer || row < 0 || row >= mSongArray.size())
        return;
    // The row flashes only in jukebox mode; the track is queued either way.
    if (jukeboxMode)
        flashRow(row);
    mPlayer->addTrackToJukebox(playerRecord(mSongArray[row]), playNext);
}

// Loads the library into mSongArray in the order of the submenu the item belongs to, then lets
// songSelected read the item's tag as a row. Any list name other than "artist" means album order.
void VLMainController::submenuItemSelected(QAction* item)
{
    if (!item || !mDataManager)
        return;
    QString listName;
    if (VLTag(item) == -1) {
        // "All by Artist" or "All by Album" itself: the whole list from its first track.
        listName = menuName(item->menu());
        VLSetTag(item, 0);
    } else {
        listName = menuName(qobject_cast<const QMenu*>(item->parent()));
    }
    std::optional<VLTrackList> tracks = listName == QLatin1String("artist")
                                            ? mDataManager->allTracksByArtist()
                                            : mDataManager->allTracksByAlbum();
    // Without a list mSongArray stays as it was, and nothing is played.
    if (!tracks)
        return;
    mSongArray = std::move(*tracks);
    songSelected(item);
}

// Starts the flash over: a flash still running is ended, and the count and the mark go back to
// their starting values so the first step turns the mark on.
void VLMainController::flashRow(int row)
{
    colorMarkCellIndex = row;
    if (mFlashTimer)
        mFlashTimer->invalidate();
    mFlashCount = 0;
    shouldColorMarkCell = false;
    mFlashTimer = mPlatform.clock.scheduledTimer(
        kFlashInterval, true, [this](VLTimer& timer) { flashJukeboxSelection(timer); });
    // Takes the first step at once; the other three follow 0.1 seconds apart, so the flash is over
    // after about 0.3 seconds.
    mFlashTimer->fire();
}

void VLMainController::flashJukeboxSelection(VLTimer& timer)
{
    shouldColorMarkCell = !shouldColorMarkCell;
    mTrackListModel->reload();
    if (++mFlashCount == kFlashSteps) {
        timer.invalidate();
        mFlashCount = 0;
    }
}

// The explanation and the clearing of the queue belong to switching on outside full screen. In
// full screen, or when switching off, only the mode is flipped and stored.
void VLMainController::toggleJukeboxMode()
{
    if (!playerOffersJukebox)
        return;
    if (!jukeboxMode && !imageFlowView->isFullScreen()) {
        VLSupressionAlert(mPlatform.alerts, mPlatform.defaults, VLLocalized("Jukebox Mode"),
                          VLLocalized("Subsequent selections will be placed in the queue. "
                                      "Control-click on a song and select \"Play Next\" to "
                                      "jump the queue."),
                          QStringLiteral("JukeboxAlertSuppress"),
                          QStringLiteral("jukeboxIcon.png"));
        clearQueue();
    }
    jukeboxMode = !jukeboxMode;
    storeSetting(QStringLiteral("JukeBoxModeEnabled"), jukeboxMode);
}

void VLMainController::sortByAlbum(bool senderIsOn)
{
    sortBy(true, senderIsOn);
}

void VLMainController::sortByArtist(bool senderIsOn)
{
    sortBy(false, senderIsOn);
}

void VLMainController::sortBy(bool byAlbum, bool senderIsOn)
{
    // A click on the order already in use changes nothing; the marks are set again because the
    // menu took the item's mark away.
    if (!senderIsOn && mDataManager) {
        mPlatform.defaults.setBool(QStringLiteral("SortByAlbum"), byAlbum);
        if (byAlbum)
            mDataManager->sortByAlbum();
        else
            mDataManager->sortByArtist();
    }
    setSortMarks();
}

void VLMainController::timerBeginsIdling(VLUserIdleTimer&)
{
    if (!mainWin->isVisible())
        return;
    // Goes back to the playing album only if another one is selected, so an idle user does not see
    // a needless move.
    if (mPlatform.defaults.boolForKey(QStringLiteral("AutoRevealCurrentAlbum")) &&
        currentlyPlayingAlbumIndex != imageFlowView->selectedIndex())
        revealCurrentAlbum(true);
    if (mPlayer)
        updateSlider(mPlayer->volume());
}

// The interval is given when the timer is made, so a new interval means a new timer; the
// assignment destroys the old one.
void VLMainController::setIdleTime(double seconds)
{
    mIdleTimer = std::make_unique<VLUserIdleTimer>(mPlatform.clock, seconds, *this);
}

// Works in two parts: the selection is read on the main thread, then the artwork is fetched on the
// calling thread. The lambda writes to a local variable by reference, so the call must wait for
// it, which the last argument asks for.
QImage VLMainController::artworkDataForSelectedItem()
{
    std::function<QImage()> lookup;
    mPlatform.mainThread.perform([this, &lookup] { lookup = artworkLookupForSelectedItem(); },
                                 true);
    return lookup ? lookup() : QImage();
}

// Gathers what the fetch needs and returns it as a function; an empty one means there is no
// player, library or selected track. The records are stored inside the function, so it does not
// touch the data manager when it runs later. It holds a plain pointer to the player, which must
// therefore outlive it.
std::function<QImage()> VLMainController::artworkLookupForSelectedItem()
{
    VLPlayer* player = mPlayer.get();
    if (!player || !mDataManager)
        return {};
    const VLTrackList tracks = mDataManager->tracksOfCurrentSelection().value_or(VLTrackList());
    if (tracks.isEmpty())
        return {};
    return [player, records = playerRecords(tracks)] {
        return player->artworkForSelectionWithTracks(records);
    };
}
