/*
 * Sends player commands to the main controller by name and checks both what they do and what they
 * show on screen. `run` lets the last bezel expire on the manual clock, posts the command as a
 * "HotKey" notification and reads the bezel at once, so the controller is expected to act within
 * the post. Settings go into the defaults before `start()`, and `play()` follows where a command
 * needs a current track. The large table shares one player, so a row begins in the state the row
 * before it left, unless it sets its own.
 */
#include "VLMainInterface.h"
#include "VLNowPlayingFixture.h"
#include "controls/VLVolumeIndicator.h"
#include "core/VLMainController.h"
#include "defaults/VLUserDefaults.h"
#include "displays/VLBezelWindow.h"
#include "displays/VLFloaterWindow.h"
#include "notifications/VLNotificationCenter.h"
#include "player/VLPlayer.h"
#include "player/VLPlayerTrack.h"
#include "player/embedded/VLEmbeddedPlayer.h"

#include <QLabel>
#include <functional>

namespace
{

class VLCommandDispatchTest : public VLNowPlayingFixture
{
protected:
    // What one command showed in the bezel: the image name (empty: no bezel) and the level bar
    // (-1: hidden).
    struct Bezel {
        // Stays null without a bezel; Qt treats a null string as equal to the empty one used in
        // the table.
        QString image;
        int level = -1;
    };

    // Runs `command` through the "HotKey" notification, the way hot keys and the pop-up reach it,
    // after the last bezel has gone.
    Bezel run(const QString& command)
    {
        // Playback moves on with the clock as well. The delay is two seconds, so each command
        // arrives three seconds later, which the "PrevTrack" case relies on.
        services.clock.advance(VLBezelWindow::kHideDelay + 1);
        VLMainController& c = controller();
        const QString before = c.bezelImageName();
        const bool hadBezel = c.OSD->isVisible();
        EXPECT_FALSE(hadBezel);
        services.center.post(QStringLiteral("HotKey"), command);
        Bezel shown;
        // The name is read only while the bezel is visible, so one left from an earlier command is
        // not taken for this one.
        if (c.OSD->isVisible())
            shown.image = c.bezelImageName();
        if (!c.bezelLevelIndicator->isHidden())
            shown.level = int(c.bezelLevelIndicator->value());
        return shown;
    }

    // Goes to the track itself and past the commands, so it shows no bezel. A track must be
    // current.
    void setRating(int rating) { iTunes->currentTrack()->setRating(rating); }
};

TEST_F(VLCommandDispatchTest, EachCommandActsAndConfirmsWithTheBezel)
{
    start();
    play();
    VLMainController& c = controller();
    VLPlayer& player = *c.player();
    // `before` may be null and runs ahead of the command; `done` is asked after it.
    struct Case {
        const char* command;
        std::function<void()> before;
        const char* image;
        int level;
        std::function<bool()> done;
    };
    // The lambdas hold this by reference: `before` stores the ID and `done` compares with it.
    QString firstTrack;
    // The volume moves by 10 and stops at the limit: 95 becomes 100, shown as level 10, and 57
    // becomes 47, shown as level 4. Unmuting shows level 4 again because the volume is still 47.
    // Ratings move by 20, one star: 80 becomes 100 and 0 stays 0, with a bezel all the same. Names
    // must match exactly, so "playpause" and "PlayPause " leave the player playing.
    const std::vector<Case> cases = {
        {"PlayPause", nullptr, "bezelPause.png", -1, [&] { return !player.isPlaying(); }},
        {"PlayPause", nullptr, "bezelPlay.png", -1, [&] { return player.isPlaying(); }},
        {"NextTrack", [&] { firstTrack = playingTrackID(); }, "bezelNext.png", -1,
         [&] { return playingTrackID() != firstTrack; }},
        // Three seconds in, back goes to the start of the track.
        {"PrevTrack", [&] { firstTrack = playingTrackID(); }, "bezelPrevious.png", -1,
         [&] { return playingTrackID() == firstTrack && player.currentTime() == 0; }},
        {"VolumeUp", [&] { player.setVolume(95); }, "bezelVolume.png", 10,
         [&] { return player.volume() == 100; }},
        {"VolumeDown", [&] { player.setVolume(57); }, "bezelVolume.png", 4,
         [&] { return player.volume() == 47; }},
        {"Mute", nullptr, "bezelMute.png", -1, [&] { return player.muted(); }},
        {"Mute", nullptr, "bezelVolume.png", 4, [&] { return !player.muted(); }},
        {"Shuffle", [&] { ASSERT_FALSE(player.shuffle()); }, "bezelShuffle.png", -1,
         [&] { return player.shuffle(); }},
        {"Shuffle", nullptr, "bezelShuffleOff.png", -1, [&] { return !player.shuffle(); }},
        {"RatingUp", [&] { setRating(80); }, "bezelRating5.png", -1,
         [&] { return iTunes->currentTrack()->rating() == 100; }},
        {"RatingDown", [&] { setRating(0); }, "bezelRating0.png", -1,
         [&] { return iTunes->currentTrack()->rating() == 0; }},
        {"RatingDown", [&] { setRating(60); }, "bezelRating2.png", -1,
         [&] { return iTunes->currentTrack()->rating() == 40; }},
        {"playpause", nullptr, "", -1, [&] { return player.isPlaying(); }},
        {"PlayPause ", nullptr, "", -1, [&] { return player.isPlaying(); }},
        {"Stop", nullptr, "bezelStop.png", -1, [&] { return player.isStopped(); }},
        {"StopNoShow", [&] { play(); }, "", -1, [&] { return player.isStopped(); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.command);
        if (test.before)
            test.before();
        const Bezel shown = run(QString::fromLatin1(test.command));
        EXPECT_EQ(shown.image, QString::fromLatin1(test.image));
        EXPECT_EQ(shown.level, test.level);
        EXPECT_TRUE(test.done());
    }
}

TEST_F(VLCommandDispatchTest, RepeatCyclesOffAllOneAndShowsEachMode)
{
    start();
    play();
    VLPlayer& player = *controller().player();
    // A known start makes the cycle predictable: 0 goes to 1, then 2, then back to 0.
    player.setRepeatMode(0);
    const std::pair<const char*, int> expected[] = {
        {"bezelRepeatAll.png", 1}, {"bezelRepeatOne.png", 2}, {"bezelRepeatOff.png", 0}};
    for (const auto& [image, mode] : expected) {
        EXPECT_EQ(run(QStringLiteral("Repeat")).image, QString::fromLatin1(image));
        EXPECT_EQ(player.repeatMode(), mode);
    }
}

TEST_F(VLCommandDispatchTest, ShuffleDoesNothingInJukeboxMode)
{
    services.defaults.setBool(QStringLiteral("JukeBoxModeEnabled"), true);
    start();
    play();
    VLPlayer& player = *controller().player();
    // The state is read, not assumed, since only its staying the same matters.
    const bool shuffle = player.shuffle();
    EXPECT_EQ(run(QStringLiteral("Shuffle")).image, QString());
    EXPECT_EQ(player.shuffle(), shuffle);
}

TEST_F(VLCommandDispatchTest, WithoutBezelsTheCommandStillRuns)
{
    services.defaults.setBool(QStringLiteral("OSDEnabled"), false);
    start();
    play();
    // The empty image shows that the setting silences the bezel, while the stop below still takes
    // effect.
    EXPECT_EQ(run(QStringLiteral("Stop")).image, QString());
    EXPECT_TRUE(controller().player()->isStopped());
}

TEST_F(VLCommandDispatchTest, TheBezelGoesAfterTwoSeconds)
{
    start();
    play();
    VLMainController& c = controller();
    // The bezel appears within this call, so the times below count from here: still there at 1.9
    // seconds, gone at 2.1.
    run(QStringLiteral("NextTrack"));
    services.clock.advance(1.9);
    EXPECT_TRUE(c.OSD->isVisible());
    services.clock.advance(0.2);
    EXPECT_FALSE(c.OSD->isVisible());
}

TEST_F(VLCommandDispatchTest, InfoWhileStoppedShowsTheFloaterWithThePlaceholder)
{
    start();
    VLMainController& c = controller();
    ASSERT_TRUE(c.player()->isStopped());
    // "Info" answers with the floater, a window of its own, so no bezel is reported.
    EXPECT_EQ(run(QStringLiteral("Info")).image, QString());
    EXPECT_TRUE(c.floater->isVisible());
    EXPECT_EQ(c.floaterTrack->text(), QStringLiteral("Vellicor"));
    EXPECT_EQ(c.floaterArtist->text(), QStringLiteral("No song playing"));
    EXPECT_TRUE(c.floaterAlbum->text().isEmpty());
    EXPECT_FALSE(c.floaterImage->pixmap().isNull());
    services.clock.advance(VLFloaterWindow::kHideDelay + 0.1);
    EXPECT_FALSE(c.floater->isVisible());
    // Called directly because `run` would advance the clock between the two. With no time passing,
    // it is the second call that hides what the first one showed.
    c.performHotkeyAction(QStringLiteral("Info"));
    c.performHotkeyAction(QStringLiteral("Info"));
    EXPECT_FALSE(c.floater->isVisible());
}

TEST_F(VLCommandDispatchTest, ITunesRaisesThePlayerOrHidesIt)
{
    start();
    ASSERT_FALSE(iTunes->frontmost());
    run(QStringLiteral("iTunes"));
    EXPECT_TRUE(iTunes->frontmost());
    // The same command now finds the player in front and therefore hides it.
    run(QStringLiteral("iTunes"));
    EXPECT_FALSE(iTunes->frontmost());
    // Once the player has quit, the command must not report it as being in front.
    iTunes->quit();
    run(QStringLiteral("iTunes"));
    EXPECT_FALSE(iTunes->frontmost());
}

} // namespace
