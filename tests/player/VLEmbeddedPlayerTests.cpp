// The embedded player on the manual clock: playback, its notifications, saving, launch and quit.
#include "VLPlayerFixture.h"
#include "alerts/VLScriptedAlerts.h"
#include "player/VLScriptingError.h"
#include "player/embedded/VLEmbeddedLibraryFile.h"
#include "player/embedded/VLRecentLibraries.h"
#include "workspace/VLWorkspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <set>

namespace
{

using Fixture = VLPlayerFixture;
const QString kPlayerInfo = QStringLiteral("com.apple.iTunes.playerInfo");
const QString kSourceSaved = QStringLiteral("com.apple.iTunes.sourceSaved");

// Needs a current track: a stopped player raises VLScriptingError from currentTrack, so call this
// while it is playing or paused.
int currentID(VLEmbeddedPlayer& player)
{
    return player.currentTrack()->id();
}

// Second[1] lasts 60 seconds. At 59 it is still playing; at 61 the player is one second into
// second[2], so the time past the end is carried into the next track. Another 60 seconds runs past
// the end of the list.
TEST_F(Fixture, PlaybackMovesOnToTheNextTrackAndStopsAtTheEnd)
{
    player->launch();
    play(library.mixList, library.secondAlbum[1]); // Mix: first[1], second[0..2]
    test.clock.advance(59);
    EXPECT_EQ(currentID(*player), library.secondAlbum[1]);
    EXPECT_DOUBLE_EQ(player->playerPosition(), 59);
    test.clock.advance(2);
    EXPECT_EQ(currentID(*player), library.secondAlbum[2]);
    EXPECT_DOUBLE_EQ(player->playerPosition(), 1);
    test.clock.advance(60);
    EXPECT_EQ(player->playerState(), VLPlayerState::Stopped);
    // With nothing playing there is no null track to test for; asking raises.
    EXPECT_THROW(player->currentTrack(), VLScriptingError);
}

// Repeat is a setting of the playlist, not of the player. Under All, the end of the last track
// leads back to the first entry of Mix.
TEST_F(Fixture, RepeatAllWrapsAndRepeatOneRepeats)
{
    player->launch();
    auto mix = playlist(library.mixList);
    mix->setSongRepeat(VLSongRepeat::All);
    play(library.mixList, library.secondAlbum[2]);
    test.clock.advance(61);
    EXPECT_EQ(currentID(*player), library.firstAlbum[1]);
    // The mode changes in the middle of a track that is already playing. The long advance must
    // leave the player on that track and still playing.
    mix->setSongRepeat(VLSongRepeat::One);
    test.clock.advance(200 + 200);
    EXPECT_EQ(currentID(*player), library.firstAlbum[1]);
    EXPECT_EQ(player->playerState(), VLPlayerState::Playing);
}

// While shuffle is on, trackAtIndex follows the shuffled order, and the track playing at that
// moment is moved to index 0. The tracks already heard and those to come then make up one full
// pass.
TEST_F(Fixture, ShufflePlaysEveryTrackOnceKeepingTheCurrentFirst)
{
    player->launch();
    play(library.mixList, library.firstAlbum[1]);
    auto mix = playlist(library.mixList);
    mix->setShuffle(true);
    EXPECT_EQ(mix->trackAtIndex(0)->id(), library.firstAlbum[1]);
    std::set<int> heard{currentID(*player)};
    // Mix has four tracks: the current one and three steps. A set ignores duplicates, so a size of
    // 4 proves that none was repeated.
    for (int i = 0; i < 3; ++i) {
        player->nextTrack();
        heard.insert(currentID(*player));
    }
    EXPECT_EQ(heard.size(), 4u);
    // One step past the last shuffled track stops the player, since repeat was not turned on.
    player->nextTrack();
    EXPECT_EQ(player->playerState(), VLPlayerState::Stopped);
    mix->setShuffle(false); // back to the list's own order
    EXPECT_EQ(mix->trackAtIndex(0)->id(), library.firstAlbum[1]);
    EXPECT_EQ(mix->trackAtIndex(3)->id(), library.secondAlbum[2]);
}

// A single run through the transport in which each step starts from the position the last one
// left, so the steps cannot be reordered without new numbers.
TEST_F(Fixture, TransportCommands)
{
    player->launch();
    play(library.musicList, library.firstAlbum[1]);
    test.clock.advance(10);
    player->backTrack(); // restarts a track that played a while
    EXPECT_EQ(currentID(*player), library.firstAlbum[1]);
    EXPECT_DOUBLE_EQ(player->playerPosition(), 0);
    player->backTrack(); // near its start: the previous track
    EXPECT_EQ(currentID(*player), library.firstAlbum[0]);
    // Starts at position 0; ten seconds on the clock move it to 30, so fast forward runs at three
    // times normal speed.
    player->fastForward();
    test.clock.advance(10);
    EXPECT_EQ(player->playerState(), VLPlayerState::FastForwarding);
    EXPECT_DOUBLE_EQ(player->playerPosition(), 30);
    // Resume returns to normal speed from where fast forward got to: 30 plus 10 seconds is 40.
    player->resume();
    test.clock.advance(10);
    EXPECT_DOUBLE_EQ(player->playerPosition(), 40);
    player->pause();
    test.clock.advance(100);
    player->nextTrack(); // a paused player moves on paused
    EXPECT_EQ(currentID(*player), library.firstAlbum[1]);
    EXPECT_EQ(player->playerState(), VLPlayerState::Paused);
}

// Five notifications are expected: play, pause, play again, the move to the next track, and stop.
// The move posts "Playing" once more although the state is the same, because the track is another.
TEST_F(Fixture, PlayerInfoOnEveryChangeOfStateOrTrack)
{
    player->launch();
    play(library.musicList, library.firstAlbum[3]);
    player->pause();
    // Asking for the state must not post anything.
    player->playerState();
    test.clock.advance(1000); // paused: nothing moves
    // Plays the paused track again, which gives the third notification.
    playlist(library.musicList)->trackWithID(library.firstAlbum[3])->playOnce(false);
    // The track lasts exactly 120 seconds (a "Total Time" of 120000 milliseconds), so reaching its
    // end is enough to move on; no extra second is needed.
    test.clock.advance(120); // on to the next track
    player->stop();
    auto infos = posted(kPlayerInfo);
    QStringList states;
    for (const auto& n : infos)
        states.append(n.userInfo.value("Player State").toString());
    EXPECT_EQ(states, (QStringList{"Playing", "Paused", "Playing", "Playing", "Stopped"}));
    const QVariantMap& first = infos[0].userInfo;
    EXPECT_EQ(first.value("Name"), "Song 4");
    EXPECT_EQ(first.value("Artist"), "The Lanterns");
    EXPECT_EQ(first.value("Album"), "Harbour Lights");
    EXPECT_EQ(first.value("Rating"), 100);
    EXPECT_EQ(first.value("Total Time").toLongLong(), 120000);
    // The player's own notification carries the identifier as a number.
    EXPECT_EQ(QString::number(quint64(first.value("PersistentID").toLongLong()), 16).toUpper(),
              QString(library.firstAlbumRecords[3].persistentID).remove(QRegularExpression("^0+")));
    EXPECT_EQ(infos[3].userInfo.value("Name"), "Other 1");
    // The whole map is compared: once stopped, the notification carries the state and no details
    // of the last track.
    EXPECT_EQ(infos[4].userInfo, (QVariantMap{{"Player State", "Stopped"}}));
}

// A stream reports its own set of keys, and a podcast adds a flag to the usual ones.
TEST_F(Fixture, StreamAndPodcastPlayerInfo)
{
    player->launch();
    play(library.musicList, library.stream);
    test.clock.advance(100000); // a stream has no end
    // Still the notification from the start of the stream or a later one about it, as the player
    // has not moved on.
    QVariantMap info = lastPlayerInfo();
    EXPECT_EQ(info.value("Stream Title"), "Radio Vellicor");
    EXPECT_EQ(info.value("Stream URL"), "http://radio.example.org/vellicor.mp3");
    EXPECT_EQ(info.value("Category"), "Ambient");
    // The key is left out altogether, not sent as zero, so a receiver has to test for its
    // presence.
    EXPECT_FALSE(info.contains("Total Time"));
    EXPECT_EQ(player->playerState(), VLPlayerState::Playing);
    play(library.musicList, library.podcast);
    EXPECT_EQ(lastPlayerInfo().value("Podcast"), true);
}

TEST_F(Fixture, ModalDialogPostsDialogInfo)
{
    player->launch();
    // The answer is queued beforehand because runModalDialog takes it while it runs.
    test.alerts.answerNextAlert({0, false});
    player->runModalDialog("The library could not be found.");
    auto infos = posted("com.apple.iTunes.dialogInfo");
    // One notification as the dialog opens and one as it closes, so a receiver can tell when the
    // player is blocked.
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0].userInfo.value("Showing Dialog"), true);
    EXPECT_EQ(infos[1].userInfo.value("Showing Dialog"), false);
    ASSERT_EQ(test.alerts.alertsShown().size(), 1u);
    EXPECT_EQ(test.alerts.alertsShown()[0].text, "The library could not be found.");
}

// Two changes made at the same moment on the manual clock share one delayed save, and a later
// deletion is saved by quitting. The file is read back from disk each time, so the checks do not
// rest on the player's memory.
TEST_F(Fixture, SavesAfterItsPlaylistsChangeAndPostsSourceSaved)
{
    player->launch();
    auto source = player->sources().at(0);
    auto made = player->makePlaylist("Road Trip", *source);
    // The URL is that of a track the library already has, and the saved entry refers to that
    // track's ID.
    player->add({QUrl(library.firstAlbumRecords[2].location)}, *made);
    EXPECT_TRUE(player->hasUnsavedChanges());
    // Stops a tenth of a second short of the delay; the next advance of 0.2 goes a tenth past it.
    test.clock.advance(VLEmbeddedPlayer::kSaveDelay - 0.1);
    EXPECT_TRUE(posted(kSourceSaved).empty());
    test.clock.advance(0.2);
    // The clock merely starts the save, which is written on a worker. The notification and the
    // file can be relied on after this wait.
    player->waitForSave();
    EXPECT_EQ(posted(kSourceSaved).size(), 1u); // one save for both changes
    EXPECT_FALSE(player->hasUnsavedChanges());

    VLEmbeddedLibrary saved = VLEmbeddedLibraryFile::read(library.path);
    auto* list = saved.playlistWithID(made->id());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->name, "Road Trip");
    ASSERT_EQ(list->entries.size(), 1u);
    EXPECT_EQ(list->entries[0].trackId, library.firstAlbum[2]);

    // Taken before the removal, since objects of a deleted playlist raise when used.
    int madeID = made->id();
    made->remove(); // and a deletion, saved at quit without waiting
    player->quit();
    // Quit has finished the pending save by the time it returns, with no advance of the clock.
    EXPECT_EQ(posted(kSourceSaved).size(), 2u);
    EXPECT_EQ(VLEmbeddedLibraryFile::read(library.path).playlistWithID(madeID), nullptr);
}

// Follows one run of the player as the workspace sees it. Launching registers the application, so
// files opened with "iTunes" reach the player; quitting ends that, and the same call goes to the
// desktop.
TEST_F(Fixture, LaunchAndQuitPostWorkspaceNotificationsAndRegisterTheApplication)
{
    std::vector<VLNotification> seen;
    // The callback holds a reference to the local vector, which is why the observer is removed
    // before the test returns.
    test.workspace.notificationCenter().addObserver(
        this, QString(), [&](const VLNotification& n) { seen.push_back(n); });
    player->launch();
    player->launch(); // once only
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, VLWorkspaceDidLaunchApplicationNotification);
    EXPECT_EQ(seen[0].userInfo.value(VLApplicationBundleIdentifierKey), "com.apple.iTunes");

    // A file opened with "iTunes" is added to the library and played.
    QString file = test.home.dataHome() + "/Dropped/New Song.wav";
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(VLTestWav(1500));
    // Closed first so that the whole file is on disk when the player reads its length.
    out.close();
    EXPECT_TRUE(test.workspace.openFile(file, "iTunes"));
    // The name comes from the file name without its extension, and the 1500 milliseconds of sound
    // read as 1.5 seconds.
    EXPECT_EQ(player->currentTrack()->name(), "New Song");
    EXPECT_DOUBLE_EQ(player->currentTrack()->duration(), 1.5);

    player->quit();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].name, VLWorkspaceDidTerminateApplicationNotification);
    EXPECT_EQ(lastPlayerInfo().value("Player State"), "Stopped");
    EXPECT_FALSE(player->isRunning());
    // After quit the library's objects are out of reach: sources raises instead of returning an
    // empty list.
    EXPECT_THROW(player->sources(), VLScriptingError);
    EXPECT_TRUE(test.workspace.openFile(file, "iTunes")); // now to the desktop
    EXPECT_EQ(test.workspace.filesOpenedWithDesktop(), QStringList{file});
    test.workspace.notificationCenter().removeObserver(this);
}

// The second player is a new object that shares the platform and library path, so the volume must
// have been stored outside the first. That one has quit before the next launches.
TEST_F(Fixture, TheVolumeIsWhereItWasLeftAtTheLastQuit)
{
    player->launch();
    EXPECT_EQ(player->soundVolume(), 100);
    player->setSoundVolume(30);
    player->quit();
    auto next = std::make_shared<VLEmbeddedPlayer>(test.platform(), player->libraryPath());
    next->launch();
    EXPECT_EQ(next->soundVolume(), 30);
    next->quit();
}

// The test still holds the playlist and track objects after the deletion, but using them raises.
// This goes for the track too, because it was reached through the deleted list.
TEST_F(Fixture, ObjectsOfADeletedPlaylistRaise)
{
    player->launch();
    auto mix = playlist(library.mixList);
    auto track = mix->trackAtIndex(0);
    play(library.mixList, library.firstAlbum[1]);
    mix->remove();
    EXPECT_EQ(player->playerState(), VLPlayerState::Stopped); // its playing list went away
    EXPECT_THROW(mix->name(), VLScriptingError);
    EXPECT_THROW(track->name(), VLScriptingError);
    // An index past the end raises the same error as a stale object.
    EXPECT_THROW(playlist(library.musicList)->trackAtIndex(99), VLScriptingError);
}

// Nothing exists at the path, not even its folder, so launching has to make both. The new library
// starts with the five standard playlists in the order given below.
TEST_F(Fixture, CreatesAMissingLibraryAndNamesItInTheRecentList)
{
    QString path = test.home.dataHome() + "/Vellicor/New/iTunes Music Library.xml";
    VLEmbeddedPlayer fresh(test.platform(), path);
    fresh.launch();
    EXPECT_TRUE(QFile::exists(path));
    ASSERT_EQ(VLRecentLibraries::read().size(), 1);
    // Entries in the recent list are URLs and need converting before they compare with a path.
    EXPECT_EQ(QUrl(VLRecentLibraries::read()[0]).toLocalFile(), path);
    QStringList names;
    for (const auto& list : fresh.sources()[0]->userPlaylists())
        names.append(list->name());
    EXPECT_EQ(names, (QStringList{"Music", "Movies", "TV Shows", "Podcasts", "Party Shuffle"}));

    QString moved = test.home.dataHome() + "/Elsewhere/Library.xml";
    // Moving takes the file along, leaving nothing at the old path. The new place goes to the
    // front of the recent list and the old entry stays behind it, hence two entries.
    fresh.moveLibrary(moved);
    EXPECT_TRUE(QFile::exists(moved));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QUrl(VLRecentLibraries::read()[0]).toLocalFile(), moved);
    EXPECT_EQ(VLRecentLibraries::read().size(), 2);
    fresh.quit();
}

// A launch that cannot read the library must raise and leave the file alone. Carrying on with an
// empty library would let a later save replace the user's data.
TEST_F(Fixture, AnUnreadableLibraryKeepsThePlayerQuit)
{
    QFile file(library.path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<plist><dict><key>Tracks</key>");
    file.close();
    EXPECT_THROW(player->launch(), VLScriptingError);
    EXPECT_FALSE(player->isRunning());
    // The text written above is 30 bytes long, so a new library saved over it would show as
    // another size.
    EXPECT_EQ(file.size(), 30); // not overwritten
}

} // namespace

namespace
{

// A library file from another machine: one track on a Mac, one playlist.
const char kForeignLibrary[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>Music Folder</key><string>file://localhost/Users/ana/Music/iTunes/iTunes%20Music/</string>
	<key>Tracks</key>
	<dict>
		<key>7</key>
		<dict>
			<key>Track ID</key><integer>7</integer>
			<key>Name</key><string>Far Away</string>
			<key>Album</key><string>Elsewhere</string>
			<key>Location</key><string>file://localhost/Users/ana/Music/iTunes/iTunes%20Music/Ana/Elsewhere/01%20Far%20Away.mp3</string>
		</dict>
	</dict>
	<key>Playlists</key>
	<array>
		<dict>
			<key>Name</key><string>Foreign</string>
			<key>Playlist ID</key><integer>90</integer>
			<key>Playlist Items</key><array><dict><key>Track ID</key><integer>7</integer></dict></array>
		</dict>
	</array>
</dict>
</plist>
)";

// Creates the folder when needed and closes the file before taking away write permission. Returns
// the path so that the call can stand as an argument.
QString writeForeignLibrary(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(kForeignLibrary);
    file.close();
    file.setPermissions(QFile::ReadOwner); // the user's file: the player must not need to write it
    return path;
}

// Works on a running player, as sources raises otherwise.
QStringList playlistNames(VLEmbeddedPlayer& player)
{
    QStringList names;
    for (const auto& list : player.sources()[0]->playlists())
        names.append(list->name());
    return names;
}

// Opens a foreign library during playback. Three files matter: the one given, which must keep its
// bytes; the player's own path, which receives the copy; and the previous library, set aside next
// to it.
TEST_F(Fixture, OpeningALibraryWorksOnACopyAndKeepsThePreviousOne)
{
    player->launch();
    play(library.mixList, library.firstAlbum[1]);
    const QString foreign = writeForeignLibrary(test.home.path() + "/From the Mac/Library.xml");
    const QByteArray original = [&] {
        QFile f(foreign);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Taken after launch and before the switch, as this is the content that the set-aside file
    // must have.
    const QByteArray ownBefore = [&] {
        QFile f(library.path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Counted beforehand so that the check below measures what opening the library adds.
    const size_t savedBefore = posted(kSourceSaved).size();

    player->openLibrary(foreign);

    EXPECT_EQ(player->playerState(), VLPlayerState::Stopped);
    // The path does not change; the contents behind it do. The recent list therefore names the
    // player's own file and not the foreign one.
    EXPECT_EQ(player->libraryPath(), library.path);
    EXPECT_TRUE(playlistNames(*player).contains(QStringLiteral("Foreign")));
    EXPECT_EQ(posted(kSourceSaved).size(), savedBefore + 1);
    ASSERT_FALSE(VLRecentLibraries::read().isEmpty());
    EXPECT_EQ(QUrl(VLRecentLibraries::read()[0]).toLocalFile(), library.path);

    // An edit is saved into the player's copy; the file given stays as it was.
    player->makePlaylist(QStringLiteral("Vellicor"), *player->sources()[0]);
    // Saves at once, without advancing the clock to the delayed save.
    player->saveLibrary();
    QFile given(foreign);
    given.open(QIODevice::ReadOnly);
    EXPECT_EQ(given.readAll(), original);
    QFile previous(VLEmbeddedPlayer::previousLibraryPath(library.path));
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
    // Compared after a further save, which shows that an ordinary save leaves the set-aside
    // library as it was.
    EXPECT_EQ(previous.readAll(), ownBefore);
    EXPECT_TRUE(previous.fileName().endsWith("/iTunes Music Library (previous).xml"));

    // The next start reads the copy.
    player->quit();
    // A fresh player given just the path, so both playlists must come from the file.
    VLEmbeddedPlayer again(test.platform(), library.path);
    again.launch();
    EXPECT_TRUE(playlistNames(again).contains(QStringLiteral("Foreign")));
    EXPECT_TRUE(playlistNames(again).contains(QStringLiteral("Vellicor")));
    again.quit();
}

// A player that is not running is launched by openLibrary itself, with no separate call to launch.
TEST_F(Fixture, OpeningALibraryBeforeLaunchLaunchesWithIt)
{
    const QString foreign = writeForeignLibrary(test.home.path() + "/Library.xml");
    player->openLibrary(foreign);
    EXPECT_TRUE(player->isRunning());
    EXPECT_TRUE(playlistNames(*player).contains(QStringLiteral("Foreign")));
    // Using value(0) gives an empty string for an empty list, so a missing entry fails the
    // comparison instead of crashing.
    EXPECT_EQ(QUrl(VLRecentLibraries::read().value(0)).toLocalFile(), library.path);
}

// A truncated document and a missing file must both be refused with the current library intact:
// the same playlists, and no file left under the previous library's name.
TEST_F(Fixture, AFileThatIsNoLibraryChangesNothing)
{
    player->launch();
    const QStringList before = playlistNames(*player);
    const QString broken = test.home.path() + "/broken.xml";
    QFile file(broken);
    file.open(QIODevice::WriteOnly);
    file.write("<plist><dict><key>Tracks</key>");
    file.close();
    for (const QString& path : {broken, test.home.path() + "/missing.xml"})
        EXPECT_THROW(player->openLibrary(path), VLScriptingError) << path.toStdString();
    EXPECT_EQ(playlistNames(*player), before);
    EXPECT_FALSE(QFile::exists(VLEmbeddedPlayer::previousLibraryPath(library.path)));
}

// With the list deleted, launching must write it anew even though the library already exists and
// needs no creating.
TEST_F(Fixture, ALibraryFoundInPlaceIsNamedInTheRecentList)
{
    QFile::remove(VLRecentLibraries::path());
    player->launch();
    ASSERT_EQ(VLRecentLibraries::read().size(), 1);
    EXPECT_EQ(QUrl(VLRecentLibraries::read()[0]).toLocalFile(), library.path);
}

} // namespace

namespace
{

// Playing past missing files logs a notice at the first one and then counts in silence; quitting
// writes the total. The test keeps its own tally of skipped plays, which has to come to the 4 in
// the last line.
TEST_F(Fixture, TracksWhoseFilesAreMissingAreSkippedWithOneNotice)
{
    bridge(); // the log is written from here on
    const QString music = test.home.dataHome() + "/Music";
    ASSERT_TRUE(QFile::remove(music + "/The Lanterns/Harbour Lights/2 Song 2.wav"));
    ASSERT_TRUE(QFile::remove(music + "/Other/Second Album/Other 1.wav"));
    // Counts the log lines so far, so it can be asked again after each step.
    const auto notices = [&] {
        return logLines.filter(QStringLiteral("could not be found")).size();
    };

    // First[1] and second[0] are both missing, so this one call skips two tracks and lands on
    // second[1].
    play(library.mixList, library.firstAlbum[1]); // Mix: first[1], second[0..2]
    EXPECT_EQ(currentID(*player), library.secondAlbum[1]);
    EXPECT_EQ(player->playerState(), VLPlayerState::Playing);
    // Starts on a missing track: the third skip, with no new notice.
    play(library.mixList, library.secondAlbum[0]);
    EXPECT_EQ(currentID(*player), library.secondAlbum[1]);
    EXPECT_EQ(notices(), 1);

    // Removed while the player is running, so whether a file is there has to be checked when its
    // turn comes.
    ASSERT_TRUE(QFile::remove(music + "/Other/Second Album/Other 3.wav"));
    test.clock.advance(61); // the end of second[1]: second[2] is missing, the list ends
    EXPECT_EQ(player->playerState(), VLPlayerState::Stopped);
    EXPECT_EQ(notices(), 1);

    player->quit(); // the count is written once
    // The first notice plus the total: two skips, then one, then one at the end of the list make
    // 4.
    EXPECT_EQ(notices(), 2);
    EXPECT_TRUE(logLines.filter(QStringLiteral("could not be found")).last().contains("4 plays"));
}

} // namespace
