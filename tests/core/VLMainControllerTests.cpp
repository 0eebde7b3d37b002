/*
 * Launches the whole program over test services and checks how the main controller handles its
 * window, the player, the remote, blocked typing and quitting. Tests put defaults and the player's
 * state in place before launch(), since the state at launch is what many of them check. They then
 * act through application calls or posted notifications and read the result from the controller.
 * Delayed work runs on services.clock, so it happens only when a test advances that clock.
 */
#include "VLMainInterface.h"
#include "VLSpineFixture.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLImageFlowView.h"
#include "browser/VLNowPlayingBox.h"
#include "controls/VLAutoresizingView.h"
#include "controls/VLPopUpButton.h"
#include "core/VLMainController.h"
#include "input/VLRemoteController.h"
#include "library/VLDataManager.h"
#include "player/VLPlayer.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "scrobbling/VLScrobbleController.h"
#include "time/VLTimer.h"

namespace
{

using VLMainControllerTest = VLSpineFixture;

// A timer that has not been made counts as not running, the same as one that has been stopped.
bool timerRuns(const VLMainController& controller)
{
    return controller.nowPlayingTimer() && controller.nowPlayingTimer()->isValid();
}

TEST_F(VLMainControllerTest, LaunchShowsTheLibraryAndThePlayersPlaylist)
{
    // The player is already playing when the program starts, so the position timer is expected to
    // run straight after launch, with no further notice from the player.
    play();
    launch();
    VLMainController& c = controller();
    ASSERT_NE(c.player(), nullptr);
    ASSERT_NE(c.dataManager(), nullptr);
    ASSERT_NE(c.remoteController(), nullptr);
    EXPECT_GT(c.imageFlowView->numberOfItems(), 1);
    EXPECT_GT(c.popup->numberOfItems(), 1);
    EXPECT_EQ(c.popup->indexOfSelectedItem(), c.dataManager()->playlistIndex());
    EXPECT_TRUE(c.mainWin->isVisible());
    EXPECT_TRUE(c.hasShown());
    EXPECT_TRUE(timerRuns(c));
    EXPECT_EQ(c.appMenu()->title(), QStringLiteral("Extras"));
}

TEST_F(VLMainControllerTest, CompactFrameComesBackInFullForm)
{
    // The saved height of 81 is that of the compact form. The launch keeps the origin (100, 120)
    // and the width of 700 and brings the height to 260, with the covers in view.
    services.defaults.saveFrame(QStringLiteral("Main"), QRect(100, 120, 700, 81));
    launch();
    VLMainController& c = controller();
    EXPECT_EQ(c.mainWin->frame(), QRect(100, 120, 700, 260));
    EXPECT_FALSE(c.imageFlowView->isHidden());
    EXPECT_FALSE(services.defaults.frameForName(QStringLiteral("PreZoom")).has_value());
}

TEST_F(VLMainControllerTest, NowPlayingBarHiddenAtLaunchKeepsTheSetting)
{
    // The setting is checked again after launch because putting the bar away at startup must not
    // flip or clear the stored value.
    services.defaults.setBool(QStringLiteral("NowPlayingBoxHidden"), true);
    launch();
    VLMainController& c = controller();
    EXPECT_TRUE(c.isNowPlayingBoxHidden());
    EXPECT_TRUE(services.defaults.boolForKey(QStringLiteral("NowPlayingBoxHidden")));
    // Out of sight below the content, without animation: the frame is final at once.
    EXPECT_EQ(c.nowPlayingBox->y(), c.mainWin->contentView()->height());
}

TEST_F(VLMainControllerTest, HiddenAtLaunchThenTheFirstShowReloadsTheCoversOnce)
{
    services.defaults.setBool(QStringLiteral("ShowMainWindowOnLaunch"), false);
    launch();
    VLMainController& c = controller();
    EXPECT_FALSE(c.mainWin->isVisible());
    EXPECT_FALSE(c.hasShown());
    // The first show after a hidden launch reloads the covers and brings the count to 1. The
    // second show, after orderOut(), must leave it there.
    c.applicationWasBroughtToFront();
    EXPECT_TRUE(c.mainWin->isVisible());
    EXPECT_EQ(c.coverFlowReloads(), 1);
    c.mainWin->orderOut();
    c.applicationWasBroughtToFront();
    EXPECT_EQ(c.coverFlowReloads(), 1);
}

TEST_F(VLMainControllerTest, ResigningActiveRespectsFloatOnTop)
{
    // With floating on, the window, the remote and the position timer all carry on when the
    // program loses focus. With it off, all three stop.
    for (const bool floating : {true, false}) {
        SCOPED_TRACE(floating);
        services.defaults.setBool(QStringLiteral("FloatOnTop"), floating);
        // Listening must not be limited to full screen here, because the remote has to be active
        // beside the ordinary window before its reaction to losing focus can be checked.
        services.defaults.setBool(QStringLiteral("ListenToRemoteInFullscreenOnly"), false);
        play();
        launch();
        VLMainController& c = controller();
        ASSERT_TRUE(c.mainWin->isVisible());
        ASSERT_TRUE(c.remoteController()->isListening());
        ASSERT_TRUE(timerRuns(c));
        application->resignActive();
        EXPECT_EQ(c.mainWin->isVisible(), floating);
        EXPECT_EQ(c.remoteController()->isListening(), floating);
        EXPECT_EQ(timerRuns(c), floating);
        // Each turn of the loop launches anew over the same services. The interface goes first, as
        // it works on top of the application.
        interface.reset();
        application.reset();
    }
}

TEST_F(VLMainControllerTest, ReopenDoesNotBringTheBrowserOverThePreferences)
{
    services.defaults.setBool(QStringLiteral("ShowMainWindowOnLaunch"), false);
    launch();
    VLMainController& c = controller();
    // The browser starts hidden and the preferences are open, so reopening has a visible window
    // already and leaves the browser away. Once the preferences are hidden, the same call shows
    // it.
    interface->preferencesWindow().show();
    application->reopen();
    EXPECT_FALSE(c.mainWin->isVisible());
    interface->preferencesWindow().hide();
    application->reopen();
    EXPECT_TRUE(c.mainWin->isVisible());
}

TEST_F(VLMainControllerTest, DroppedFilesOpenInThePlayerOneRequestEach)
{
    launch();
    QStringList opened;
    // The handler returns true to report the file as opened. The last check makes sure that no
    // file was passed to the desktop as well.
    services.workspace.registerApplication(QStringLiteral("iTunes"),
                                           [&opened](const QString& path) {
                                               opened.append(path);
                                               return true;
                                           });
    // The first path is repeated at the end: three requests must arrive in the order given, with
    // the duplicate neither merged nor dropped.
    const QStringList files = {QStringLiteral("/music/one.mp3"), QStringLiteral("/music/two.m4a"),
                               QStringLiteral("/music/one.mp3")};
    application->openFiles(files);
    EXPECT_EQ(opened, files);
    EXPECT_TRUE(services.workspace.filesOpenedWithDesktop().isEmpty());
}

TEST_F(VLMainControllerTest, HotKeyVellicorTogglesTheBrowser)
{
    launch();
    VLMainController& c = controller();
    ASSERT_TRUE(c.mainWin->isVisible());
    // The hot key's name is compared with its case, so the lower-case form does nothing.
    services.center.post(QStringLiteral("HotKey"), QStringLiteral("vellicor"));
    EXPECT_TRUE(c.mainWin->isVisible());
    services.center.post(QStringLiteral("HotKey"), QStringLiteral("Vellicor"));
    EXPECT_FALSE(c.mainWin->isVisible());
    // Putting the browser away and hiding the application are two steps. The window is gone at
    // once, and the application follows after a delay that 0.3 seconds on the manual clock covers.
    EXPECT_FALSE(application->isHidden());
    services.clock.advance(0.3);
    EXPECT_TRUE(application->isHidden());
    services.center.post(QStringLiteral("HotKey"), QStringLiteral("Vellicor"));
    EXPECT_TRUE(c.mainWin->isVisible());
}

TEST_F(VLMainControllerTest, PutsTheBrowserAwayWithoutHidingWhileThePreferencesAreOpen)
{
    launch();
    interface->preferencesWindow().show();
    services.center.post(QStringLiteral("HotKey"), QStringLiteral("Vellicor"));
    // A full second is well past the delay after which the application hides when no preferences
    // window is open, so a late hide would show up here.
    services.clock.advance(1.0);
    EXPECT_FALSE(controller().mainWin->isVisible());
    EXPECT_FALSE(application->isHidden());
}

TEST_F(VLMainControllerTest, FollowsThePlayersDialog)
{
    launch();
    iTunes->setShowingDialog(true);
    EXPECT_TRUE(controller().isITunesDialogDisplayed());
    iTunes->setShowingDialog(false);
    EXPECT_FALSE(controller().isITunesDialogDisplayed());
    // A dialog notice that arrives while the player shows no dialog must leave the flag false. A
    // flag that was flipped or set by each notice would fail here.
    services.distributedCenter.post(QStringLiteral("com.apple.iTunes.dialogInfo"));
    EXPECT_FALSE(controller().isITunesDialogDisplayed());
}

TEST_F(VLMainControllerTest, PopUpBlocksTypingUntilStopBlocking)
{
    launch();
    VLMainController& c = controller();
    services.center.post(QStringLiteral("NSPopUpButtonWillPopUpNotification"));
    EXPECT_TRUE(c.isInputBlocked());
    c.stopBlocking();
    EXPECT_FALSE(c.isInputBlocked());
}

TEST_F(VLMainControllerTest, QuitReleasesThePlayerAndEndsTheScrobbleSession)
{
    launch();
    // The controller can still be asked after quitting, but its player is gone by then. The
    // session count of 1 also rules out ending the session twice.
    application->terminate(0);
    EXPECT_EQ(controller().player(), nullptr);
    EXPECT_EQ(interface->scrobbleController().endSessionCount(), 1);
}

} // namespace
