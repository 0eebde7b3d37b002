/*
 * Changes the player's state under a running program and checks the displays, notices, icon,
 * timers and scrobbler calls that follow. A test calls start(), acts on the player or posts an
 * info map of its own, and compares the controller's views with lastPlayerInfo, which the fixture
 * caught from the same kind of notification. Scrobbler calls and notices accumulate, so a test
 * empties the one and notes the size of the other before the step it measures. Timed effects wait
 * for the manual clock.
 */
#include "VLMainInterface.h"
#include "VLNowPlayingFixture.h"
#include "browser/VLImageFlowView.h"
#include "controls/VLLevelIndicatorGray.h"
#include "controls/VLMenuLevelIndicator.h"
#include "controls/VLMenuTextField.h"
#include "controls/VLProgBarSlider.h"
#include "controls/VLSegmentedControl.h"
#include "core/VLMainController.h"
#include "defaults/VLUserDefaults.h"
#include "displays/VLDesktopWindow.h"
#include "displays/VLFloaterWindow.h"
#include "displays/VLTickerView.h"
#include "images/VLImageEffects.h"
#include "images/VLImages.h"
#include "log/VLLog.h"
#include "player/VLPlayer.h"
#include "player/VLPlayerTrack.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "scrobbling/VLScrobbleController.h"
#include "time/VLTimer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTextEdit>
#include <functional>

namespace
{

using VLNowPlayingTest = VLNowPlayingFixture;

// No timer at all counts as not running, so callers need not check for null.
bool runs(const std::shared_ptr<VLTimer>& timer)
{
    return timer && timer->isValid();
}

// A map without a name gives an empty string, which is also the case before the first player
// notification.
QString trackName(const QVariantMap& info)
{
    return info.value(QStringLiteral("Name")).toString();
}

// The transitions of the player's state, in one run, each with what the program shows and
// hands the scrobbler.
TEST_F(VLNowPlayingTest, FollowsThePlayerThroughItsTransitions)
{
    // Set before start(), because the hide timer is expected only with this setting on.
    services.defaults.setBool(QStringLiteral("AutoHideDeskArt"), true);
    start();
    VLMainController& c = controller();
    // Drops whatever the launch itself sent, so the first step is compared with its own calls
    // alone.
    takeScrobbles();

    struct Step {
        const char* what;
        std::function<void()> action;
        // What the scrobbler gets; "%1" stands for the playing track's name.
        QStringList scrobbles;
        // Whether exactly one desktop notice is added by this step. The count is compared with the
        // one before it, not with the total.
        bool notice;
        bool deskArtShown;
        const char* playSegmentImage;
        bool positionTimer;
        bool autoHideTimer;
    };
    // The steps depend on their order, as each starts from the state the one before it left. The
    // lambdas capture by reference, so lastPlayerInfo is read when a step runs and not when this
    // table is built.
    const std::vector<Step> steps = {
        {"new track",
         [&] { play(); },
         {"playTrack %1"},
         true,
         true,
         "buttonPause.png",
         true,
         false},
        {"rating change",
         [&] {
             // Put away first, so the step can show that a notice with nothing but a new rating
             // does not bring the desk art back. The next step, an update asked for by the
             // controller, does.
             c.deskWin->orderOut();
             QVariantMap info = lastPlayerInfo;
             // Everything else in the map, the identifier included, stays as the player posted it,
             // so this is the same track and no desktop notice is due.
             info.insert(QStringLiteral("Rating"), 59);
             postPlayerInfo(info);
         },
         {"playTrack %1"},
         false,
         false,
         "buttonPause.png",
         true,
         false},
        {"noShow after a player notice",
         [&] { c.updateTrackInfo(); },
         {"playTrack %1"},
         false,
         true,
         "buttonPause.png",
         true,
         false},
        {"pause", [&] { iTunes->pause(); }, {"pause"}, false, true, "buttonPlay.png", false, true},
        {"skip while paused",
         [&] { iTunes->nextTrack(); },
         {"pause"},
         false,
         true,
         "buttonPlay.png",
         false,
         true},
        {"resume",
         [&] { c.player()->playPause(); },
         {"resume"},
         false,
         true,
         "buttonPause.png",
         true,
         false},
        {"stop", [&] { iTunes->stop(); }, {"stop"}, false, false, "buttonPlay.png", false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const size_t noticesBefore = notifier.notices.size();
        step.action();
        QStringList expected = step.scrobbles;
        // The name is filled in after the action, because the action may have changed the track.
        // Entries without "%1", such as "pause", come back unchanged.
        for (QString& call : expected)
            call = call.arg(trackName(lastPlayerInfo));
        EXPECT_EQ(takeScrobbles(), expected);
        EXPECT_EQ(notifier.notices.size() - noticesBefore, step.notice ? 1u : 0u);
        EXPECT_EQ(c.deskWin->isVisible(), step.deskArtShown);
        // Segment 1 is the play button, which shows what a click would do: the pause picture while
        // playing and the play picture otherwise. Both controls have to agree.
        EXPECT_EQ(c.playerControl->imageName(1), QString::fromLatin1(step.playSegmentImage));
        EXPECT_EQ(c.mouseOverPlayerControl->imageName(1),
                  QString::fromLatin1(step.playSegmentImage));
        EXPECT_EQ(runs(c.nowPlayingTimer()), step.positionTimer);
        // The two timers are not seen running together: the position timer goes with playing, the
        // hide timer with a pause, and after a stop neither is left.
        EXPECT_EQ(runs(c.autoHideTimer()), step.autoHideTimer);
    }
}

TEST_F(VLNowPlayingTest, ANewTrackFillsEveryDisplayAndTheNotice)
{
    start();
    play();
    VLMainController& c = controller();
    const QVariantMap info = lastPlayerInfo;
    const QString name = trackName(info);
    const QString artist = info.value(QStringLiteral("Artist")).toString();
    const QString album = info.value(QStringLiteral("Album")).toString();
    // The 3 is the length of " - ". For "Static Parade" and "Tail Lights" that compares 13 + 3 +
    // 11 = 27 characters, and whatever the ticker shows after them is left open.
    EXPECT_EQ(c.tickerView->stringValue().left(artist.size() + 3 + name.size()),
              artist + QStringLiteral(" - ") + name);
    // A name of up to 20 characters is shown whole. From 21 on, the first 20 are kept and three
    // dots follow.
    EXPECT_EQ(c.mouseOverSongField->stringValue(), name.left(20) + (name.size() > 20 ? "..." : ""));
    EXPECT_EQ(c.floaterTrack->text(), name);
    EXPECT_EQ(c.floaterAlbum->text(), album);
    EXPECT_TRUE(c.nowPlayingSlider->isEnabled());
    EXPECT_FALSE(c.nowPlayingButton->icon().isNull());
    ASSERT_EQ(notifier.notices.size(), 1u);
    const VLDesktopNotice& notice = notifier.notices.front();
    EXPECT_EQ(notice.title, name);
    EXPECT_EQ(notice.description, artist + u'\n' + album);
    EXPECT_EQ(notice.notificationName, QStringLiteral("Track change"));
    EXPECT_FALSE(notice.icon.isNull());
    EXPECT_EQ(notice.priority, 0);
    EXPECT_FALSE(notice.sticky);
    // The demo albums have covers: the program's icon carries the artwork.
    const QImage plain = VLImages::imageNamed(QStringLiteral("NSApplicationIcon"));
    EXPECT_NE(c.applicationIcon(), plain);
    // QIcon has no comparison of its own, so both icons are drawn at the same size and compared as
    // images.
    EXPECT_NE(QApplication::windowIcon().pixmap(64).toImage(),
              QIcon(QPixmap::fromImage(plain)).pixmap(64).toImage());
    EXPECT_EQ(c.lastSongID(), info.value(QStringLiteral("PersistentID")).toString());
    EXPECT_EQ(c.lastState(), QStringLiteral("Playing"));
}

TEST_F(VLNowPlayingTest, StoppingClearsTheDisplaysAndRestoresThePlainIcon)
{
    start();
    play();
    VLMainController& c = controller();
    // Stopping comes after a real track, so every empty field below was filled beforehand and has
    // truly been cleared.
    iTunes->stop();
    EXPECT_EQ(c.nowPlayingRemaining->text(), QStringLiteral("--:--"));
    EXPECT_EQ(c.nowPlayingSlider->value(), 0);
    EXPECT_FALSE(c.nowPlayingSlider->isEnabled());
    EXPECT_TRUE(c.mouseOverLevelIndicator->isHidden());
    EXPECT_TRUE(c.mouseOverSongField->stringValue().isEmpty());
    EXPECT_TRUE(c.mouseOverArtistField->stringValue().isEmpty());
    // The expected picture goes through QPixmap and back, as the shown one does, so that a
    // difference in pixel format alone cannot make the two unequal.
    EXPECT_EQ(
        c.mouseOverImageView->pixmap().toImage(),
        QPixmap::fromImage(appendReflectionToImage(
                               VLImages::imageNamed(QStringLiteral("artPlaceholder.png")), 0.3))
            .toImage());
    EXPECT_TRUE(c.tickerView->stringValue().isEmpty());
    EXPECT_TRUE(c.nowPlayingButton->icon().isNull());
    EXPECT_TRUE(c.floaterTrack->text().isEmpty());
    const QImage plain = VLImages::imageNamed(QStringLiteral("NSApplicationIcon"));
    EXPECT_EQ(c.applicationIcon(), plain);
    EXPECT_EQ(QApplication::windowIcon().pixmap(64).toImage(),
              QIcon(QPixmap::fromImage(plain)).pixmap(64).toImage());
    EXPECT_EQ(c.lastState(), QStringLiteral("Stopped"));
}

TEST_F(VLNowPlayingTest, AStreamIsShownButNeverScrobbled)
{
    start();
    play();
    VLMainController& c = controller();
    takeScrobbles();
    // The track started above has had its own notice, so the two for the stream are counted from
    // here.
    const size_t notices = notifier.notices.size();
    // The identifier is a number here, and there is no artist, album or category. The missing
    // category is what the floater shows as "Unknown Category".
    QVariantMap stream = {{QStringLiteral("Player State"), QStringLiteral("Playing")},
                          {QStringLiteral("Name"), QStringLiteral("Night Radio")},
                          {QStringLiteral("Stream Title"), QStringLiteral("Now: Late Show")},
                          {QStringLiteral("Stream URL"), QStringLiteral("http://radio.test/a")},
                          {QStringLiteral("PersistentID"), 42}};
    // Posted twice unchanged: the identifier is the same both times, yet each post must give a
    // notice.
    postPlayerInfo(stream);
    postPlayerInfo(stream);
    // "Now: Late Show" is 14 characters long. The stream title leads the ticker, ahead of the
    // station's name.
    EXPECT_EQ(c.tickerView->stringValue().left(14), QStringLiteral("Now: Late Show"));
    EXPECT_TRUE(c.nowPlayingRemaining->isHidden());
    // The floater's lines for a stream: title, name, category.
    EXPECT_EQ(c.floaterTrack->text(), QStringLiteral("Now: Late Show"));
    EXPECT_EQ(c.floaterArtist->text(), QStringLiteral("Night Radio"));
    EXPECT_EQ(c.floaterAlbum->text(), QStringLiteral("Unknown Category"));
    EXPECT_TRUE(takeScrobbles().isEmpty());
    // A stream counts as a new track at every notice.
    EXPECT_EQ(notifier.notices.size() - notices, 2u);
}

TEST_F(VLNowPlayingTest, AStreamAddressWithoutATitleIsIgnored)
{
    start();
    play();
    VLMainController& c = controller();
    takeScrobbles();
    const std::optional<QString> song = c.lastSongID();
    const QString ticker = c.tickerView->stringValue();
    // The state says "Stopped", which would normally clear the displays. Unchanged song, ticker
    // and scrobbler calls show that the whole notice was passed over, not just its address.
    postPlayerInfo({{QStringLiteral("Player State"), QStringLiteral("Stopped")},
                    {QStringLiteral("Stream URL"), QStringLiteral("http://radio.test/a")},
                    {QStringLiteral("PersistentID"), 42}});
    EXPECT_EQ(c.lastSongID(), song);
    EXPECT_EQ(c.tickerView->stringValue(), ticker);
    EXPECT_TRUE(takeScrobbles().isEmpty());
}

TEST_F(VLNowPlayingTest, NoShowUpdatesNeverShowANoticeOrTheFloater)
{
    // With false the notice style is the floater, so the list of desktop notices must still be
    // empty at the end.
    start(false);
    play();
    VLMainController& c = controller();
    services.clock.advance(7.0); // the floater's notice hides itself after 6 seconds
    ASSERT_FALSE(c.floater->isVisible());
    // A real track change does show the floater. This proves that it could appear, before the
    // update below is checked for not showing it.
    iTunes->nextTrack();
    EXPECT_TRUE(c.floater->isVisible());
    services.clock.advance(7.0);
    ASSERT_FALSE(c.floater->isVisible());
    c.updateTrackInfo(); // a new track by the identifier forms, but no notice
    EXPECT_FALSE(c.floater->isVisible());
    EXPECT_TRUE(notifier.notices.empty());
}

TEST_F(VLNowPlayingTest, AnUnlockedFloaterKeepsItsContents)
{
    start(false);
    VLMainController& c = controller();
    // Unlocked before the track starts, so the track's notice meets a floater that is being moved.
    // It keeps its "Vellicor" text, stays in sight and gets no timer to hide it.
    c.floater->makeMovable();
    play();
    EXPECT_EQ(c.floaterTrack->text(), QStringLiteral("Vellicor"));
    EXPECT_TRUE(c.floater->isVisible());
    EXPECT_FALSE(runs(c.floater->hideTimer()));
}

TEST_F(VLNowPlayingTest, StoppingFadesTheFloaterOut)
{
    start(false);
    VLMainController& c = controller();
    play();
    ASSERT_TRUE(c.floater->isVisible());
    iTunes->stop();
    // The clock is not advanced: the floater counts as no longer visible as soon as the stop has
    // been handled.
    EXPECT_FALSE(c.floater->isVisible());
}

TEST_F(VLNowPlayingTest, PausedDeskArtHidesAfterTheAutoHideTime)
{
    services.defaults.setBool(QStringLiteral("AutoHideDeskArt"), true);
    // The time is in minutes, so 5 means 300 seconds. After 299 the desk art is still there, and
    // one more second hides it.
    services.defaults.setObject(QStringLiteral("AutoHideDeskArtTime"), 5);
    start();
    VLMainController& c = controller();
    play();
    iTunes->pause();
    services.clock.advance(299.0);
    EXPECT_TRUE(c.deskWin->isVisible());
    services.clock.advance(1.0);
    EXPECT_FALSE(c.deskWin->isVisible());
    EXPECT_FALSE(runs(c.autoHideTimer()));
    // Ten more minutes of pause must neither show it again nor start another round of the timer.
    services.clock.advance(600.0);
    EXPECT_FALSE(c.deskWin->isVisible());
}

TEST_F(VLNowPlayingTest, RatingShowsWholeStars)
{
    start();
    VLMainController& c = controller();
    play();
    QVariantMap info = lastPlayerInfo;
    // A star is worth 20 points and parts of one are dropped: 59 / 20 = 2.95 gives 2 stars, where
    // rounding would give 3. The menu, mouse-over and floater indicators must all agree.
    info.insert(QStringLiteral("Rating"), 59);
    postPlayerInfo(info);
    EXPECT_EQ(c.menuLevelIndicator->value(), 2.0);
    EXPECT_EQ(c.mouseOverLevelIndicator->value(), 2.0);
    EXPECT_EQ(c.floaterRating->value(), 2.0);
}

TEST_F(VLNowPlayingTest, AScrobblerFailureIsLoggedAndTheStateStillRemembered)
{
    start();
    VLMainController& c = controller();
    // Takes the place of the fixture's recorder, so every scrobbler call from here on fails.
    interface->scrobbleController().setRelayObserver(
        [](const QString&, const QVariantMap&) { throw std::runtime_error("queue is full"); });
    QStringList lines;
    VLSetLogSink([&lines](const QString& line) { lines.append(line); });
    play();
    // The sink writes into a local list, so it is taken out again before that list goes out of
    // scope.
    VLSetLogSink(nullptr);
    EXPECT_TRUE(lines.contains(QStringLiteral("Error in scrobbler: queue is full")));
    // The failure must not cut the update short: the state and the identifier are still stored, so
    // the next notice is compared with this track.
    EXPECT_EQ(c.lastState(), QStringLiteral("Playing"));
    EXPECT_EQ(c.lastSongID(), lastPlayerInfo.value(QStringLiteral("PersistentID")).toString());
}

TEST_F(VLNowPlayingTest, ScrobblingOffHandsTheScrobblerNothing)
{
    start();
    // start() turned scrobbling on, so it is switched off afterwards through the button. Calls
    // from before that are then thrown away.
    controller().scrobbleButton->setChecked(false);
    takeScrobbles();
    play();
    iTunes->pause();
    iTunes->stop();
    EXPECT_TRUE(takeScrobbles().isEmpty());
}

TEST_F(VLNowPlayingTest, ScrobbleControllerKeepsTheLastTrackAndItsSession)
{
    start();
    play();
    VLScrobbleController& scrobbler = interface->scrobbleController();
    EXPECT_NE(scrobbler.scrobbler(), nullptr);
    EXPECT_EQ(scrobbler.currentTrack().value(QStringLiteral("name")), trackName(lastPlayerInfo));
    // The player gives the time in milliseconds and the scrobbler keeps whole seconds. The
    // division drops the rest, so 215900 becomes 215.
    EXPECT_EQ(scrobbler.currentTrack().value(QStringLiteral("length")).toLongLong(),
              lastPlayerInfo.value(QStringLiteral("Total Time")).toLongLong() / 1000);
    // The queue file must lie under the test's own data folder, away from the user's real one.
    EXPECT_TRUE(scrobbler.queueFilePath().startsWith(services.home.dataHome()));
}

TEST_F(VLNowPlayingTest, TheLyricsFollowTheTrackUnlessSnowLeopard)
{
    for (const bool snowLeopard : {false, true}) {
        SCOPED_TRACE(snowLeopard);
        services.defaults.setBool(QStringLiteral("SnowLeopard"), snowLeopard);
        start();
        VLMainController& c = controller();
        // A marker text tells the two cases apart: the lyrics view is emptied when it follows the
        // track and still holds this text when it does not.
        c.lyricsView->setPlainText(QStringLiteral("untouched"));
        play();
        iTunes->stop();
        EXPECT_EQ(c.lyricsView->toPlainText().isEmpty(), !snowLeopard);
        // The next turn calls start() again, so the running program is taken down first, the
        // interface before the application.
        interface.reset();
        application.reset();
        // start() adds the observer on each turn. Removing it here keeps the second turn from
        // having two, and TearDown() takes care of the last one.
        services.distributedCenter.removeObserver(this);
    }
}

} // namespace
