/*
 * Checks how VLDataManager settles on a library file and what loading that file leaves behind. The
 * tests write property lists to disk, build a manager over a test platform, and read the outcome
 * from the manager, the recorded delegate calls, the alerts, the test clock and the log. The
 * constructor already looks for the library and may ask the user, so files, settings and panel
 * answers have to be in place before it, while processData does the reading later. The preload
 * tests use static functions, so a read under way belongs to no single manager and is either taken
 * by a load or dropped.
 */
#include "LibraryTestSetup.h"
#include "LogCapture.h"
#include "library/VLRecentLibraries.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace fixture;

namespace
{

// One track in one album, plus a playlist of kind 4, which the manager offers to the user. Tests
// that write two such files tell them apart by the album title alone.
VLPlistValue smallLibrary(const char* album)
{
    return library({track(1, {{"Album", S(album)}, {"Artist", S("A")}})},
                   {playlist("Music", 10, {1}, {{"Distinguished Kind", I(4)}})});
}

// Entries are URLs in text form, not paths, and their order matters: the manager takes the first
// one whose file exists.
void writeRecentList(const QStringList& urls)
{
    VLPlistValue::Array list;
    for (const QString& url : urls)
        list.push_back(VLPlistValue::string(url.toStdString()));
    VLPlistValue root = VLPlistValue::dict();
    root.set("iTunesRecentDatabases", VLPlistValue::array(std::move(list)));
    // mkpath also succeeds when the folder is already there, so a test can write the list a second
    // time to replace it.
    QDir().mkpath(QFileInfo(VLRecentLibrariesPath()).path());
    write(VLRecentLibrariesPath(), root);
}

} // namespace

// The recent list goes before the stored path: the setup has a readable library of its own, and
// the listed file still wins.
TEST(VLDataManagerLocation, TakesTheFirstExistingRecentLibrary)
{
    LibrarySetup setup(smallLibrary("Stored"));
    const QString recent = setup.platform.home.path() + QStringLiteral("/My Music/Recent.xml");
    QDir().mkpath(QFileInfo(recent).path());
    write(recent, smallLibrary("Recent"));
    // The missing file comes first to show that it is skipped. The second URL is percent-encoded,
    // so "My Music" is written as "My%20Music" and has to be decoded on the way back to a path.
    writeRecentList({QStringLiteral("file://localhost/nonexistent/Missing.xml"),
                     QUrl::fromLocalFile(recent).toString(QUrl::FullyEncoded)});

    EXPECT_EQ(setup.manager->getLibraryURL().toLocalFile(), recent);
    EXPECT_TRUE(setup.platform.alerts.panelsShown().empty());

    // With no existing file in the list, the stored path is used without a check.
    writeRecentList({QStringLiteral("file:///nonexistent/Missing.xml")});
    // The manager was built before this setting changed, so the result below shows that
    // getLibraryURL looks at the list and the setting afresh on each call.
    setup.platform.defaults.setObject(QStringLiteral("iTunesLibraryPath"),
                                      QStringLiteral("/gone.xml"));
    EXPECT_EQ(setup.manager->getLibraryURL().toLocalFile(), QStringLiteral("/gone.xml"));
}

// There is neither a recent list nor a stored path here, which leaves the question to the user as
// the last resort.
TEST(VLDataManagerLocation, AsksTheUserOnceAndRemembersTheChoice)
{
    VLTestPlatform platform;
    RecordingDelegate delegate;
    RecordingBrowser browser;
    const QString chosen = platform.home.path() + QStringLiteral("/Chosen.xml");
    write(chosen, smallLibrary("Chosen"));
    // The answer has to be queued before the manager exists, because the constructor itself shows
    // the panel.
    platform.alerts.answerNextPanel(chosen);

    VLDataManager first(platform.platform(), delegate, browser);
    ASSERT_EQ(platform.alerts.panelsShown().size(), 1u);
    const VLOpenPanelRequest& panel = platform.alerts.panelsShown().front();
    EXPECT_EQ(panel.title, QStringLiteral("Where is your iTunes music library?"));
    EXPECT_EQ(panel.fileTypes, QStringList{QStringLiteral("xml")});
    EXPECT_EQ(panel.fileTypesName, QStringLiteral("Library files"));
    EXPECT_EQ(panel.directory, QDir::homePath());
    EXPECT_EQ(first.libURL().toLocalFile(), chosen);
    // The choice is stored as a plain path, not as a URL.
    EXPECT_EQ(platform.defaults.stringForKey(QStringLiteral("iTunesLibraryPath")), chosen);

    // A second manager on the same platform plays the part of the next launch. It finds the stored
    // path, so the number of panels stays at 1 although no further answer was queued.
    VLDataManager later(platform.platform(), delegate, browser);
    EXPECT_EQ(later.libURL().toLocalFile(), chosen);
    EXPECT_EQ(platform.alerts.panelsShown().size(), 1u);
    EXPECT_TRUE(delegate.calls.isEmpty());
}

// With no answer queued the panel counts as cancelled. The constructor can only ask the delegate
// to terminate and then returns, so the manager lives on with an empty URL.
TEST(VLDataManagerLocation, CancellingTheQuestionEndsTheProgram)
{
    VLTestPlatform platform;
    RecordingDelegate delegate;
    RecordingBrowser browser;
    VLDataManager manager(platform.platform(), delegate, browser);
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("terminate")});
    EXPECT_TRUE(manager.libURL().isEmpty());
    // Nothing is stored on a cancel, so the next launch would ask again.
    EXPECT_FALSE(platform.defaults.objectForKey(QStringLiteral("iTunesLibraryPath")).isValid());
}

// Playlists are filtered by flag, kind and name, and the offered ones keep the order of the file.
// Being empty does not exclude a list: none of these holds a track.
TEST(VLDataManagerLoad, OffersOnlyTheUsersPlaylists)
{
    // Each excluded row has its own reason: the master list, a list that is not visible, the name
    // "Vellicor" without any flag, and the kinds 2, 3, 20 and 22. Kind 10, kind 4 and a folder
    // stay in.
    const std::vector<VLPlistValue> playlists = {
        playlist("Library", 1, {}, {{"Master", B(true)}, {"Visible", B(false)}}),
        playlist("Music", 2, {}, {{"Distinguished Kind", I(4)}}),
        playlist("Hidden", 3, {}, {{"Visible", B(false)}}),
        playlist("A Folder", 4, {}, {{"Folder", B(true)}}),
        playlist("Vellicor", 5, {}),
        playlist("Movies", 6, {}, {{"Distinguished Kind", I(2)}}),
        playlist("TV", 7, {}, {{"Distinguished Kind", I(3)}}),
        playlist("Kind 20", 8, {}, {{"Distinguished Kind", I(20)}}),
        playlist("Kind 22", 9, {}, {{"Distinguished Kind", I(22)}}),
        playlist("Podcasts", 10, {}, {{"Distinguished Kind", I(10)}}),
        playlist("Plain", 11, {}),
    };
    LibrarySetup setup(library({track(1, {{"Album", S("X")}})}, playlists));
    setup.manager->processData();
    EXPECT_EQ(setup.manager->nameOfUserPlaylists(),
              (QStringList{QStringLiteral("Music"), QStringLiteral("A Folder"),
                           QStringLiteral("Podcasts"), QStringLiteral("Plain")}));
    EXPECT_EQ(setup.delegate.calls, QStringList{QStringLiteral("refreshPlaylistsMenu")});
    // The index counts the lists of the file, not the entries of the menu: 0 is "Library", 3 is "A
    // Folder" and 4 is "Vellicor". Counted in the menu, 0 would be "Music" and the answer would be
    // true.
    EXPECT_FALSE(setup.manager->isUserPlaylist(0));
    EXPECT_TRUE(setup.manager->isUserPlaylist(3));
    EXPECT_FALSE(setup.manager->isUserPlaylist(4));
}

// The playlists as iTunes 12.9 writes them: a "Downloaded" list before the music list and one
// after the movies and the TV shows each, and a folder holding its lists' tracks.
TEST(VLDataManagerLoad, ALibraryOfITunes129OpensOnItsMusicAndOffersItsFolder)
{
    const std::vector<VLPlistValue> playlists = {
        playlist("Library", 1, {1, 2, 3}, {{"Master", B(true)}, {"Visible", B(false)}}),
        playlist("Downloaded", 2, {3}, {{"Distinguished Kind", I(65)}, {"Smart Info", S("x")}}),
        playlist("Music", 3, {1, 2, 3}, {{"Distinguished Kind", I(4)}, {"Music", B(true)}}),
        playlist("Movies", 4, {}, {{"Distinguished Kind", I(2)}}),
        playlist("Downloaded", 5, {}, {{"Distinguished Kind", I(66)}}),
        playlist("TV Shows", 6, {}, {{"Distinguished Kind", I(3)}}),
        playlist("Downloaded", 7, {}, {{"Distinguished Kind", I(67)}}),
        playlist("Podcasts", 8, {}, {{"Distinguished Kind", I(10)}}),
        playlist("Road Trips", 9, {1, 2},
                 {{"Folder", B(true)}, {"Playlist Persistent ID", S("F00D")}}),
        playlist("Summer", 10, {1}, {{"Parent Persistent ID", S("F00D")}}),
        playlist("Winter", 11, {2}, {{"Parent Persistent ID", S("F00D")}}),
    };
    // Every track has an album of its own, so the number of titles shown equals the number of
    // tracks in the chosen playlist.
    LibrarySetup setup(library({track(1, {{"Album", S("Sun")}}), track(2, {{"Album", S("Snow")}}),
                                track(3, {{"Album", S("Bought")}})},
                               playlists));
    setup.manager->processData();
    // Of the three lists called "Downloaded" one is offered, and it stands after "Music". The
    // lists inside the folder appear beside it as entries of their own.
    EXPECT_EQ(setup.manager->nameOfUserPlaylists(),
              (QStringList{"Music", "Downloaded", "Podcasts", "Road Trips", "Summer", "Winter"}));

    // The player plays no list of the library: the browser opens on the music, all of it.
    setup.manager->applyFilterWithPlaylistID(-1);
    // An ID that matches no list falls back to the music list, ID 3, and not to the first
    // "Downloaded" list before it. That one holds only track 3 and would show one title instead of
    // three.
    EXPECT_EQ(setup.manager->playlistID(), 3);
    EXPECT_EQ(setup.shownTitles().size(), 3);
    EXPECT_FALSE(setup.manager->isUserPlaylist(0));

    // The folder shows the albums of its lists.
    setup.manager->applyFilterWithPlaylistID(9);
    QStringList folder = setup.shownTitles();
    // Sorted because only the set of albums matters here. Track 3 is not in the folder, so
    // "Bought" must be missing.
    folder.sort();
    EXPECT_EQ(folder, (QStringList{"Snow", "Sun"}));
}

// A first load is patient, since without any data the program has nothing to show. It reads again
// several times before it alerts and asks the delegate to terminate.
TEST(VLDataManagerLoad, AFirstLoadThatKeepsFailingAlertsAndEndsTheProgram)
{
    LibrarySetup setup(smallLibrary("x"));
    QFile file(setup.libraryPath);
    // The file is spoiled only after the manager was built, so the location is found and it is the
    // reading that fails.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<?xml version=\"1.0\"?><plist><dict><key>Tracks</key></array></plist>");
    file.close();
    // Capturing starts after the setup, so that lines[0] is the first message of the load itself.
    LogCapture log;
    const double before = setup.platform.clock.now();

    setup.manager->processData();

    // 1 + 1 + 5 reads: a pause after each of the 5 further attempts.
    EXPECT_DOUBLE_EQ(setup.platform.clock.now() - before, 2.5);
    ASSERT_EQ(setup.platform.alerts.alertsShown().size(), 1u);
    EXPECT_EQ(setup.platform.alerts.alertsShown().front().text,
              QStringLiteral("Could not generate any data from iTunes library file at path:") +
                  setup.libraryPath);
    EXPECT_EQ(setup.delegate.calls, QStringList{QStringLiteral("terminate")});
    const QStringList lines = log.lines();
    // The lines are indexed below, so a shorter log has to stop the test here.
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(
        QStringLiteral("Could not get any data out of XML file. Error: line 1")))
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Checking if database location changed since launch..."));

    // The first load is over: a later failing load gives up after two reads.
    setup.manager->processData();
    // The total is still 2.5, so the second call paused not once, and no second alert came. A
    // first load counts as over even when it failed.
    EXPECT_DOUBLE_EQ(setup.platform.clock.now() - before, 2.5);
    EXPECT_EQ(setup.platform.alerts.alertsShown().size(), 1u);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("Still nothing. Cancelling sync...")));
}

// The manager still holds the old path when the load starts. The first read fails, the location is
// then looked up again from the changed setting, and the second read finds the file.
TEST(VLDataManagerLoad, FindsAMovedLibraryOnTheSecondRead)
{
    LibrarySetup setup(smallLibrary("Old"));
    const QString moved = setup.platform.home.path() + QStringLiteral("/Moved.xml");
    ASSERT_TRUE(QFile::rename(setup.libraryPath, moved));
    setup.platform.defaults.setObject(QStringLiteral("iTunesLibraryPath"), moved);

    setup.manager->processData();
    EXPECT_EQ(setup.manager->libURL().toLocalFile(), moved);
    EXPECT_EQ(setup.manager->imageFlowItems().size(), 1);
    EXPECT_TRUE(setup.platform.alerts.alertsShown().empty());
}

// When the delegate adopts the chosen file, the manager looks for the location once more and
// prefers what the recent list now names.
TEST(VLDataManagerLocation, AChosenFileThePlayerTakesIsReadFromThePlayersCopy)
{
    VLTestPlatform platform;
    RecordingBrowser browser;
    const QString chosen = platform.home.path() + QStringLiteral("/From a Mac/Library.xml");
    const QString copy = platform.home.dataHome() + QStringLiteral("/Vellicor/Copy.xml");
    QDir().mkpath(QFileInfo(chosen).path());
    QDir().mkpath(QFileInfo(copy).path());
    write(chosen, smallLibrary("Chosen"));
    platform.alerts.answerNextPanel(chosen);
    RecordingDelegate delegate;
    // This stands in for the player importing the file: it writes its own copy, lists that copy as
    // recent, and returns true to say that it took the file. All of it runs inside the constructor
    // below.
    delegate.adopt = [&](const QString&) {
        write(copy, smallLibrary("Copy"));
        writeRecentList({QUrl::fromLocalFile(copy).toString(QUrl::FullyEncoded)});
        return true;
    };
    VLDataManager manager(platform.platform(), delegate, browser);
    EXPECT_EQ(delegate.adopted, QStringList{chosen});
    EXPECT_EQ(manager.libURL().toLocalFile(), copy);
    // The setting keeps the user's choice although the copy is read, so the stored path and libURL
    // differ here on purpose.
    EXPECT_EQ(platform.defaults.stringForKey(QStringLiteral("iTunesLibraryPath")), chosen);
}

// The count is of tracks, not of albums: three tracks in two albums give one line with the number
// 3.
TEST(VLDataManagerLoad, TracksWithoutALocationAreLoggedOnceWithTheirCount)
{
    LibrarySetup setup(library({track(1, {{"Album", S("Streams")}}, false),
                                track(2, {{"Album", S("Cloud")}}, false),
                                track(3, {{"Album", S("Cloud")}, {"Artist", S("B")}}, false),
                                track(4, {{"Album", S("Here")}})},
                               {}));
    LogCapture log;
    setup.manager->processData();
    EXPECT_EQ(log.lines().filter(QStringLiteral("nil location")),
              QStringList{QStringLiteral("nil location (3 tracks)")});
    // Only "Here" has a track with a location, so it is the only album to reach the flow.
    EXPECT_EQ(setup.manager->imageFlowItems().size(), 1);
}

TEST(VLDataManagerLoad, NoAlbumIsLoggedOnlyWhenTheLibraryHasTracks)
{
    // Builds a fresh manager for each library and returns how often the message was logged, so the
    // two cases cannot affect each other.
    const auto noFlowItems = [](const VLPlistValue& file) {
        LibrarySetup setup(file);
        LogCapture log;
        setup.manager->processData();
        setup.manager->applyFilterWithPlaylist(0);
        return log.lines().filter(QStringLiteral("No flow items! Bailing out...")).size();
    };
    EXPECT_EQ(noFlowItems(library({}, {})), 0);
    // This library has a track but none with a location, so no album results, and that is worth a
    // message. A library without tracks is simply empty and stays quiet.
    EXPECT_EQ(noFlowItems(library({track(1, {{"Album", S("Cloud")}}, false)}, {})), 1);
}

// The mapping replaces the start of a location only where the track lies under the library's
// "Music Folder". Other tracks keep the path their URL gives.
TEST(VLDataManagerLoad, CoversAreLookedForWhereTheMusicFolderIsMapped)
{
    VLPlistValue file = library({track(1, {{"Album", S("Here")}, {"Artist", S("A")}}),
                                 track(2, {{"Album", S("Elsewhere")},
                                           {"Artist", S("B")},
                                           {"Location", S("file://localhost/Other/b.mp3")}})},
                                {});
    file.set("Music Folder", S("file://localhost/Music/"));
    LibrarySetup setup(file);
    const QString here = setup.platform.home.path() + QStringLiteral("/Music from the Mac");
    // The key is the folder's URL exactly as the library file writes it and the value is a local
    // path. It has to be set before the load, which derives the cover paths.
    setup.platform.defaults.setObject(
        QStringLiteral("MusicFolderLocations"),
        QVariantMap{{QStringLiteral("file://localhost/Music/"), here}});
    setup.manager->processData();
    EXPECT_EQ(setup.manager->musicFolder().localFolder(), here);
    QStringList covers;
    for (const auto& item : setup.manager->imageFlowItems())
        covers << item->imageRepresentation();
    EXPECT_EQ(covers,
              (QStringList{here + QStringLiteral("/track 1.mp3"), QStringLiteral("/Other/b.mp3")}));
    // The location itself stays as written in the file, encoded and unmapped, since only the cover
    // lookup uses the local folder.
    EXPECT_EQ(setup.manager->firstFileLocation(),
              QStringLiteral("file://localhost/Music/track%201.mp3"));
}

TEST(VLDataManagerLoad, APreloadedReadServesTheNextReadOfThatFileOnce)
{
    VLTestHome home;
    const QString path = home.path() + QStringLiteral("/Library.xml");
    write(path, smallLibrary("First"));
    VLDataManager::preloadLibrary(path);
    VLLibraryError error;
    const auto first =
        VLDataManager::dictionaryFromPropertyListURL(QUrl::fromLocalFile(path), error);
    ASSERT_TRUE(first);
    // Overwriting has to wait until the first result has been taken. The preload reads on a
    // worker, and an earlier write could change the file under it.
    write(path, smallLibrary("Second"));
    const auto second =
        VLDataManager::dictionaryFromPropertyListURL(QUrl::fromLocalFile(path), error);
    ASSERT_TRUE(second);
    // The first contents are still usable after the file was replaced and read again, because each
    // result holds its own track map.
    EXPECT_EQ(VLDataManager::buildIndex(first->tracks->records()).front()->imageTitle(), "First");
    EXPECT_EQ(VLDataManager::buildIndex(second->tracks->records()).front()->imageTitle(), "Second");
}

// The file on disk and the preloaded one have different album titles, so the title shows which
// source was used, and the cover path shows which mapping the index was built with.
TEST(VLDataManagerLoad, TheFirstLoadTakesAPreloadedIndexUnlessTheMusicFolderMappingChanged)
{
    const QString musicFolder = QStringLiteral("file://localhost/Music/");
    const struct {
        const char* mappingAtLoad;
        const char* cover;
    } cases[] = {
        {"/Preloaded", "/Preloaded/track 1.mp3"}, // the index built on the worker is taken
        {"/Changed", "/Changed/track 1.mp3"},     // the mapping changed meanwhile: built again
    };
    for (const auto& c : cases) {
        VLPlistValue file = smallLibrary("On disk");
        file.set("Music Folder", S("file://localhost/Music/"));
        LibrarySetup setup(file);
        VLPlistValue preloadedFile = smallLibrary("From the player");
        preloadedFile.set("Music Folder", S("file://localhost/Music/"));
        const QString preloadedPath = setup.platform.home.path() + QStringLiteral("/Player.xml");
        write(preloadedPath, preloadedFile);
        // The preload is registered under the library's own path, while its reader opens another
        // file. The nested call asks for that other path, so it reads from disk and does not wait
        // for the preload it is part of. The reader holds preloadedPath by reference, so the load
        // below must take the result within this turn of the loop.
        VLDataManager::preloadLibrary(
            setup.libraryPath,
            [&preloadedPath] {
                VLLibraryError error;
                return *VLDataManager::dictionaryFromPropertyListURL(
                    QUrl::fromLocalFile(preloadedPath), error);
            },
            QVariantMap{{musicFolder, QStringLiteral("/Preloaded")}});
        // Set after the preload has started with "/Preloaded", so the second case meets a mapping
        // that differs from the one the worker used.
        setup.platform.defaults.setObject(VLMusicFolder::kSettingKey,
                                          QVariantMap{{musicFolder, QString(c.mappingAtLoad)}});

        setup.manager->processData();
        const VLImageFlowItemList items = setup.manager->imageFlowItems();
        ASSERT_EQ(items.size(), 1) << c.mappingAtLoad;
        EXPECT_EQ(items.front()->imageTitle(), "From the player") << "nothing read twice";
        // In the second case the preloaded records are kept and only the index is built again,
        // which gives "/Changed/track 1.mp3" under the title from the player.
        EXPECT_EQ(items.front()->imageRepresentation(), c.cover);
        EXPECT_EQ(setup.manager->musicFolder().localFolder(), c.mappingAtLoad);
        EXPECT_EQ(setup.manager->playlists().size(), 1);
    }
}

TEST(VLDataManagerLoad, APreloadThatNoLoadTakesCanBeDropped)
{
    bool read = false;
    // The worker writes to a local variable of this test, so the drop has to wait for the reader
    // to end. Otherwise the flag could be read too early or written after the test returned.
    VLDataManager::preloadLibrary(
        QStringLiteral("/nowhere/Library.xml"),
        [&read] {
            read = true;
            return VLLibraryContents{{}, std::make_shared<VLTrackMap>(), {}, {}};
        },
        {});
    VLDataManager::dropPreload();
    EXPECT_TRUE(read) << "the read has finished when the drop returns";
    VLDataManager::dropPreload(); // nothing under way
}
