/*
 * Starts the controller: it creates the player, library and remote collaborators, connects them to
 * the views and restores the browser's saved state. The order matters, since the library must be
 * processed before an album can be selected, and the player must exist before its state is read.
 * The remaining methods save and restore the selected album, store settings without letting a
 * failure escape, and set the sort marks in the menus.
 */
#include "VLMainController.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLTrackListModel.h"
#include "controls/TransparentTableView.h"
#include "controls/VLMenuItems.h"
#include "controls/VLSlider.h"
#include "defaults/VLUserDefaults.h"
#include "evdev/VLEvdevRemote.h"
#include "input/VLRemoteController.h"
#include "library/VLDataManager.h"
#include "library/VLImageFlowItem.h"
#include "log/VLLog.h"
#include "notifications/VLNotification.h"
#include "notifications/VLNotificationCenter.h"
#include "player/VLPlayer.h"
#include "text/VLFormat.h"
#include "time/VLClock.h"
#include "time/VLTimer.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace
{
// The compact height is how a restored window frame is recognised as having been saved in compact
// form; the full height replaces it.
constexpr int kCompactHeight = 81;
constexpr int kFullHeight = 260;
const QString kSelectedAlbumKey = QStringLiteral("SelectedAlbum");
} // namespace

void VLMainController::applicationDidFinishLaunching()
{
    VLUserDefaults& defaults = mPlatform.defaults;
    // 1. The collaborators.
    mPlayer = std::make_unique<VLPlayer>(this, mPlatform, mITunes);
    mDataManager = std::make_unique<VLDataManager>(mPlatform, *this, *imageFlowView);
    // The lambda is a factory. The device setting is read when it runs, not when the controller is
    // created here.
    mRemoteController = std::make_unique<VLRemoteController>(*this, mPlatform, [this] {
        VLEvdevRemote::Options options;
        options.device = mPlatform.defaults.stringForKey(QStringLiteral("RemoteInputDevice"));
        return std::make_unique<VLEvdevRemote>(mPlatform.clock, std::move(options));
    });
    // 2.
    if (imageView)
        imageView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // 3. The cover-flow view reads the library model; the track list reads this controller.
    imageFlowView->setDataSource(mDataManager.get());
    if (tableView) {
        tableView->setModel(mTrackListModel.get());
        connect(tableView, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex& index) { songSelected(index.row()); });
    }
    // 4. The "Extras" menu.
    if (statusMenu) {
        // The Extras menu is a copy of the status menu without its first item, so the status menu
        // itself stays unchanged.
        mAppMenu.reset(VLCopyMenu(statusMenu));
        if (QAction* first = VLItemAtIndex(mAppMenu.get(), 0))
            mAppMenu->removeAction(first);
        mAppMenu->setTitle(QStringLiteral("Extras"));
        QMenu* extras = mAppMenu.get();
        connect(extras, &QMenu::aboutToShow, this, [this, extras] {
            mPlatform.center.post(VLMenuDidBeginTrackingNotification(),
                                  QVariant::fromValue<QObject*>(extras));
        });
        connect(extras, &QMenu::aboutToHide, this, &VLMainController::menuDidClose);
    }
    // 5. The index column.
    if (tableView) {
        const int column = tableView->columnWithIdentifier(QStringLiteral("index"));
        if (column >= 0) {
            tableView->horizontalHeader()->setMinimumSectionSize(20);
            tableView->setColumnWidth(column, 20);
        }
    }
    // 6, 7.
    jukeboxMode = playerOffersJukebox && defaults.boolForKey(QStringLiteral("JukeBoxModeEnabled"));
    nowPlayingBoxIsHidden = defaults.boolForKey(QStringLiteral("NowPlayingBoxHidden"));
    if (nowPlayingBoxIsHidden) {
        // toggleInfoBar flips this flag, so it is set to the shown state first and ends up hidden
        // again. Passing true moves the frames directly, without a slide at launch.
        nowPlayingBoxIsHidden = false;
        toggleInfoBar(true);
    }
    // 8.
    mDataManager->processData();
    mDataManager->applyFilterWithPlaylistID(mPlayer->currentPlaylistID());
    selectionChanged(imageFlowView->selectedIndex());
    restoreSelectedAlbum();
    // 9.
    addWindowButtons();
    refreshPlaylistsMenu();
    // 10. The browser always starts in its full form.
    mainWin->setFrameAutosaveName(QStringLiteral("Main"), &defaults);
    mainWin->setFrameUsingName(QStringLiteral("Main"));
    const QRect restored = mainWin->frame();
    // A frame restored at height 81 grows to 260 with its position and width kept. That frame is
    // saved as PreZoom before toggleZoom is called.
    if (restored.height() == kCompactHeight) {
        imageFlowView->hide();
        const QRect full(restored.x(), restored.y(), restored.width(), kFullHeight);
        mainWin->setFrame(full);
        defaults.saveFrame(QStringLiteral("PreZoom"), full);
        toggleZoom(false);
    }
    // 11. The first now-playing state, without a track-change notice.
    if (const std::optional<QVariantMap> info = mPlayer->trackInfo())
        updateTrackInfo(VLNotification{QStringLiteral("noShow"), QVariant(), *info});
    // 12.
    imageFlowView->setFocus(Qt::OtherFocusReason);
    // With a track loaded this resets the filter and may replace the album restored above. With a
    // stopped player it returns early, and the restored album stays selected.
    revealCurrentAlbum(false);
    // 13. Desktop notices need no registration here.
    // 14.
    if (defaults.boolForKey(QStringLiteral("AutoRevealCurrentAlbum")))
        mIdleTimer = std::make_unique<VLUserIdleTimer>(
            mPlatform.clock, double(defaults.integerForKey(QStringLiteral("AutoTrackingTime"))),
            *this);
    // 15.
    setSortMarks();
    // 16.
    if (mPlayer->isRunning()) {
        const int volume = mPlayer->volume();
        if (slider)
            slider->setValue(volume);
        if (mouseOverSlider)
            mouseOverSlider->setValue(volume);
    }
    // 17.
    didShow = false;
    if (shouldShow && shouldShow->isChecked()) {
        showBrowserWindow();
        didShow = true;
    }
    // 18.
    if (mPlayer->isPlaying())
        restartNowPlayingTimer();
    // 19.
    mDataManager->installITunesObserver();
    // A library copied from another machine: where its music is on this one.
    offerMusicFolder();
}

void VLMainController::saveSelectedAlbum()
{
    // An empty cover flow or a missing view gives no item, and the previously stored album is then
    // kept.
    const VLImageFlowItemRef item =
        mDataManager && imageFlowView && mDataManager->numberOfItemsInImageFlow() > 0
            ? mDataManager->imageFlowItemAtIndex(imageFlowView->selectedIndex())
            : nullptr;
    // The image UID is stored rather than the row, because the row of an album depends on the sort
    // order and filter.
    if (item)
        storeSetting(kSelectedAlbumKey, item->imageUID());
}

// Writing a setting may throw. The exception ends here as a log entry, so callers such as the
// shutdown steps carry on with the rest of their work.
void VLMainController::storeSetting(const QString& key, const QVariant& value)
{
    try {
        mPlatform.defaults.setObject(key, value);
    } catch (const std::exception& e) {
        VLSystemLog(VLFormat("Could not store the setting %@: %@", key, e.what()));
    }
}

void VLMainController::restoreSelectedAlbum()
{
    const QString uid = mPlatform.defaults.stringForKey(kSelectedAlbumKey);
    if (uid.isEmpty())
        return;
    // The saved album is searched among the items in the current filter. If it is no longer there,
    // the selection is left alone.
    for (int index = 0; index < mDataManager->numberOfItemsInImageFlow(); ++index) {
        if (mDataManager->imageFlowItemAtIndex(index)->imageUID() == uid) {
            imageFlowView->setSelectedIndex(index);
            return;
        }
    }
}

void VLMainController::showBrowserWindow()
{
    mainWin->orderBack();
    mainWin->raise();
    mainWin->activateWindow();
}

void VLMainController::setSortMarks()
{
    const bool byAlbum = mPlatform.defaults.boolForKey(QStringLiteral("SortByAlbum"));
    // Album and artist are set as opposites, so exactly one of the two is marked. These menus are
    // addressed by tag, 7 for album and 6 for artist.
    for (QMenu* menu : {statusMenu, mAppMenu.get()}) {
        if (QAction* album = VLItemWithTag(menu, 7))
            album->setChecked(byAlbum);
        if (QAction* artist = VLItemWithTag(menu, 6))
            artist->setChecked(!byAlbum);
    }
    if (!mainMenu)
        return;
    const QList<QAction*> items = mainMenu->actions();
    // The main menu is addressed by position instead: sorting is its third entry, with artist
    // first and album second. The size is checked before that entry is used.
    if (items.size() <= 2 || !items[2]->menu())
        return;
    QMenu* sortMenu = items[2]->menu();
    if (QAction* byArtist = VLItemAtIndex(sortMenu, 0))
        byArtist->setChecked(!byAlbum);
    if (QAction* byAlbumItem = VLItemAtIndex(sortMenu, 1))
        byAlbumItem->setChecked(byAlbum);
}
