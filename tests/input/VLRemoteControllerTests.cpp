// The remote controller's button map, in and out of full screen with the overlay menu, its hold
// repeat on the manual clock and its listening switch.
#include "VLTestPlatform.h"
#include "input/VLRemoteController.h"
#include "input/VLRemoteControllerDelegate.h"
#include "library/VLImageFlowBrowser.h"
#include "log/VLLog.h"

#include <gtest/gtest.h>

namespace
{

using namespace VLRemoteButton;

// The event source in its test form: the test presses the buttons.
struct ScriptedRemote : VLRemoteSource {
    // Keeps a plain pointer to the receiver of the button events; press needs it set, so a
    // controller must have been attached first.
    void setDelegate(VLRemoteSourceDelegate* d) override { delegate = d; }
    bool isListening() const override { return listening; }
    // A refused start leaves listening false, as a real failure would. The mode is recorded in
    // either case, so a test can check what was asked for.
    bool startListening(Mode mode) override
    {
        startedIn = mode;
        listening = startSucceeds;
        return startSucceeds;
    }
    void stopListening() override { listening = false; }
    // With no driver needed, a failed start is expected to end in the log and not in an alert.
    bool isInstallationOfRemoteDriverRequired(Mode) override { return false; }
    // Sends the press and the release back to back without moving the clock, so a held code gives
    // its immediate action and no repeats.
    void press(int code)
    {
        delegate->remoteButton(*this, code, true);
        delegate->remoteButton(*this, code, false);
    }

    VLRemoteSourceDelegate* delegate = nullptr;
    bool listening = false;
    bool startSucceeds = true;
    int startedIn = 0;
};

// The main controller and its cover-flow view as the remote sees them; records what it is told.
struct RecordingMain : VLRemoteControllerDelegate, VLImageFlowBrowser {
    void performHotkeyAction(const QString& command) override { calls << command; }
    void playSelectedAlbum() override { calls << QStringLiteral("playSelectedAlbum"); }
    // One object plays both the controller and the browser, so a test sets all the state and reads
    // all the calls in one place.
    VLImageFlowBrowser* imageFlowBrowser() override { return this; }
    bool imageFlowMenuIsVisible() override { return menuVisible; }
    void imageFlowToggleMenu() override { calls << QStringLiteral("toggleMenu"); }
    void imageFlowToggleFullScreen() override { calls << QStringLiteral("toggleFullScreen"); }
    void imageFlowKeyDown(int keyCode) override { calls << QStringLiteral("key %1").arg(keyCode); }

    void reloadData() override {}
    int selectedIndex() const override { return index; }
    // Stores the index without limits and without an entry in calls, so moves between albums show
    // in index and commands show in calls.
    void setSelectedIndex(int i) override { index = i; }
    bool isWindowVisible() const override { return true; }
    bool isFullScreen() const override { return fullScreen; }
    void showMenu() override {}

    QStringList calls;
    bool fullScreen = false;
    bool menuVisible = false;
    // Starts away from zero so that moves in both directions can be seen.
    int index = 10;
};

class VLRemoteControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VLSetLogType(3);
        // The sink captures this fixture and is global, so it is taken out again in TearDown.
        VLSetLogSink([this](const QString& line) { log << line; });
    }
    void TearDown() override { VLSetLogSink({}); }

    // Creates the controller with a factory for its source. The controller owns the source, so
    // remote is valid only while that controller lives and points to the newest source after
    // another call.
    std::unique_ptr<VLRemoteController> make()
    {
        return std::make_unique<VLRemoteController>(main, tp.platform(), [this] {
            auto source = std::make_unique<ScriptedRemote>();
            // Taken before the return hands the ownership on, as the local pointer is empty
            // afterwards.
            remote = source.get();
            return source;
        });
    }

    VLTestPlatform tp;
    RecordingMain main;
    ScriptedRemote* remote = nullptr;
    QStringList log;
};

// Runs each button through three situations and compares the calls it causes with a table.
TEST_F(VLRemoteControllerTest, ButtonMapInAndOutOfFullScreen)
{
    auto controller = make();
    struct Case {
        int code;
        const char* browser;    // outside full screen
        const char* fullScreen; // full screen, menu closed
        const char* menuOpen;   // full screen, menu open
    };
    const Case cases[] = {
        {Up, "VolumeUp", "VolumeUp", "key 126"},
        {Down, "VolumeDown", "VolumeDown", "key 125"},
        {Left, "PrevTrack", "PrevTrack", "PrevTrack"},
        {Right, "NextTrack", "NextTrack", "NextTrack"},
        {Center, "PlayPause", "PlayPause", "PlayPause"},
        {Menu, "playSelectedAlbum", "playSelectedAlbum", "toggleMenu"},
        {Center | Held, "key 36", "key 36", "key 36"},
        {Menu | Held, "toggleFullScreen", "toggleFullScreen", "toggleFullScreen"},
        {PlayPause, "", "", ""},
        {PlayPause | Held, "", "", ""},
    };
    for (const Case& c : cases) {
        // Mode 0 is the browser, 1 full screen with the menu closed and 2 full screen with it
        // open. Mode 1 and 2 set fullScreen, only mode 2 sets menuVisible.
        for (int mode = 0; mode < 3; ++mode) {
            SCOPED_TRACE(
                QStringLiteral("button %1, mode %2").arg(c.code, 0, 16).arg(mode).toStdString());
            main.fullScreen = mode > 0;
            main.menuVisible = mode == 2;
            main.calls.clear();
            remote->press(c.code);
            const char* expected = mode == 0 ? c.browser : mode == 1 ? c.fullScreen : c.menuOpen;
            // Joining the calls makes a second, unwanted call show up after a comma, and an empty
            // text means that the button did nothing. The release in press must therefore add no
            // call.
            EXPECT_EQ(main.calls.join(QLatin1Char(',')), QString::fromLatin1(expected));
        }
    }
    // The menu's visibility alone is not menu mode.
    main.fullScreen = false;
    main.menuVisible = true;
    main.calls.clear();
    remote->press(Menu);
    EXPECT_EQ(main.calls, QStringList{QStringLiteral("playSelectedAlbum")});
    // One line for each of the three modes, so the release is not logged as well. The held form
    // below is 65536 + 7 = 65543, and its text does not contain "button 7", so the two counts stay
    // apart.
    EXPECT_EQ(log.filter(QStringLiteral("Unmapped event for Apple remote button 7")).size(), 3);
    EXPECT_EQ(log.filter(QStringLiteral("Unmapped event for Apple remote button 65543")).size(), 3);
}

// Sends press and release separately, unlike press, so that the manual clock can run in between.
TEST_F(VLRemoteControllerTest, HeldButtonsRepeatEveryTenthOfASecondUntilTheRelease)
{
    auto controller = make();
    // Right held in the browser: one album further at once, then every 0.1 s.
    remote->delegate->remoteButton(*remote, Right | Held, true);
    // The first step happens in the press itself, before any time has passed: 10 becomes 11.
    EXPECT_EQ(main.index, 11);
    tp.clock.advance(0.1);
    EXPECT_EQ(main.index, 12);
    for (int tick = 0; tick < 3; ++tick)
        tp.clock.advance(0.1);
    // Three more ticks take 12 to 15, one album each.
    EXPECT_EQ(main.index, 15);
    remote->delegate->remoteButton(*remote, Right | Held, false);
    EXPECT_FALSE(controller->isRepeating());
    // Ten periods pass without a move, which shows that the release stopped the timer and did not
    // just skip one tick.
    tp.clock.advance(1.0);
    EXPECT_EQ(main.index, 15);

    // Up held outside full screen raises the volume with each repeat; Left held replaces it.
    remote->delegate->remoteButton(*remote, Up | Held, true);
    tp.clock.advance(0.1);
    tp.clock.advance(0.1);
    // One call from the press and one from each of the two ticks.
    EXPECT_EQ(main.calls, (QStringList{"VolumeUp", "VolumeUp", "VolumeUp"}));
    // No release came for Up. The new hold has to end the old one by itself, so the number of
    // calls stays at three while the index goes from 15 to 14 at once and to 13 after the tick.
    remote->delegate->remoteButton(*remote, Left | Held, true);
    tp.clock.advance(0.1);
    EXPECT_EQ(main.calls.size(), 3);
    EXPECT_EQ(main.index, 13);
    // Any release ends it.
    remote->delegate->remoteButton(*remote, Center, false);
    tp.clock.advance(0.5);
    EXPECT_EQ(main.index, 13);

    // In the open menu a held Down moves down the menu.
    main.fullScreen = main.menuVisible = true;
    main.calls.clear();
    // Two calls result, one from the press and one from the tick, both with the key that a short
    // Down gives in the open menu.
    remote->delegate->remoteButton(*remote, Down | Held, true);
    tp.clock.advance(0.1);
    remote->delegate->remoteButton(*remote, Down | Held, false);
    EXPECT_EQ(main.calls, (QStringList{"key 125", "key 125"}));
}

TEST_F(VLRemoteControllerTest, ListensAtOnceOrOnlyInFullScreen)
{
    // Each pass builds its own controller and destroys it at the end, so the notifications of the
    // second pass do not reach the first controller.
    for (const bool fullScreenOnly : {false, true}) {
        SCOPED_TRACE(fullScreenOnly);
        tp.defaults.setBool(QStringLiteral("ListenToRemoteInFullscreenOnly"), fullScreenOnly);
        auto controller = make();
        EXPECT_EQ(controller->isListening(), !fullScreenOnly);
        // In the first pass the controller is listening already, so this also shows that a
        // repeated request leaves it listening.
        tp.center.post(QStringLiteral("startListening"));
        EXPECT_TRUE(controller->isListening());
        EXPECT_EQ(remote->startedIn, VLRemoteSource::ExclusiveAutomaticMode);
        tp.center.post(QStringLiteral("stopListening"));
        EXPECT_FALSE(controller->isListening());
    }
}

TEST_F(VLRemoteControllerTest, AFailedStartIsLoggedAndNotRetriedUntilTheNextRequest)
{
    // Keeps the controller from starting in its constructor, which leaves time to make the source
    // refuse before the first request.
    tp.defaults.setBool(QStringLiteral("ListenToRemoteInFullscreenOnly"), true);
    auto controller = make();
    remote->startSucceeds = false;
    tp.center.post(QStringLiteral("startListening"));
    EXPECT_FALSE(controller->isListening());
    // Compares the whole log, so any additional line would fail the test too.
    EXPECT_EQ(log, QStringList{QStringLiteral(
                       "Error: Starting the remote in exclusive automatic mode failed")});
    EXPECT_TRUE(tp.alerts.alertsShown().empty());
}

} // namespace
