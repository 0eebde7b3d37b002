/*
 * Exercises a data manager on a library file written for each test. The Browsing fixture writes
 * the library, creates the manager and loads it with processData(); a test then narrows the view
 * by playlist or search text and reads back the albums shown and their tracks. The selected album
 * is whatever index the browser double holds, so tests set it there. Work queued for the main
 * thread runs when a test drains the queue.
 */
#include "LibraryTestSetup.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace
{

// Seven albums with 18 tracks, arranged so that each filter gives a different result. "Roc?" and
// "The Beat*" contain wildcard characters for the pattern test.
VLPlistValue browsingLibrary()
{
    std::vector<std::pair<int64_t, VLPlistValue>> tracks = {
        track(101, {{"Album", S("Abbey Road")},
                    {"Artist", S("The Beatles")},
                    {"Name", S("Come Together")},
                    {"Genre", S("Rock")},
                    {"Track Number", I(1)}}),
        track(102, {{"Album", S("Abbey Road")},
                    {"Artist", S("The Beatles")},
                    {"Name", S("Something")},
                    {"Genre", S("Rock")},
                    {"Track Number", I(2)}}),
        track(103, {{"Album", S("Abbey Road")},
                    {"Artist", S("The Beatles")},
                    {"Name", S("Because")},
                    {"Genre", S("Rock")},
                    {"Track Number", I(8)}}),
        track(201, {{"Album", S("Beat Street")},
                    {"Artist", S("Grandmaster")},
                    {"Name", S("Intro")},
                    {"Genre", S("Hip Hop")}}),
        track(301, {{"Album", S("Café")}, {"Artist", S("Björk")}, {"Name", S("Un")}}),
        track(401, {{"Album", S("Blue")}, {"Artist", S("Joni")}, {"Name", S("Beatbox")}}),
        track(601, {{"Album", S("Quiet")},
                    {"Artist", S("Calm")},
                    {"Name", S("Hush")},
                    {"Genre", S("Roc?")}}),
        track(701, {{"Album", S("Beat It")},
                    {"Album Artist", S("The Beat*")},
                    {"Artist", S("The Beat*")},
                    {"Name", S("Beat It")}}),
    };
    // Tracks 501 to 510 form one album, so a playlist holding only 505 can be seen to cut it down
    // to one track.
    for (int i = 1; i <= 10; ++i)
        tracks.push_back(track(500 + i, {{"Album", S("Ten")},
                                         {"Artist", S("Tenner")},
                                         {"Composer", S("Beaton")},
                                         {"Track Number", I(i)},
                                         {"Name", S("T")}}));
    // Track 401 is left out, so the album "Blue" is in the index but not in the first playlist.
    std::vector<int64_t> music = {101, 102, 103, 201, 301, 601, 701};
    for (int i = 1; i <= 10; ++i)
        music.push_back(500 + i);
    // Tests address playlists both by position, 0 to 3, and by ID, 40 to 43. The last one lists
    // 999, an ID no track has.
    return library(
        std::move(tracks),
        {playlist("Music", 40, music, {{"Distinguished Kind", I(4)}}), playlist("One", 41, {505}),
         playlist("Smart", 42, {101, 201, 401, 601}, {{"Smart Info", VLPlistValue::data({1})}}),
         playlist("Ghost", 43, {505, 999})});
}

struct Browsing : ::testing::Test {
    LibrarySetup setup{browsingLibrary()};
    // Has to stay below `setup`, because members are initialized in order and this one refers to
    // the manager made there. It would dangle if a test made `setup` replace its manager.
    VLDataManager& manager = *setup.manager;

    void SetUp() override
    {
        // The expected lists below are in album order. By artist, Quiet (Calm) would come before
        // Beat Street (Grandmaster).
        setup.platform.defaults.setBool(QStringLiteral("SortByAlbum"), true);
        manager.processData();
    }
    void select(const QString& title)
    {
        // Writes the field directly, so nothing is added to `requested`. A title not shown gives
        // -1; the assertion then ends only this helper, and the calling test runs on with its
        // failure recorded.
        setup.browser.selected = int(setup.shownTitles().indexOf(title));
        ASSERT_GE(setup.browser.selected, 0) << title.toStdString();
    }
    static QStringList names(const std::optional<VLTrackList>& tracks)
    {
        // No value and an empty list look the same here, so tests that care check the optional
        // itself. A track without a name shows as "-".
        QStringList result;
        for (const auto& track : tracks.value_or(VLTrackList()))
            result << (track->has(VLTrackRecord::Key::Name) ? track->name() : QStringLiteral("-"));
        return result;
    }
};

} // namespace

TEST_F(Browsing, TheFirstPlaylistNarrowsAlbumsButNotTheirTracks)
{
    manager.applyFilterWithPlaylist(0);
    EXPECT_EQ(setup.shownTitles(),
              (QStringList{"Abbey Road", "Beat It", "Beat Street", "Café", "Quiet", "Ten"}));
    select(QStringLiteral("Ten"));
    EXPECT_EQ(manager.tracksOfCurrentSelection()->size(), 10);
    // One list of tracks for each of the six albums shown, not one flat list.
    EXPECT_EQ(manager.tracksOfFilteredItems()->size(), 6);

    // Reloads posted to the main thread are counted only once the queue has run. At least one is
    // required, not an exact number.
    setup.platform.mainThread.drain();
    EXPECT_GE(setup.browser.reloads, 1) << "sorting makes the view reload";
}

TEST_F(Browsing, APlaylistNarrowsTheSelectedAlbumsTracks)
{
    manager.applyFilterWithPlaylistID(41);
    EXPECT_EQ(manager.currentPlaylistIndex(), 1);
    EXPECT_EQ(setup.shownTitles(), QStringList{"Ten"});
    setup.browser.selected = 0;
    const auto tracks = manager.tracksOfCurrentSelection();
    ASSERT_TRUE(tracks);
    // The album has ten tracks, but this playlist holds only 505.
    ASSERT_EQ(tracks->size(), 1);
    EXPECT_EQ(tracks->front()->trackID(), 505);
    EXPECT_EQ(manager.tracksOfFilteredItems()->front().size(), 1);
    EXPECT_EQ(manager.playlistID(), 41);

    // An unknown ID falls back to the first playlist, while a position that is too high, as 99
    // below, goes to the last.
    manager.applyFilterWithPlaylistID(12345);
    EXPECT_EQ(manager.currentPlaylistIndex(), 0);
    manager.applyFilterWithPlaylist(99);
    EXPECT_EQ(manager.currentPlaylistIndex(), 3) << "brought within the playlists";
}

TEST_F(Browsing, SearchesThePlaylistSnapshotIgnoringCaseAndAccents)
{
    manager.applyFilterWithPlaylist(2);
    EXPECT_EQ(setup.shownTitles(), (QStringList{"Abbey Road", "Beat Street", "Blue", "Quiet"}));
    for (const char* text : {"beat", "BEAT", "Beat"}) {
        manager.applyFilterWithSearchString(QString::fromUtf8(text));
        // Each album matches through a different text: Abbey Road by its artist, Beat Street by
        // its title and Blue by its track "Beatbox". Quiet has no such text.
        EXPECT_EQ(setup.shownTitles(), (QStringList{"Abbey Road", "Beat Street", "Blue"})) << text;
    }
    // An empty search lifts only the text filter; the four albums of the playlist remain.
    manager.applyFilterWithSearchString(QString());
    EXPECT_EQ(setup.shownTitles().size(), 4);

    manager.applyFilterWithPlaylist(0);
    // Typed with or without the accents of the album's texts (the track list dims alike).
    for (const char* text : {"cafe", "CAFÉ", "Cafè", "bjork", "BJÖRK"}) {
        manager.applyFilterWithSearchString(QString::fromUtf8(text));
        EXPECT_EQ(setup.shownTitles(), QStringList{"Café"}) << text;
    }
    // The last search had left only Café, so finding Ten shows that a search starts from the
    // playlist's albums and not from the previous result.
    manager.applyFilterWithSearchString(QStringLiteral("beaton"));
    EXPECT_EQ(setup.shownTitles(), QStringList{"Ten"}) << "composers are searched";
}

TEST_F(Browsing, MatchesArtistsAndGenresAsPatterns)
{
    manager.applyFilterWithPlaylist(0);
    select(QStringLiteral("Beat It"));
    // The selected album's artist "The Beat*" is used as the pattern, so it matches The Beatles as
    // well as itself. The result is ordered by name.
    EXPECT_EQ(names(manager.allTracksByArtist()),
              (QStringList{"Beat It", "Because", "Come Together", "Something"}));
    select(QStringLiteral("Quiet"));
    // "Roc?" stands for one more character and so takes in the three "Rock" tracks, but not "Hip
    // Hop".
    EXPECT_EQ(names(manager.allTracksByGenre()),
              (QStringList{"Because", "Come Together", "Hush", "Something"}));
    EXPECT_EQ(names(manager.allTracksByArtist()), QStringList{"Hush"});
    select(QStringLiteral("Abbey Road"));
    EXPECT_EQ(names(manager.allTracksByAlbum()),
              (QStringList{"Because", "Come Together", "Something"}));
    // Here the tracks keep the order of their numbers 1, 2 and 8, unlike the list by name above.
    EXPECT_EQ(*manager.nameOfTracksOfCurrentSelection(),
              (QStringList{"Come Together", "Something", "Because"}));
}

TEST_F(Browsing, RevealsOnlyInTheChosenPlaylist)
{
    manager.applyFilterWithPlaylist(0);
    setup.browser.selected = 1;
    // Playlist 1 does hold track 505, but playlist 0 is the one chosen, so nothing is revealed.
    EXPECT_EQ(manager.revealAlbumWithTrackID(QStringLiteral("PID505"), 1), -1);
    manager.delayedReveal(-1);
    EXPECT_EQ(setup.browser.selected, 1);
    // Only delayedReveal passed on a request; the failed reveal before it made none. The browser
    // refused -1, which is why the selection is still 1.
    EXPECT_EQ(setup.browser.requested, std::vector<int>{-1});

    // "Ten" is the last of the six albums shown, hence index 5, and the reveal selects it as well.
    EXPECT_EQ(manager.revealAlbumWithTrackID(QStringLiteral("PID505"), 0), 5);
    EXPECT_EQ(setup.browser.selected, 5);
    EXPECT_EQ(manager.revealAlbumWithTrackID(QStringLiteral("PID401"), 0), -1) << "not shown";
    EXPECT_EQ(manager.tracksOfItemContainingPeristentID(QStringLiteral("PID401"))->size(), 1)
        << "the whole index is searched";
    EXPECT_FALSE(manager.tracksOfItemContainingPeristentID(QStringLiteral("nope")));
}

TEST_F(Browsing, ServesTheCoverFlowView)
{
    manager.applyFilterWithPlaylist(1);
    manager.applyFilterWithPlaylist(0);
    ASSERT_EQ(manager.numberOfItemsInImageFlow(), 6);
    // An index past the end gives the last album; only an empty view, tested further down, gives
    // null.
    EXPECT_EQ(manager.imageFlowItemAtIndex(99), manager.filteredFlowItems().last());
    EXPECT_EQ(manager.imageFlowItemAtIndex(2)->imageTitle(), QStringLiteral("Beat Street"));

    manager.imageFlowCellWasDoubleClickedAtIndex(0);
    EXPECT_EQ(setup.delegate.calls.last(), QStringLiteral("showHideSplitView"));
    setup.browser.fullScreen = true;
    // The same double click opens the menu in full screen and toggles the split view otherwise.
    manager.imageFlowCellWasDoubleClickedAtIndex(0);
    EXPECT_EQ(setup.browser.menusShown, 1);

    manager.applyFilterWithSearchString(QStringLiteral("no such album"));
    // Created after the search, so that it collects only what the look-up below logs.
    LogCapture log;
    EXPECT_EQ(manager.imageFlowItemAtIndex(0), nullptr);
    EXPECT_EQ(log.lines(), QStringList{"Index out of bounds! returning nil"});
    // With no album shown these give no value at all, rather than an empty list.
    EXPECT_FALSE(manager.tracksOfCurrentSelection());
    EXPECT_FALSE(manager.tracksOfFilteredItems());
}

TEST_F(Browsing, ListsPlaylistTracksWithPlaceholdersForMissingOnes)
{
    // The missing track 999 becomes a record without any fields, so entries keep their positions
    // in the playlist.
    EXPECT_EQ(names(manager.tracksOfPlaylist(3)), (QStringList{"T", "-"}));
    EXPECT_TRUE(manager.tracksOfPlaylist(3)->at(1)->toVariantMap().isEmpty());
    // Four playlists end at position 3, so 4 is the first one out of range; the next line tests
    // the same limit for albums.
    EXPECT_FALSE(manager.tracksOfPlaylist(4));
    EXPECT_FALSE(manager.tracksOfItemAtIndex(int(manager.imageFlowItems().size())));
    EXPECT_EQ(manager.allTracks().size(), 18);
}

TEST(VLDataManagerSort, OrdersTracksByDiscNumberThenName)
{
    const auto make = [](QVariantMap fields) { return VLTrackRecord::fromVariantMap(fields); };
    const VLTrackList tracks = {
        make({{"Disc Number", 1}, {"Track Number", 2}, {"Name", "d1 t2"}}),
        make({{"Disc Number", 2}, {"Track Number", 1}, {"Name", "d2 t1"}}),
        make({{"Disc Number", 1}, {"Track Number", 1}, {"Name", "d1 t1"}}),
        make({{"Disc Number", 1}, {"Name", "d1 none"}}),
        make({{"Track Number", 9}, {"Name", "no disc"}}),
        make({{"Disc Number", 3}, {"Name", "cherry"}}),
        make({{"Disc Number", 3}, {"Name", "Banana"}}),
        make({{"Disc Number", 3}, {"Name", "apple"}}),
    };
    QStringList sorted;
    for (const auto& track : VLDataManager::sortTracks(tracks))
        sorted << track->name();
    // A missing number sorts before any given one: "no disc" leads despite its track number 9, and
    // "d1 none" precedes "d1 t1". On disc 3 the names decide, ignoring case.
    EXPECT_EQ(sorted, (QStringList{"no disc", "d1 none", "d1 t1", "d1 t2", "d2 t1", "apple",
                                   "Banana", "cherry"}));

    QStringList contextual;
    for (const auto& track : VLDataManager::sortContextual(tracks.mid(5)))
        contextual << track->name();
    // This order respects case: capital B comes before small a, so Banana moves ahead of apple.
    EXPECT_EQ(contextual, (QStringList{"Banana", "apple", "cherry"}));
    const VLTrackList astral = {make({{"Name", QStringLiteral("\U0001F600")}}),
                                make({{"Name", QStringLiteral("\uFF21")}})};
    // In UTF-16 the first name starts with the unit D83D, below FF21, and would come first by code
    // unit. By code point FF21 is below 1F600, so the second name wins.
    EXPECT_EQ(VLDataManager::sortContextual(astral).front(), astral.back()) << "by code point";
}

TEST(VLDataManagerSearch, TheSearchTextBuiltAfterTheFirstLoadGivesWayToANewIndexOrManager)
{
    std::vector<std::pair<int64_t, VLPlistValue>> tracks;
    // Each track gets an album of its own, and only number 250 has the name searched for.
    for (int i = 1; i <= 300; ++i)
        tracks.push_back(track(i, {{"Album", S(("Album " + std::to_string(i)).c_str())},
                                   {"Artist", S("A")},
                                   {"Name", S(i == 250 ? "Needle" : "Hay")}}));
    LibrarySetup setup(library(std::move(tracks), {}));
    setup.manager->processData();
    // A search typed before the main loop turned finds what it should.
    setup.manager->applyFilterWithSearchString(QStringLiteral("needle"));
    EXPECT_EQ(setup.shownTitles(), QStringList{"Album 250"});

    EXPECT_GE(setup.platform.mainThread.drain(), 1);
    // Loading again while turns of the first load may still be queued checks that these do not
    // spoil the new index.
    setup.manager->processData(); // a later load replaces the index the turns were building
    // Repeats until a drain reports nothing run, as a turn may queue a further one.
    while (setup.platform.mainThread.drain() > 0) {
    }
    setup.manager->applyFilterWithSearchString(QStringLiteral("NEEDLE"));
    EXPECT_EQ(setup.shownTitles(), QStringList{"Album 250"});

    LibrarySetup gone(library({track(1, {{"Album", S("X")}, {"Name", S("Y")}})}, {}));
    gone.manager->processData();
    gone.manager.reset(); // its turns still queued find no manager
    // The platform outlives the manager, so the queue can still run. There is nothing to compare;
    // the test passes if the leftover turns do not touch the destroyed manager and crash.
    gone.platform.mainThread.drain();
}
