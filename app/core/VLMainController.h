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

#include <QObject>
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
class VLDesktopTextField;
class VLDesktopWindow;
class VLFloaterWindow;
class VLImageFlowView;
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
class VLTickerView;
class VLTimer;
class VLTrackListModel;
class VLVolumeIndicator;
class VLWindowButton;
struct VLNotification;

// The program's main controller: start-up and shutdown, the application's life-cycle events,
// the media player's notifications, the command dispatch and the browser window's controls.
// Created by the main interface builder, which connects the outlets (not owned: the interface
// owns them) and calls awakeFromNib; the application object then sends
// applicationDidFinishLaunching, which creates the player bridge, the library model and the
// remote controller (owned). Main thread only.
//
// Its operations are spread over several files by concern: VLMainController.cpp (creation,
// observers, small handlers), VLMainControllerLaunch.cpp, VLMainControllerEvents.cpp,
// VLMainControllerNowPlaying.cpp, VLMainControllerTransport.cpp, VLMainControllerCommands.cpp,
// VLMainControllerBrowser.cpp and VLMainControllerLayout.cpp.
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

    // ---- Outlets: menus and other windows ----
    QMenuBar* mainMenu = nullptr;
    QMenu* statusMenu = nullptr;
    QMenu* dockMenu = nullptr;
    VLMenuLevelIndicator* menuLevelIndicator = nullptr;
    QWidget* prefsWin = nullptr;
    QWidget* logWin = nullptr;
    QWidget* controlPanel = nullptr;
    QCheckBox* shouldShow = nullptr;
    QCheckBox* scrobbleButton = nullptr;
    QButtonGroup* notifications = nullptr;
    VLScrobbleController* scrobbleController = nullptr;

    // ---- Start-up and application events ----
    void awakeFromNib();
    void applicationDidFinishLaunching() override;
    void applicationWillTerminate() override;
    void applicationWillHide() override;
    void applicationDidHide() override;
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

    // ---- Now playing ----
    void updateTrackInfo(const VLNotification& notification);
    void updateTrackInfo() override;
    // `fromSelf`: the controller itself is the sender (only reveal; keep playlist and search).
    void revealCurrentAlbum(bool fromSelf);
    void setPlayIcon();
    void setPauseIcon();
    void hideDeskArt();
    void showHideDeskArtTrackInfo(bool show);
    // `fromSelf`: without animation.
    void toggleInfoBar(bool fromSelf);
    void startTicker();
    void stopTicker();

    // ---- Transport, position and modes ----
    void updatePlayerPosition();
    void invalidateNowPlayingTimer() override;
    // Invalidates the position timer, schedules a new 1-second one and fires it at once.
    void restartNowPlayingTimer();
    void updateRepeatStatus();
    void updateMuteStatus();
    void startScanTimer(const VLNotification& notification);
    void stopScanTimer(const VLNotification& notification);
    void deskControllerWillExpose(const VLNotification& notification);
    void playerControlClicked(int segment);
    void modeControlClicked(int segment);
    void volumeSliderMoved(int value);
    void mute();

    // ---- Command dispatch ----
    void performHotkeyAction(const QString& command) override;
    void toggleMain();
    void toggleBezel();
    void toggleRemote(bool on);

    // ---- Status and Dock menus ----
    void menuDidBeginTracking(const VLNotification& notification);

    // ---- Track list and search ----
    void selectionChanged(int index) override;
    void setTableViewSelection(int keyCode) override;
    void clearSearchString() override;
    void keyUp(const VLKeyEvent& event) override;
    void playSelectedAlbum() override;
    void updateTableView();
    void songSelected(int row);
    void timerBeginsIdling(VLUserIdleTimer& timer) override;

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
    void popupAppMenu(QMouseEvent* event) override;

    // ---- Library model and player bridge callbacks ----
    void applyFilterWithSearchString() override;
    void revealCurrentAlbum() override { revealCurrentAlbum(true); }
    void terminate() override;
    void terminateApplication() override;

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
    // How many times the cover-flow view was told to reload its data by the controller.
    int coverFlowReloads() const { return mCoverFlowReloads; }

private:
    void registerObservers();
    void setSortMarks();
    void showBrowserWindow();

    VLPlatform mPlatform;
    VLApplication& mApplication;
    std::shared_ptr<VLPlayerApplication> mITunes;

    // Owned collaborators.
    std::unique_ptr<VLPlayer> mPlayer;
    std::unique_ptr<VLDataManager> mDataManager;
    // Made once at launch and kept for the rest of the run.
    std::unique_ptr<VLRemoteController> mRemoteController;
    std::unique_ptr<VLUserIdleTimer> mIdleTimer;
    std::unique_ptr<QMenu> mAppMenu;
    std::unique_ptr<VLTrackListModel> mTrackListModel;

    // Timers.
    std::shared_ptr<VLTimer> mNowPlayingTimer;
    std::shared_ptr<VLTimer> mAutoHideTimer;
    std::shared_ptr<VLTimer> mScanTimer;

    // State.
    std::optional<QString> lastPlayerState;
    std::optional<QString> lastSong;
    VLTrackList mSongArray;
    QString mSearchString;
    bool isScanning = false;
    bool shouldFadeOut = true;
    bool floating = false;
    bool didShow = false;
    bool nowPlayingBoxIsHidden = false;
    bool boxHiddenBeforeCompact = false;
    bool jukeboxMode = false;
    bool inputBlocked = false;
    bool iTunesDialogDisplayed = false;
    bool shouldColorMarkCell = false;
    int colorMarkCellIndex = -1;
    int currentlyPlayingRow = -1;
    int currentlyPlayingAlbumIndex = -1;
    int mCoverFlowReloads = 0;
};
