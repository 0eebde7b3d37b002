#pragma once

#include "VLPlatform.h"
#include "application/VLApplicationDelegate.h"
#include "browser/VLBrowserController.h"
#include "displays/VLFloaterDelegate.h"
#include "input/VLRemoteControllerDelegate.h"
#include "input/VLUserIdleTimer.h"
#include "library/VLDataManagerDelegate.h"
#include "library/VLTrackRecord.h"
#include "player/VLPlayerDelegate.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QTextEdit;
class QWidget;
class TransparentTableView;
class VLApplication;
class VLBezelWindow;
class VLBrowserWindow;
class VLDataManager;
class VLDeskSlider;
class VLDesktopNotifier;
class VLDesktopTextField;
class VLDesktopWindow;
class VLFloaterWindow;
class VLImageFlowView;
class VLLevelIndicator;
class VLLevelIndicatorGray;
class VLMenuLevelIndicator;
class VLMenuTextField;
class VLMuteButton;
class VLNowPlayingBox;
class VLPlayer;
class VLPlayerApplication;
class VLPopUpButton;
class VLProgBarSlider;
class VLRemoteController;
class VLScrobbleController;
class VLSegmentedControl;
class VLSkewedImageView;
class VLSlider;
class VLSplitView;
class VLStatusItem;
class VLTickerView;
class VLTimer;
class VLTrackListModel;
class VLVolumeIndicator;
class VLWindowButton;
class QAction;
class QUrl;
struct VLNotification;
struct VLPlayerInfo;

// The program's main controller: start-up and shutdown, the application's life-cycle events,
// the media player's notifications, the command dispatch and the browser window's controls.
// Created by the main interface builder, which connects the outlets (not owned: the interface
// owns them) and calls awakeFromNib; the application object then sends
// applicationDidFinishLaunching, which creates the player bridge, the library model and the
// remote controller (owned). Main thread only.
//
// Its operations are spread over several files by concern: VLMainController.cpp (creation,
// observers, small handlers), VLMainControllerLaunch.cpp, VLMainControllerEvents.cpp,
// VLMainControllerNowPlaying.cpp and VLMainControllerArtwork.cpp (the player-info pipeline),
// VLMainControllerInfoBar.cpp, VLMainControllerTransport.cpp, VLMainControllerModes.cpp,
// VLMainControllerCommands.cpp, VLMainControllerBrowser.cpp (the track list and its keys),
// VLMainControllerSelection.cpp (choosing and queueing) and VLMainControllerLayout.cpp.
class VLMainController : public QObject,
                         public VLApplicationDelegate,
                         public VLPlayerDelegate,
                         public VLDataManagerDelegate,
                         public VLBrowserController,
                         public VLRemoteControllerDelegate,
                         public VLUserIdleTimerDelegate,
                         public VLFloaterDelegate
{
    Q_OBJECT
public:
    // `iTunes` is the media player the bridge will talk to; the services and the application
    // object outlive the controller.
    VLMainController(const VLPlatform& platform, VLApplication& application,
                     std::shared_ptr<VLPlayerApplication> iTunes);
    ~VLMainController() override;

    // ---- Outlets: the browser window and its contents ----
    VLBrowserWindow* mainWin = nullptr;
    VLImageFlowView* imageFlowView = nullptr;
    QLabel* imageView = nullptr;
    TransparentTableView* tableView = nullptr;
    VLSplitView* splitView = nullptr;
    QScrollArea* scrollView = nullptr;
    VLPopUpButton* popup = nullptr;
    QLabel* windowTitleField = nullptr;
    VLWindowButton* snapback = nullptr;
    VLWindowButton* fullScreenButton = nullptr;
    VLNowPlayingBox* nowPlayingBox = nullptr;
    QAbstractButton* nowPlayingButton = nullptr;
    VLProgBarSlider* nowPlayingSlider = nullptr;
    QLabel* nowPlayingRemaining = nullptr;
    VLTickerView* tickerView = nullptr;
    VLSegmentedControl* playerControl = nullptr;
    VLSegmentedControl* modeControl = nullptr;
    VLSlider* slider = nullptr;
    VLMuteButton* bMute = nullptr;
    QTextEdit* lyricsView = nullptr;
    QLabel* lyricsIcon = nullptr;
    VLWindowButton* lyricsButton = nullptr;

    // ---- Outlets: the displays ----
    VLBezelWindow* OSD = nullptr;
    QLabel* OSDImageView = nullptr;
    VLVolumeIndicator* bezelLevelIndicator = nullptr;
    VLDesktopWindow* deskWin = nullptr;
    VLSkewedImageView* deskView = nullptr;
    VLDesktopTextField* deskTrackField = nullptr;
    VLDesktopTextField* deskArtistField = nullptr;
    VLDesktopTextField* deskAlbumField = nullptr;
    VLLevelIndicatorGray* deskRatingLevelIndicator = nullptr;
    QWidget* deskArtInfo = nullptr;
    QAbstractButton* deskControllerPlayButton = nullptr;
    QAbstractButton* deskControllerRepeatButton = nullptr;
    QAbstractButton* deskControllerShuffleButton = nullptr;
    VLDeskSlider* deskSlider = nullptr;
    VLFloaterWindow* floater = nullptr;
    QLabel* floaterTrack = nullptr;
    QLabel* floaterArtist = nullptr;
    QLabel* floaterAlbum = nullptr;
    VLLevelIndicatorGray* floaterRating = nullptr;
    QLabel* floaterImage = nullptr;
    VLMenuTextField* mouseOverSongField = nullptr;
    VLMenuTextField* mouseOverArtistField = nullptr;
    QLabel* mouseOverImageView = nullptr;
    VLMuteButton* mouseOverMuteButton = nullptr;
    VLSlider* mouseOverSlider = nullptr;
    VLMenuLevelIndicator* mouseOverLevelIndicator = nullptr;
    VLSegmentedControl* mouseOverPlayerControl = nullptr;
    VLSegmentedControl* mouseOverModeControl = nullptr;

    // What the driven player offers beyond playing. A player followed over MPRIS cannot hold the
    // program's temporary playlist (jukebox mode, "Play Next", "Queue Song", the all-tracks
    // lists: offered disabled), takes no ratings (the stars only show) and plays tracks of its
    // own rather than the library's (its album is found by album and artist).
    bool playerOffersJukebox = true;
    bool playerOffersRatings = true;
    bool playerSharesLibrary = true;

    // ---- Outlets: menus and other windows ----
    QMenuBar* mainMenu = nullptr;
    QMenu* statusMenu = nullptr;
    QMenu* dockMenu = nullptr;
    VLMenuLevelIndicator* menuLevelIndicator = nullptr;
    QWidget* prefsWin = nullptr;
    QWidget* aboutWin = nullptr;
    QWidget* logWin = nullptr;
    QWidget* controlPanel = nullptr;
    QCheckBox* shouldShow = nullptr;
    QCheckBox* scrobbleButton = nullptr;
    QButtonGroup* notifications = nullptr;
    VLScrobbleController* scrobbleController = nullptr;
    // The tray item, when the desktop has a tray and the item is switched on; none otherwise.
    VLStatusItem* statusItem = nullptr;
    // The desktop-notification service for track-change notices; none shows no notice.
    VLDesktopNotifier* desktopNotifier = nullptr;

    // ---- Start-up and application events ----
    void awakeFromNib();
    void applicationDidFinishLaunching() override;
    void applicationWillTerminate() override;
    void applicationWillHide() override;
    void applicationDidResignActive() override;
    bool applicationShouldHandleReopen(bool hasVisibleWindows) override;
    void applicationOpenFiles(const QStringList& paths) override;
    void applicationWasBroughtToFront();
    void iTunesDialogDisplayStateChanged(const VLNotification& notification);
    void handleHotKeyNotification(const VLNotification& notification);
    void popupWillPopup(const VLNotification& notification);
    void stopBlocking();
    // Logs the error's description ("Error: %@") and hands it back unchanged.
    QString willPresentError(const QString& error);
    VLImageFlowBrowser* imageFlowBrowser() override;
    // The remote's hold on the cover-flow view (VLMainControllerRemote.cpp).
    bool imageFlowMenuIsVisible() override;
    void imageFlowToggleMenu() override;
    void imageFlowToggleFullScreen() override;
    void imageFlowKeyDown(int keyCode) override;

    // ---- Now playing ----
    // The handler of the player's "com.apple.iTunes.playerInfo" and of the program's "noShow"
    // updates: refreshes every display, shows the track-change notice, reveals the album, runs
    // the position timer and relays the track to the scrobbler. Logs and swallows what it
    // raises; the memory of the last track then stays as it was.
    void updateTrackInfo(const VLNotification& notification);
    // A "noShow" update from the player bridge's trackInfo.
    void updateTrackInfo() override;
    // `fromSelf`: the controller itself is the sender (only reveal; keep playlist and search).
    void revealCurrentAlbum(bool fromSelf);
    // The cover-flow index of a followed player's album: the first album of the same title whose
    // artist (or a track's artist) is the playing track's; -1 when the browser shows none.
    int followedAlbumIndex() const;
    void setPlayIcon();
    void setPauseIcon();
    // The auto-hide timer's action: puts the desktop art away and drops the timer.
    void hideDeskArt();
    void showHideDeskArtTrackInfo(bool show);
    // `fromSelf`: without animation.
    void toggleInfoBar(bool fromSelf);
    void startTicker();
    void stopTicker();

    // ---- Transport, position and modes ----
    void updatePlayerPosition();
    // Moves the player to `seconds` (the position slider's action).
    void setPlayerPosition(int seconds);
    void invalidateNowPlayingTimer() override;
    // Invalidates the position timer, schedules a new 1-second one and fires it at once.
    void restartNowPlayingTimer();
    void playPause();
    void stop();
    void nextTrack();
    void previousTrack();
    // Press-and-hold scanning: "startScanTimer" / "stopScanTimer" with "back", "next" or none.
    void startScanTimer(const VLNotification& notification);
    void stopScanTimer(const VLNotification& notification);
    // 0.5 s into a press: rewinds ("back") or fast-forwards (anything else).
    void timerFireMethod(const QString& direction);
    // The action of the skinned segmented controls: runs the clicked segment's label.
    void segControlClicked(const QString& label);
    // Opens the product's home page.
    void buttonClicked();
    void sliderChanged(double value);
    void updateSlider(int volume);
    void volumeUp();
    void volumeDown();
    void mute();
    void updateMuteStatus();
    void deskControllerWillExpose(const VLNotification& notification);
    void toggleShuffle();
    void cykleRepeatMode();
    // From a repeat menu item tagged 6 (off), 7 (all) or 8 (one).
    void setRepeatMode(const QAction* item);
    void updateRepeatStatus();
    // The new rating, 0 to 100 (the unchanged one where the player takes no ratings).
    int increaseRating();
    int decreaseRating();
    // From a rating menu item (its tag is the rating) or a rating level indicator (stars).
    // Nothing where the player takes no ratings.
    void setTrackRating(const QAction* item);
    void setTrackRating(VLLevelIndicator* indicator);
    // Shows `stars` (0 to 5) on every rating indicator.
    void updateRatingIndicators(int stars);
    void shuffleLibrary();
    void shuffleSelection();
    // From an upcoming-tracks item, tagged from 2 on.
    void playUpcoming(const QAction* item);
    void clearQueue();

    // ---- Command dispatch ----
    // Runs the command named `command` (exact, case-sensitive) and confirms it with the bezel
    // when "OSDEnabled" is on; an unknown name does nothing.
    void performHotkeyAction(const QString& command) override;
    void toggleMain();
    // A command handed over by a later start (`--command`, a desktop file's action, a key the
    // user bound in the desktop's settings): "ShowBrowser" brings the browser forward, a hot
    // key's name runs as that hot key's command; other names do nothing.
    void runDesktopAction(const QString& action);
    void toggleBezel();
    void toggleRemote(bool on);

    // ---- Status and Dock menus ----
    // Brings the opening menu up to date: titles, check marks, enabling and the upcoming tracks
    // of the status, "Extras" and main menus; other menus are left alone.
    void menuDidBeginTracking(const VLNotification& notification);
    // Any menu closed: the keyboard block a pop-up set ends 0.25 s later.
    void menuDidClose();
    // A fresh copy of the Dock menu template for the player's state; owned by the controller
    // until the next call.
    QMenu* applicationDockMenu();

    // ---- Lyrics, float-on-top and extras ----
    // Shows or hides the lyrics panel over the cover-flow row; nothing with "SnowLeopard" on.
    void toggleLyrics();
    bool isLyricsShown() const;
    // Flips float-on-top; switching it on explains it once (suppressible) and shows the browser.
    void toggleFloater();
    // The desktop-art switches: `on` shows the playing track's desktop art at once, off hides it.
    void toggleDeskArt(bool on);
    void deskArtSwitch(bool on) { toggleDeskArt(on); }
    // The about box and the preferences take the browser's place; when the last of them closes,
    // a browser they put away comes back (with no tray it would be lost).
    void toggleAboutPanel();
    // Puts "Artist - Name" of the playing track on the clipboard.
    void copyTrackName();
    void togglePrefsPanel();
    // Opens a page by `tag`: 0 support, 1 forum, 2 the Last.fm dashboard, else Last.fm's sign-up.
    void openURL(int tag);
    // The page openURL opens for `tag`.
    QUrl urlForTag(int tag) const;

    // ---- Track list and search ----
    void selectionChanged(int index) override;
    void setTableViewSelection(int keyCode) override;
    void clearSearchString() override;
    // Type-to-search and the list keys, on the key's release; nothing while input is blocked.
    void keyUp(const VLKeyEvent& event) override;
    // Clears the search text; without one hides the track list, or closes the window when the
    // list is hidden already.
    void escapeButtonPressed();
    // Plays the selected album from its first track (fills the list first when it is hidden).
    void playSelectedAlbum() override;
    // Marks and selects the playing row and reloads the list.
    void updateTableView();
    // Choosing a track: plays it with the album after it, plays it within the chosen playlist,
    // or queues it in jukebox mode. A number sender: `row` of the selected album's tracks (the
    // list is refilled first).
    void songSelected(int row) override;
    // No sender: row 0.
    void songSelected();
    // A menu item: the row is its tag; an item of a menu not titled "Tracks" comes from another
    // menu (the artist and album submenus), where jukebox mode queues "Queue All" (tag 0).
    void songSelected(const QAction* item);
    // The list's own choice: its selected row.
    void playSelectedSong();
    // The track list's context menu: the selected row next in the queue, or at its end.
    void playSelectedNextInJukebox();
    void queueSelectedSong();
    // The artist and album submenus: plays (or queues) that list from the item's tag.
    void submenuItemSelected(QAction* item);
    // Switching on explains jukebox mode once (suppressible) and empties the queue; in full
    // screen neither. Then the mode flips.
    void toggleJukeboxMode();
    // `senderIsOn`: the menu item chosen was on before the click (then nothing changes); the
    // controller itself passes false.
    void sortByAlbum(bool senderIsOn = false);
    void sortByArtist(bool senderIsOn = false);
    void timerBeginsIdling(VLUserIdleTimer& timer) override;
    // Replaces the user-idle timer by one of `seconds`.
    void setIdleTime(double seconds);
    // Any thread (the cover-flow worker). The selected album's artwork from the player, or a
    // null image. The album's tracks are read on the main thread while the caller waits, so the
    // main thread must not be waiting for the caller. The player bridge must outlive the call.
    QImage artworkDataForSelectedItem() override;
    std::function<QImage()> artworkLookupForSelectedItem() override;
    bool isListViewHidden() const;
    // The track list's text colour of a cell: search dimming and the flash of a queued row.
    QColor tableViewTextColor(int row, int column) const;

    // ---- Browser window layout ----
    void addWindowButtons();
    void refreshPlaylistsMenu() override;
    void resizePopUpMenu();
    void popUpMenuItemSelected(int index);
    // `fromSelf`: the controller itself is the sender; `sender` none is not the controller.
    void toggleZoom(bool fromSelf);
    void showHideSplitView() override;
    void willEnterFullscreen(bool entering) override;
    void popupTracksMenu(QMouseEvent* event) override;
    // The "Tracks" menu of the selected album as popupTracksMenu shows it.
    QMenu* makeTracksMenu();
    // The track list's context menu (a right click on a row): "Play Next" and "Queue Song" in
    // jukebox mode, then the artist and album submenus.
    void showMenu(QMouseEvent* event);
    QMenu* makeTrackListMenu();
    // The browser window's size for a proposed one: snaps to the compact form and back.
    QSize windowWillResize(const QSize& proposed) override;
    void windowDidResize() override;
    // The search title in the title bar, centred, at most 80 % of the window's width.
    void resizeWindowTitleWidth();
    void popupAppMenu(QMouseEvent* event) override;

    // ---- Library model and player bridge callbacks ----
    void applyFilterWithSearchString() override;
    void revealCurrentAlbum() override { revealCurrentAlbum(true); }
    void terminate() override;
    void terminateApplication() override;
    bool adoptLibrary(const QString& path) override;

    // ---- Opening a library file ----
    // "Open Library...": asks for a library file with the open panel and opens it.
    void openLibrary();
    // Makes the player take the file at `path` as its library, stores it under
    // "iTunesLibraryPath" and loads it into the browser at once. An alert tells why when the
    // player cannot take it; nothing changes then. False in that case.
    bool openLibraryFile(const QString& path);
    // When the first track's file is missing (a library copied from another machine), offers the
    // folder under the user's music folder that holds the library's "Music Folder" contents, or
    // a folder of the user's choice, and maps the music folder to it ("MusicFolderLocations").
    // Asked at most once per music folder and run.
    void offerMusicFolder();
    // The album selected when the program last quit ("SelectedAlbum": its cover's file), kept
    // at the end of a run and selected again at launch when it is shown.
    void saveSelectedAlbum();
    void restoreSelectedAlbum();
    // Stores a setting of the user's; a settings file that cannot be written is logged.
    void storeSetting(const QString& key, const QVariant& value);
    void libraryDidLoad() override;

    // ---- State, for the interface and tests ----
    VLPlayer* player() const { return mPlayer.get(); }
    VLDataManager* dataManager() const { return mDataManager.get(); }
    VLRemoteController* remoteController() const { return mRemoteController.get(); }
    VLUserIdleTimer* idleTimer() const { return mIdleTimer.get(); }
    QMenu* appMenu() const { return mAppMenu.get(); }
    VLTrackListModel* trackListModel() const { return mTrackListModel.get(); }
    const std::shared_ptr<VLTimer>& nowPlayingTimer() const { return mNowPlayingTimer; }
    const VLTrackList& songArray() const { return mSongArray; }
    const QString& searchString() const { return mSearchString; }
    bool isFloating() const { return floating; }
    bool hasShown() const { return didShow; }
    bool isNowPlayingBoxHidden() const { return nowPlayingBoxIsHidden; }
    bool isJukeboxMode() const { return jukeboxMode; }
    bool isInputBlocked() const { return inputBlocked; }
    bool isITunesDialogDisplayed() const { return iTunesDialogDisplayed; }
    bool isScanningNow() const { return isScanning; }
    bool fadesOut() const { return shouldFadeOut; }
    int playingRow() const { return currentlyPlayingRow; }
    int playingAlbumIndex() const { return currentlyPlayingAlbumIndex; }
    // The row flash of a queued track: the row and whether it shows the flash colour now.
    int flashedRow() const { return colorMarkCellIndex; }
    bool isFlashing() const { return shouldColorMarkCell; }
    // How many times the cover-flow view was told to reload its data by the controller.
    int coverFlowReloads() const { return mCoverFlowReloads; }
    const std::shared_ptr<VLTimer>& autoHideTimer() const { return mAutoHideTimer; }
    const std::shared_ptr<VLTimer>& scanTimer() const { return mScanTimer; }
    const std::optional<QString>& lastSongID() const { return lastSong; }
    const std::optional<QString>& lastState() const { return lastPlayerState; }
    // The image resource the bezel was last given, empty before the first.
    const QString& bezelImageName() const { return mBezelImageName; }
    // The program's icon as last set: the plain icon or the one composed with the artwork.
    const QImage& applicationIcon() const { return mApplicationIcon; }

protected:
    // Hears the about box and the preferences close.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void registerObservers();
    // Puts the browser away for `panel` and brings the panel to the front.
    void showPanelInPlaceOfBrowser(QWidget* panel);
    void setSortMarks();
    void showBrowserWindow();
    // Steps of updateTrackInfo.
    void showPlayingTrack(const VLPlayerInfo& info, bool trackChanged);
    void clearStoppedTrack();
    // The stars take clicks only where the player takes ratings; otherwise they only show.
    void updateRatingEditing();
    // The playing track's rating, 0 to 100; 0 on error.
    int currentRating();
    QImage showArtwork(const VLPlayerInfo& info, bool stopped, bool trackChanged, bool& dockArt);
    void updateLyrics(bool stopped, bool trackChanged);
    void showTrackChangeNotice(const VLNotification& notification, const VLPlayerInfo& info,
                               bool stopped, bool trackChanged, const QImage& artwork);
    void setApplicationIcon(const QImage& artwork, bool dockArt);
    void relayToScrobbler(const VLPlayerInfo& info, bool stopped);
    void showBezel(const QString& imageName);
    void showModeImages();
    // Moves the split view and the now-playing bar to their frames, animated unless `direct`.
    void moveInfoBarFrames(const QRect& split, const QRect& bar, bool direct);
    // Browser steps.
    void applySearchKey(const VLKeyEvent& event);
    void chooseSong(int row, bool fromOtherMenu);
    // A chosen track whose file is not here: logged and told in an alert, each time; YES then,
    // and the choice is not played.
    bool refuseMissingFile(const VLTrackRecord& record);
    void logPlayingTrack();
    void refillSongArray();
    void flashRow(int row);
    // The track list's selected record into the play queue, next or last; flashes it in jukebox
    // mode.
    void addSelectedToJukebox(bool playNext);
    void flashJukeboxSelection(VLTimer& timer);
    void sortBy(bool byAlbum, bool senderIsOn);
    // Menus.
    bool isMainMenu(const QMenu* menu) const;
    QStringList upcomingTracks() const;
    void updateMainMenu(const QString& browserTitle);
    void updateStatusMenu(QMenu* menu, const QString& browserTitle);
    QMenu* makeDockMenu(QWidget* parent);
    QMenu* makeAllTracksMenu(QMenu* menu, const QString& title, const QString& listName,
                             const std::optional<VLTrackList>& tracks);

    VLPlatform mPlatform;
    VLApplication& mApplication;
    QSet<QString> mMusicFoldersOffered;
    bool mOfferMusicFolderAfterLoad = false;
    std::shared_ptr<VLPlayerApplication> mITunes;

    // Owned collaborators.
    std::unique_ptr<VLPlayer> mPlayer;
    std::unique_ptr<VLDataManager> mDataManager;
    // Made once at launch and kept for the rest of the run.
    std::unique_ptr<VLRemoteController> mRemoteController;
    std::unique_ptr<VLUserIdleTimer> mIdleTimer;
    std::unique_ptr<QMenu> mAppMenu;
    std::unique_ptr<QMenu> mDockMenuCopy;
    std::unique_ptr<VLTrackListModel> mTrackListModel;

    // Timers.
    std::shared_ptr<VLTimer> mNowPlayingTimer;
    std::shared_ptr<VLTimer> mAutoHideTimer;
    std::shared_ptr<VLTimer> mScanTimer;
    std::shared_ptr<VLTimer> mFrameAnimation;
    std::shared_ptr<VLTimer> mFlashTimer;
    std::shared_ptr<VLTimer> mHideListTimer;
    std::shared_ptr<VLTimer> mStopBlockingTimer;
    std::shared_ptr<VLTimer> mRevealTimer; // the deferred reveal of the playing album
    std::unique_ptr<QMenu> mTracksMenu;

    // State.
    std::optional<QString> lastPlayerState;
    std::optional<QString> lastSong;
    VLTrackList mSongArray;
    QString mSearchString;
    bool isScanning = false;
    bool shouldFadeOut = true;
    bool floating = false;
    bool didShow = false;
    bool browserAwayForPanel = false;
    bool nowPlayingBoxIsHidden = false;
    bool boxHiddenBeforeCompact = false;
    bool jukeboxMode = false;
    bool inputBlocked = false;
    bool iTunesDialogDisplayed = false;
    bool shouldColorMarkCell = false;
    int colorMarkCellIndex = -1;
    // Steps of the running row flash.
    int mFlashCount = 0;
    int currentlyPlayingRow = -1;
    int currentlyPlayingAlbumIndex = -1;
    int mCoverFlowReloads = 0;
    QString mBezelImageName;
    QImage mApplicationIcon;
};
