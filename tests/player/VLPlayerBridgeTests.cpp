// The player bridge against the embedded player: guards, neutral answers, steps and the media
// player's launch and quit.
#include "VLPlayerFixture.h"
#include "log/VLLog.h"
#include "workspace/VLWorkspace.h"

namespace
{

using Fixture = VLPlayerFixture;

TEST_F(Fixture, NotRunningAnswersNeutralValuesWithoutStartingThePlayer)
{
    // Passing false matters on this first call, the one that creates the bridge; with true the
    // fixture would launch the player.
    VLPlayer& p = bridge(false);
    EXPECT_EQ(p.volume(), 100);
    EXPECT_FALSE(p.muted());
    EXPECT_TRUE(p.isStopped());
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(p.shuffle());
    EXPECT_EQ(p.repeatMode(), 0);
    EXPECT_EQ(p.currentPlaylistID(), -1);
    EXPECT_EQ(p.currentTrackID(), -1);
    EXPECT_EQ(p.lyrics(), QString());
    EXPECT_EQ(p.playlists(), QStringList{"Vellicor"});
    EXPECT_EQ(p.trackInfo(), (QVariantMap{{"Player State", "Stopped"}}));
    EXPECT_EQ(p.currentTime(), 0);
    EXPECT_EQ(p.duration(), 0);
    EXPECT_TRUE(p.artworkForSelectionWithTracks(library.firstAlbumRecords).isNull());
    // Checked after the queries above, so it shows that none of them launched the player.
    EXPECT_FALSE(player->isRunning());
    EXPECT_EQ(player->timeout(), -1); // the reply timeout is set only for a running player
    // The fixture's destructor puts the log type back to 0, so a 3 here was not left behind by an
    // earlier test on this fixture.
    EXPECT_EQ(VLLogType(), 3);
}

TEST_F(Fixture, CreatedWhileRunningSetsTheReplyTimeout)
{
    // The fixture launches the player before it creates the bridge, so the timeout has to be set
    // although no launch happens later.
    bridge();
    EXPECT_EQ(player->timeout(), 300);
}

TEST_F(Fixture, RatingStepsClampAndSet)
{
    struct Case {
        int index; // into the first album: ratings 0, 90, 10, 100
        bool up;
        int expected;
    };
    bridge();
    // A step is 20 and the result stays within 0 to 100: 90 goes up to 100, 10 goes down to 0, 100
    // stays. The track at index 3 comes twice; its first round leaves it at 100, from which the
    // step down gives 80.
    for (Case c : {Case{1, true, 100}, Case{2, false, 0}, Case{3, true, 100}, Case{0, true, 20},
                   Case{3, false, 80}}) {
        play(library.musicList, library.firstAlbum[size_t(c.index)]);
        int answer = c.up ? bridge().increaseRating() : bridge().decreaseRating();
        EXPECT_EQ(answer, c.expected) << c.index << c.up;
        EXPECT_EQ(player->currentTrack()->rating(), c.expected);
    }
    // With nothing playing there is no track to rate, and the answer is 0.
    player->stop();
    EXPECT_EQ(bridge().increaseRating(), 0);
}

TEST_F(Fixture, VolumeStepsDoNotClamp)
{
    VLPlayer& p = bridge();
    player->setSoundVolume(100);
    // A volume already at the limit is answered as it is, without a step.
    EXPECT_EQ(p.increaseVolume(), 100.0f);
    player->setSoundVolume(95);
    // The answer is the plain sum 95 + 10, while the volume read back from the player is 100.
    EXPECT_EQ(p.increaseVolume(), 105.0f);
    EXPECT_EQ(p.volume(), 100); // the player keeps its volume within 0 to 100
    player->setSoundVolume(0);
    EXPECT_EQ(p.decreaseVolume(), 0.0f);
    EXPECT_EQ(p.volume(), 0);
    player->setSoundVolume(50);
    EXPECT_EQ(p.decreaseVolume(), 40.0f);

    player->setMute(true);
    // The fraction is cut, not rounded, so 42.9 becomes 42. Setting a volume also lifts the mute.
    p.setVolume(42.9f);
    EXPECT_EQ(p.volume(), 42);
    EXPECT_FALSE(p.muted());
    // Muted again so that the next call has something to lift: a negative volume leaves the 42
    // alone but still unmutes.
    player->setMute(true);
    p.setVolume(-1.0f);
    EXPECT_EQ(p.volume(), 42);
    EXPECT_FALSE(p.muted());
    p.toggleMute();
    EXPECT_TRUE(p.muted());
}

TEST_F(Fixture, PartyShuffleGuardsModes)
{
    VLPlayer& p = bridge();
    auto party = playlist(library.partyShuffleList);
    // The modes are set on the playlist itself, so that the bridge's neutral answers below differ
    // from what is really stored.
    party->setShuffle(true);
    party->setSongRepeat(VLSongRepeat::All);
    play(library.partyShuffleList, library.secondAlbum[0]);
    EXPECT_TRUE(p.currentPlaylistIsPartyShuffle());
    EXPECT_FALSE(p.shuffle());
    EXPECT_EQ(p.repeatMode(), 0);
    p.toggleShuffle();
    p.setRepeatMode(0);
    // Asks the playlist, not the bridge, which answers false and 0 for this list whatever is
    // stored.
    EXPECT_TRUE(party->shuffle());
    EXPECT_EQ(party->songRepeat(), VLSongRepeat::All);
}

TEST_F(Fixture, ModesOfAnOrdinaryPlaylist)
{
    VLPlayer& p = bridge();
    play(library.mixList, library.secondAlbum[0]);
    EXPECT_FALSE(p.currentPlaylistIsPartyShuffle());
    EXPECT_EQ(p.currentPlaylistID(), library.mixList);
    p.toggleShuffle();
    EXPECT_TRUE(p.shuffle());
    // 7 stands for a value outside the known modes and ends up as 2. It follows 0, so the 2 cannot
    // be left over from the round before.
    for (int mode : {1, 2, 0, 7}) {
        p.setRepeatMode(mode);
        EXPECT_EQ(p.repeatMode(), mode == 7 ? 2 : mode);
    }
}

TEST_F(Fixture, TheTemporaryListPlayingHasNoPlaylistID)
{
    VLPlayer& p = bridge();
    p.playTracks(library.firstAlbumRecords, 0);
    ASSERT_TRUE(p.isPlaying());
    // The list hides its ID, but the track playing in it still has one.
    EXPECT_EQ(p.currentPlaylistID(), -1);
    EXPECT_EQ(p.currentTrackID(), library.firstAlbum[0]);
}

TEST_F(Fixture, TrackInfoOfAStream)
{
    VLPlayer& p = bridge();
    player->setCurrentStreamTitle("Now: Quiet Engines");
    play(library.musicList, library.stream);
    auto info = p.trackInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->value("Player State"), "Playing");
    EXPECT_EQ(info->value("Stream Title"), "Now: Quiet Engines");
    EXPECT_EQ(info->value("Name"), "Radio Vellicor");
    EXPECT_EQ(info->value("Category"), "Ambient");
    EXPECT_EQ(info->value("PersistentID").toString().size(), 16);
    // Values that a stream lacks are left out of the map, not entered as zero or empty text.
    EXPECT_FALSE(info->contains("Total Time"));
    EXPECT_FALSE(info->contains("Album"));
    EXPECT_EQ(p.duration(), 0);
}

TEST_F(Fixture, TrackInfoOfAFileTrack)
{
    VLPlayer& p = bridge();
    play(library.musicList, library.firstAlbum[1]);
    player->pause();
    auto info = p.trackInfo();
    ASSERT_TRUE(info);
    // Compares the whole map, so an extra key fails as much as a missing one. Times are in
    // milliseconds here, while duration() answers in seconds.
    EXPECT_EQ(*info, (QVariantMap{{"Player State", "Paused"},
                                  {"Name", "Song 2"},
                                  {"Album", "Harbour Lights"},
                                  {"Artist", "The Lanterns"},
                                  {"Rating", 90},
                                  {"Total Time", 200000.0},
                                  {"Track Number", 2},
                                  {"PersistentID", library.firstAlbumRecords[1].persistentID}}));
    EXPECT_EQ(p.currentTrackPersistentID(), library.firstAlbumRecords[1].persistentID);
    EXPECT_EQ(p.indexOfCurrentTrack(), 2);
    EXPECT_EQ(p.trackCount(), 9);
}

TEST_F(Fixture, PlayPauseLeavesAStoppedPlayerStoppedAndResumesAPausedOne)
{
    VLPlayer& p = bridge();
    p.playPause();
    EXPECT_TRUE(p.isStopped());
    play(library.musicList, library.firstAlbum[0]);
    test.clock.advance(30);
    p.playPause();
    EXPECT_EQ(player->playerState(), VLPlayerState::Paused);
    // Time that passes during the pause must not count: the position after resuming is 30, not 60.
    test.clock.advance(30);
    p.playPause();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.currentTime(), 30);
    test.clock.advance(10);
    EXPECT_EQ(p.currentTime(), 40);
    // The track lasts 100 seconds and 40 have been played.
    EXPECT_EQ(p.remainingTime(), 60);
}

TEST_F(Fixture, PositionScriptsAndSetCurrentTime)
{
    VLPlayer& p = bridge();
    play(library.musicList, library.firstAlbum[2]);
    test.clock.advance(12.7);
    EXPECT_EQ(p.currentTime(), 12);
    EXPECT_EQ(p.duration(), 150);
    // 150 - 12.7 is 137.3, cut to 137. Subtracting the already cut position would give 138.
    EXPECT_EQ(p.remainingTime(), 137);
    p.setCurrentTime(100);
    EXPECT_EQ(p.currentTime(), 100);
    p.stop();
    // A stopped player has no position to set, so the call changes nothing.
    p.setCurrentTime(20);
    EXPECT_EQ(p.currentTime(), 0);
    EXPECT_EQ(p.remainingTime(), 0);
}

TEST_F(Fixture, PlaylistNamesLeaveOutTheTemporaryListAndVideoLists)
{
    VLPlayer& p = bridge();
    p.queueTracks(library.firstAlbumRecords, 0); // makes the temporary list
    // "Vellicor" stands once, at the head, although the temporary list of that name now exists.
    // The comparison covers the order too.
    EXPECT_EQ(p.playlists(), (QStringList{"Vellicor", "Podcasts", "Party Shuffle", "Mix"}));
}

TEST_F(Fixture, LyricsAndArtworkOfTheCurrentTrack)
{
    VLPlayer& p = bridge();
    EXPECT_TRUE(p.artwork().isNull());
    play(library.musicList, library.firstAlbum[0]);
    EXPECT_EQ(p.lyrics(), "The tide goes out");
    EXPECT_EQ(p.artwork().size(), QSize(8, 8)); // cover.png beside the file
    play(library.musicList, library.podcast);
    // Opaque green in the order alpha, red, green, blue.
    EXPECT_EQ(p.artwork().pixel(0, 0), 0xff00ff00); // embedded in the file
    play(library.musicList, library.secondAlbum[0]);
    EXPECT_TRUE(p.artwork().isNull());
}

TEST_F(Fixture, ArtworkForASelectionTakesTheFirstTrackThatHasSome)
{
    VLPlayer& p = bridge();
    // The first record has no artwork, while the second and third do. The green pixel shows that
    // the second was taken, not the cover file of the third.
    std::vector<VLPlayerTrackRecord> records{library.secondAlbumRecords[0], library.podcastRecord,
                                             library.firstAlbumRecords[0]};
    // Drops lines logged while the bridge was created, so that the check below sees those of the
    // search.
    logLines.clear();
    EXPECT_EQ(p.artworkForSelectionWithTracks(records).pixel(0, 0), 0xff00ff00);
    EXPECT_TRUE(logLines.contains("found missing artwork data"));
    EXPECT_TRUE(p.artworkForSelectionWithTracks(library.secondAlbumRecords).isNull());
    EXPECT_TRUE(p.artworkForSelectionWithTracks({}).isNull());
}

TEST_F(Fixture, AnUnknownRecordEndsTheArtworkSearchWithALoggedError)
{
    VLPlayer& p = bridge();
    logLines.clear();
    // The second record does have artwork, so a null image shows that the search ended at the
    // unknown one instead of passing over it.
    std::vector<VLPlayerTrackRecord> records{{"00000000DEADBEEF", "file:///nowhere.mp3"},
                                             library.firstAlbumRecords[0]};
    EXPECT_TRUE(p.artworkForSelectionWithTracks(records).isNull());
    ASSERT_EQ(logLines.size(), 1);
    EXPECT_TRUE(logLines[0].startsWith("Error: ")) << logLines[0].toStdString();
}

TEST_F(Fixture, PlayerQuitAndLaunchNotifications)
{
    VLPlayer& p = bridge();
    logLines.clear();
    player->quit();
    EXPECT_EQ(delegate.invalidations, 1);
    EXPECT_EQ(delegate.terminations, 0);
    // The timeout is reset on quitting and set again by the launch below, with the same bridge in
    // place throughout.
    EXPECT_EQ(player->timeout(), -1);
    EXPECT_TRUE(p.isStopped());
    player->launch();
    EXPECT_EQ(player->timeout(), 300);
    EXPECT_EQ(logLines, (QStringList{"iTunes quit", "iTunes was launched"}));

    // Another application's notifications change nothing.
    test.workspace.postApplicationDidTerminate("org.example.other", "Other");
    // Still 1 from the quit above.
    EXPECT_EQ(delegate.invalidations, 1);
}

TEST_F(Fixture, QuitWhenITunesQuitsTerminatesTheProgram)
{
    bridge();
    // Set after the bridge was created, so the setting has to be looked up when the player quits.
    test.defaults.setBool("QuitWhenITunesQuits", true);
    logLines.clear();
    player->quit();
    EXPECT_EQ(delegate.terminations, 1);
    // Terminating takes the place of stopping the timer; the two calls do not come together.
    EXPECT_EQ(delegate.invalidations, 0);
    EXPECT_EQ(logLines, QStringList{"iTunes quit; I'm quitting too"});
}

TEST_F(Fixture, ReleasingTheBridgeDeletesTheTemporaryListUnlessItPlays)
{
    bridge().queueTracks(library.firstAlbumRecords, 0);
    // Destroys the bridge while the player lives on, which makes the list's fate visible in the
    // player's own source.
    bridgePlayer.reset();
    for (const auto& list : player->sources()[0]->playlists())
        EXPECT_NE(list->name(), "Vellicor");

    // The pointer is empty after the reset, so this call creates a second bridge on the same
    // player.
    bridge().playTracks(library.firstAlbumRecords, 0);
    bridgePlayer.reset();
    int found = 0;
    // Each match adds 1, so the check also catches a second list of the same name.
    for (const auto& list : player->sources()[0]->playlists())
        found += list->name() == "Vellicor";
    EXPECT_EQ(found, 1);
}

} // namespace
