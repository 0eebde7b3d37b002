/*
 * Drives the main controller through its commands, posted notifications and synthetic mouse
 * events, then compares the player's state with the controls that mirror it. Each test calls
 * start() before it takes controller(), and has a track playing before it checks anything that
 * depends on one. Scanning, the position display and the sliding bar run on services.clock, so a
 * test reaches a later moment by advancing that clock. Button presses arrive as notifications
 * through services.center, and the bar's hidden state is read back from services.defaults.
 */
#include "VLMainInterface.h"
#include "VLNowPlayingFixture.h"
#include "browser/VLBrowserWindow.h"
#include "browser/VLNowPlayingBox.h"
#include "browser/VLSplitView.h"
#include "controls/VLAutoresizingView.h"
#include "controls/VLDeskSlider.h"
#include "controls/VLLevelIndicatorGray.h"
#include "controls/VLMenuItems.h"
#include "controls/VLMenuLevelIndicator.h"
#include "controls/VLMuteButton.h"
#include "controls/VLProgBarSlider.h"
#include "controls/VLScanButton.h"
#include "controls/VLSegmentedControl.h"
#include "controls/VLSlider.h"
#include "core/VLMainController.h"
#include "defaults/VLUserDefaults.h"
#include "displays/VLTickerView.h"
#include "notifications/VLNotificationCenter.h"
#include "player/VLPlayer.h"
#include "player/VLPlayerTrack.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "time/VLTimer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

namespace
{

using VLTransportTest = VLNowPlayingFixture;

TEST_F(VLTransportTest, AShortPressSkipsALongPressScansAndResumes)
{
    start();
    play();
    VLMainController& c = controller();
    // (object of the release: the label for the scan buttons, none for the segmented controls,
    // whose own action follows)
    struct Case {
        const char* what;
        // Seconds between press and release; the loop expects scanning from 0.5 on, so 0.2 and 0.3
        // count as clicks and 2.0 as a hold.
        double hold;
        bool segmented;
        bool skips;
    };
    const Case cases[] = {
        {"scan button, click", 0.2, false, true},
        {"scan button, hold", 2.0, false, false},
        {"segment, click", 0.3, true, true},
        {"segment, hold", 2.0, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Read afresh for each case, because the click cases leave a different track playing.
        const QString before = playingTrackID();
        services.center.post(QStringLiteral("startScanTimer"), QStringLiteral("next"));
        services.clock.advance(test.hold);
        const bool scanning = test.hold >= 0.5;
        EXPECT_EQ(c.isScanningNow(), scanning);
        EXPECT_EQ(iTunes->playerState(),
                  scanning ? VLPlayerState::FastForwarding : VLPlayerState::Playing);
        if (test.segmented) {
            // Without an object the notification ends the scan but does not say which button was
            // released. The segment's own action follows, so after a 2.0 s hold the controller
            // must still know that a scan took place and ignore that click.
            services.center.post(QStringLiteral("stopScanTimer"));
            c.segControlClicked(QStringLiteral("next"));
        } else {
            // Here the notification names the button, so the release itself has to do the skip
            // after a short press.
            services.center.post(QStringLiteral("stopScanTimer"), QStringLiteral("next"));
        }
        EXPECT_FALSE(c.isScanningNow());
        EXPECT_FALSE(c.scanTimer());
        EXPECT_EQ(iTunes->playerState(), VLPlayerState::Playing);
        // Checks both directions: a click must change the track, and a hold must leave it as it
        // was.
        EXPECT_EQ(playingTrackID() != before, test.skips);
    }
}

TEST_F(VLTransportTest, HoldingBackRewinds)
{
    start();
    play();
    VLMainController& c = controller();
    // Moves playback away from the start of the track, so that there is something to rewind over.
    services.clock.advance(30);
    services.center.post(QStringLiteral("startScanTimer"), QStringLiteral("back"));
    // Exactly half a second is already enough: the limit between click and hold belongs to the
    // hold.
    services.clock.advance(0.5);
    EXPECT_EQ(iTunes->playerState(), VLPlayerState::Rewinding);
    services.center.post(QStringLiteral("stopScanTimer"), QStringLiteral("back"));
    EXPECT_EQ(iTunes->playerState(), VLPlayerState::Playing);
    EXPECT_FALSE(c.isScanningNow());
}

TEST_F(VLTransportTest, RepeatAndShuffleKeepEveryMirrorInStep)
{
    start();
    play();
    VLMainController& c = controller();
    // The cycle below assumes this starting point: three clicks lead from 0 to 1, 2 and back to 0.
    c.player()->setRepeatMode(0);
    struct Mode {
        int mode;
        const char* segment;
        const char* desk;
        // The pressed image announces the mode the next click will bring: in mode 1 it is the
        // "RepeatOne" image, which is the normal image of mode 2.
        const char* deskPressed;
    };
    const Mode cycle[] = {
        {1, "buttonRepeatAll.png", "deskControllerRepeatAll.png", "deskControllerRepeatOne.png"},
        {2, "buttonRepeatOne.png", "deskControllerRepeatOne.png", "deskControllerRepeatNo.png"},
        {0, "buttonRepeatOff.png", "deskControllerRepeatNo.png", "deskControllerRepeatAll.png"},
    };
    for (const Mode& m : cycle) {
        SCOPED_TRACE(m.mode);
        c.segControlClicked(QStringLiteral("repeat"));
        EXPECT_EQ(c.player()->repeatMode(), m.mode);
        // In both segmented controls segment 1 carries repeat and segment 0 shuffle.
        EXPECT_EQ(c.modeControl->imageName(1), QString::fromLatin1(m.segment));
        EXPECT_EQ(c.mouseOverModeControl->imageName(1), QString::fromLatin1(m.segment));
        EXPECT_EQ(c.deskControllerRepeatButton->property("imageName").toString(),
                  QString::fromLatin1(m.desk));
        EXPECT_EQ(c.deskControllerRepeatButton->property("alternateImageName").toString(),
                  QString::fromLatin1(m.deskPressed));
    }
    // Relies on shuffle being off at the start, since the first click is expected to switch it on.
    for (const bool on : {true, false}) {
        c.segControlClicked(QStringLiteral("shuffle"));
        const QString image = on ? "buttonShuffleOn.png" : "buttonShuffleOff.png";
        EXPECT_EQ(c.player()->shuffle(), on);
        EXPECT_EQ(c.modeControl->imageName(0), image);
        EXPECT_EQ(c.mouseOverModeControl->imageName(0), image);
        EXPECT_EQ(c.deskControllerShuffleButton->isChecked(), on);
    }
}

TEST_F(VLTransportTest, RepeatMenuItemsSetTheirModeOrSwitchRepeatOff)
{
    start();
    play();
    VLMainController& c = controller();
    QMenu* controls = c.mainMenu->actions().at(3)->menu();
    QAction* all = VLItemWithTag(controls, 7);
    QAction* one = VLItemWithTag(controls, 8);
    // setRepeatMode() goes by the item's check mark at the time of the call: an unchecked item
    // sets its own mode, a checked one switches repeat off.
    all->setChecked(false);
    c.setRepeatMode(all);
    EXPECT_EQ(c.player()->repeatMode(), 1);
    c.setRepeatMode(one);
    EXPECT_EQ(c.player()->repeatMode(), 2);
    // The player is in mode 2 at this point, yet the checked item for mode 1 still leads to 0, so
    // the mark decides and not the player's current mode.
    all->setChecked(true);
    c.setRepeatMode(all);
    EXPECT_EQ(c.player()->repeatMode(), 0);
    EXPECT_EQ(c.modeControl->imageName(1), QStringLiteral("buttonRepeatOff.png"));
}

TEST_F(VLTransportTest, VolumeAndMuteMirrors)
{
    start();
    play();
    VLMainController& c = controller();
    // The fraction is cut off, not rounded: 40.7 gives 40, where rounding would give 41.
    c.sliderChanged(40.7);
    EXPECT_EQ(c.player()->volume(), 40);
    // The cast gives the braced list a single element type, which the loop needs.
    for (VLSlider* s : {c.slider, static_cast<VLSlider*>(c.deskSlider), c.mouseOverSlider})
        EXPECT_EQ(s->value(), 40);
    // One step is ten: 40 becomes 50.
    c.volumeUp();
    EXPECT_EQ(c.slider->value(), 50);
    EXPECT_EQ(c.deskSlider->value(), 50);
    // The pop-up's slider catches up at the next update, not here.
    EXPECT_EQ(c.mouseOverSlider->value(), 40);
    // The first toggle comes before the loop, and each pass ends with another. The passes
    // therefore see muted, then not muted, and the player is muted again when the loop ends.
    c.mute();
    QAction* dockMute = VLItemWithTag(c.dockMenu, 15);
    QAction* menuMute = VLItemWithTag(c.mainMenu->actions().at(3)->menu(), 10);
    for (const bool muted : {true, false}) {
        EXPECT_EQ(c.player()->muted(), muted);
        EXPECT_EQ(c.bMute->isChecked(), muted);
        EXPECT_EQ(c.mouseOverMuteButton->isChecked(), muted);
        EXPECT_EQ(dockMute->isChecked(), muted);
        EXPECT_EQ(menuMute->isChecked(), muted);
        c.mute();
    }
    // Setting the volume on the player itself goes past the controller's slider handling; the desk
    // slider has to fetch the value when its panel is about to appear.
    c.player()->setVolume(70);
    services.center.post(QStringLiteral("deskControllerWillExpose"));
    EXPECT_EQ(c.deskSlider->value(), 70);
}

TEST_F(VLTransportTest, RatingFromAnIndicatorOrAMenuItem)
{
    start();
    play();
    VLMainController& c = controller();
    // Stars are truncated before they become a rating: 3.6 counts as 3, and 3 * 20 is 60. The
    // indicator is then set back to the whole number.
    c.floaterRating->setValue(3.6);
    c.setTrackRating(c.floaterRating);
    EXPECT_EQ(iTunes->currentTrack()->rating(), 60);
    EXPECT_EQ(c.floaterRating->value(), 3.0);
    QAction item(QStringLiteral("80"));
    // A menu item carries the rating itself in its tag, on the scale of 100, so no conversion from
    // stars applies.
    VLSetTag(&item, 80);
    c.setTrackRating(&item);
    EXPECT_EQ(iTunes->currentTrack()->rating(), 80);
}

TEST_F(VLTransportTest, ThePlayersRatingsAreEditableOnlyWhereThePlayerTakesThem)
{
    start();
    VLMainController& c = controller();
    // A click on the fifth star of an indicator, as the window system delivers it.
    const auto clickFifthStar = [](VLLevelIndicator* indicator) {
        // Two pixels from the right edge lies in the last fifth of the width. A press alone is
        // sent, so the value has to change on the press and not on the release.
        const QPointF at(indicator->width() - 2, indicator->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, indicator->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(indicator, &press);
    };
    for (const bool offers : {true, false}) {
        SCOPED_TRACE(offers);
        c.playerOffersRatings = offers;
        play();
        iTunes->currentTrack()->setRating(40);
        // The rating was set directly on the track, so this call is what brings it to the
        // indicators.
        c.updateTrackInfo();
        VLLevelIndicator* const indicators[] = {c.menuLevelIndicator, c.mouseOverLevelIndicator,
                                                c.floaterRating, c.deskRatingLevelIndicator};
        for (VLLevelIndicator* indicator : indicators) {
            EXPECT_EQ(indicator->isEditable(), offers);
            // An indicator that cannot be edited has a tooltip, an editable one has none.
            EXPECT_EQ(indicator->toolTip().isEmpty(), offers);
        }
        EXPECT_EQ(c.menuLevelIndicator->value(), 2.0) << "the stars show the rating either way";
        clickFifthStar(c.mouseOverLevelIndicator);
        EXPECT_EQ(c.mouseOverLevelIndicator->value(), offers ? 5.0 : 2.0);
        EXPECT_EQ(iTunes->currentTrack()->rating(), offers ? 100 : 40);
        // Undoes the click, which has raised the rating to 100 in the first pass, so the commands
        // below start from 40 in both.
        iTunes->currentTrack()->setRating(40);

        // The commands and the indicator's and menu's settings change it only where offered;
        // otherwise they answer the rating as it stands (the bezel shows it unchanged).
        EXPECT_EQ(c.increaseRating(), offers ? 60 : 40);
        // Where ratings are offered this steps back from 60 to 40; otherwise the rating has stayed
        // at 40 throughout.
        EXPECT_EQ(c.decreaseRating(), 40);
        c.floaterRating->setValue(5);
        c.setTrackRating(c.floaterRating);
        EXPECT_EQ(iTunes->currentTrack()->rating(), offers ? 100 : 40);
        QAction item(QStringLiteral("20"));
        VLSetTag(&item, 20);
        c.setTrackRating(&item);
        EXPECT_EQ(iTunes->currentTrack()->rating(), offers ? 20 : 40);
    }
}

TEST_F(VLTransportTest, PositionDisplayFollowsThePlayerAndFreezesDuringADialog)
{
    start();
    play();
    VLMainController& c = controller();
    const int duration = c.player()->duration();
    // The clock runs for 15 seconds in this test before the position is set, so a track of 20
    // seconds or less could come too close to its end.
    ASSERT_GT(duration, 20);
    services.clock.advance(10.0);
    EXPECT_EQ(c.nowPlayingSlider->value(), 10);
    const QString remaining = c.nowPlayingRemaining->text();
    EXPECT_TRUE(remaining.startsWith(u'-'));
    iTunes->setShowingDialog(true);
    services.clock.advance(5.0);
    // Five seconds have passed, but the text stands still. The timer stays valid, so the display
    // can go on once the dialog is closed.
    EXPECT_EQ(c.nowPlayingRemaining->text(), remaining);
    EXPECT_TRUE(c.nowPlayingTimer() && c.nowPlayingTimer()->isValid());
    iTunes->setShowingDialog(false);
    c.setPlayerPosition(duration - 1);
    // Refreshes the display directly instead of waiting for the timer; one second is left, hence
    // "-00:01".
    c.updatePlayerPosition();
    EXPECT_EQ(c.nowPlayingRemaining->text(), QStringLiteral("-00:01"));
    iTunes->stop();
    c.updatePlayerPosition();
    EXPECT_EQ(c.nowPlayingRemaining->text(), QStringLiteral("--:--"));
}

TEST_F(VLTransportTest, TheInfoSegmentSlidesTheBarOutAndBackIn)
{
    start();
    play();
    VLMainController& c = controller();
    const int height = c.mainWin->contentView()->height();
    const int bar = VLNowPlayingBox::kHeight;
    // With y counted downwards, this is the bar resting on the bottom edge of the content view. At
    // y == height it lies just below the visible part.
    ASSERT_EQ(c.nowPlayingBox->y(), height - bar);
    c.segControlClicked(QStringLiteral("info"));
    // The flag, the timer and the stored setting change at once; the frames follow as the clock
    // advances.
    EXPECT_TRUE(c.isNowPlayingBoxHidden());
    EXPECT_FALSE(c.nowPlayingTimer());
    EXPECT_TRUE(services.defaults.boolForKey(QStringLiteral("NowPlayingBoxHidden")));
    services.clock.advance(0.35);
    EXPECT_EQ(c.nowPlayingBox->y(), height);
    // The split view takes over the space the bar gave up, and returns it when the bar slides back
    // in.
    EXPECT_EQ(c.splitView->height(), height);
    EXPECT_FALSE(c.tickerView->isVisible());
    c.segControlClicked(QStringLiteral("info"));
    EXPECT_FALSE(c.isNowPlayingBoxHidden());
    EXPECT_TRUE(c.nowPlayingTimer() && c.nowPlayingTimer()->isValid());
    EXPECT_FALSE(services.defaults.boolForKey(QStringLiteral("NowPlayingBoxHidden")));
    services.clock.advance(0.3);
    EXPECT_EQ(c.nowPlayingBox->y(), height - bar);
    EXPECT_EQ(c.splitView->height(), height - bar);
}

TEST_F(VLTransportTest, StopPutsTheDeskArtAwayAndStopsTheTimer)
{
    start();
    play();
    VLMainController& c = controller();
    c.segControlClicked(QStringLiteral("pause"));
    EXPECT_FALSE(c.player()->isPlaying());
    c.segControlClicked(QStringLiteral("play"));
    EXPECT_TRUE(c.player()->isPlaying());
    // Unlike the pause above, this leaves the player stopped, and the position timer is gone as
    // well.
    c.stop();
    EXPECT_TRUE(c.player()->isStopped());
    EXPECT_FALSE(c.nowPlayingTimer());
}

} // namespace

namespace
{

// A left click on `indicator` in the middle of its star number `stars` (1 to 5).
void clickStar(VLLevelIndicator* indicator, int stars)
{
    // Each star takes a fifth of the width, and the click lands in the middle of its fifth: at a
    // width of 100, star 3 is hit at 20 * 2.5 = 50.
    const double slot = indicator->width() / 5.0;
    const QPointF at(slot * (stars - 0.5), indicator->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, indicator->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(indicator, &press);
    // On a release Qt reports the buttons still held afterwards, so the last argument but one is
    // NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, at, indicator->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(indicator, &release);
}

TEST_F(VLTransportTest, ARatingClickOnAnyIndicatorReachesThePlayerAndEveryOther)
{
    start();
    play();
    VLMainController& c = controller();
    const std::vector<std::pair<const char*, VLLevelIndicator*>> indicators = {
        {"desktop art", c.deskRatingLevelIndicator},
        {"floater", c.floaterRating},
        {"status pop-up", c.mouseOverLevelIndicator},
        {"status menu", c.menuLevelIndicator},
    };
    // A different number for each indicator, 1 to 4, so that a mirror that misses an update still
    // shows the previous value and fails.
    int stars = 1;
    for (const auto& [what, clicked] : indicators) {
        SCOPED_TRACE(what);
        ASSERT_NE(clicked, nullptr);
        clickStar(clicked, stars);
        EXPECT_EQ(iTunes->currentTrack()->rating(), stars * 20);
        for (const auto& [name, mirror] : indicators)
            EXPECT_EQ(mirror->value(), double(stars)) << name;
        ++stars;
    }
    // The loop ends with four stars, a rating of 80; one step up gives 100 and so five stars.
    c.increaseRating();
    for (const auto& [name, mirror] : indicators)
        EXPECT_EQ(mirror->value(), 5.0) << name << " follows a rating command";
}

TEST_F(VLTransportTest, TheDesktopControlPanelRunsItsCommands)
{
    start();
    play();
    VLMainController& c = controller();
    ASSERT_NE(c.controlPanel, nullptr);
    const QList<VLScanButton*> scans = c.controlPanel->findChildren<VLScanButton*>();
    ASSERT_EQ(scans.size(), 2);
    // Picked by tag, so the order in which findChildren() returns the two buttons does not matter.
    VLScanButton* next = scans[0]->tag() == 1 ? scans[0] : scans[1];
    const QString before = playingTrackID();
    const QPointF at(4, 4);
    QMouseEvent press(QEvent::MouseButtonPress, at, next->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(next, &press);
    // Below the half second at which a press turns into a scan.
    services.clock.advance(0.2);
    QMouseEvent release(QEvent::MouseButtonRelease, at, next->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(next, &release);
    EXPECT_NE(playingTrackID(), before) << "a short press on fast-forward skips";

    const bool shuffle = c.player()->shuffle();
    c.deskControllerShuffleButton->click();
    EXPECT_NE(c.player()->shuffle(), shuffle);
    EXPECT_EQ(c.deskControllerShuffleButton->isChecked(), !shuffle);

    const int repeat = c.player()->repeatMode();
    c.deskControllerRepeatButton->click();
    // Whatever the mode was, one click moves it on by one, and 2 wraps round to 0.
    EXPECT_EQ(c.player()->repeatMode(), (repeat + 1) % 3);

    c.deskControllerPlayButton->click();
    EXPECT_EQ(iTunes->playerState(), VLPlayerState::Paused);
    EXPECT_TRUE(c.deskControllerPlayButton->isChecked()) << "the play image while paused";

    // Emitting the signal directly checks its connection to the volume without simulating a drag.
    emit c.deskSlider->sliderMoved(35);
    EXPECT_EQ(c.player()->volume(), 35);
}

} // namespace
