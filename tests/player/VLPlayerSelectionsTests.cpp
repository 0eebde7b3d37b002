// Playing lists of tracks and the jukebox queue through the temporary playlist "Vellicor".
#include "VLPlayerFixture.h"

namespace
{

class Selections : public VLPlayerFixture
{
public:
    // Looks the list up anew at each call, since the bridge may delete or replace it between two
    // checks. Null means that there is no such list.
    std::shared_ptr<VLPlayerPlaylist> temp()
    {
        for (const auto& list : player->sources().at(0)->playlists())
            if (list->name() == "Vellicor")
                return list;
        return nullptr;
    }
    // Gives the track IDs in list order. A missing list and an empty one both give an empty
    // result, so tests that care about the difference ask temp().
    std::vector<int> tempIDs()
    {
        std::vector<int> ids;
        if (auto list = temp())
            for (const auto& track : list->tracks())
                ids.push_back(track->id());
        return ids;
    }
    // Joins two ID lists; `a` is taken by value, so the library's own list is not changed.
    std::vector<int> ids(std::vector<int> a, const std::vector<int>& b = {})
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(Selections, PlayingAnAlbumFromItsThirdTrackWhileAnotherListPlays)
{
    VLPlayer& p = bridge();
    play(library.mixList, library.secondAlbum[0]);
    // The position counts from 0, so 2 is the third track. The tracks before it are queued as
    // well.
    p.playTracks(library.firstAlbumRecords, 2);
    EXPECT_EQ(tempIDs(), library.firstAlbum);
    EXPECT_EQ(currentTrackID(), library.firstAlbum[2]);
    // One second more than the 150 of the third track, enough to move on to the fourth.
    test.clock.advance(151);
    EXPECT_EQ(currentTrackID(), library.firstAlbum[3]); // the album's later tracks follow
}

TEST_F(Selections, PlayingAnotherAlbumWhileTheTemporaryListPlaysKeepsNoOldTracks)
{
    VLPlayer& p = bridge();
    p.playTracks(library.firstAlbumRecords, 1);
    // Set on the list itself, so the check below can show that filling it with new tracks keeps
    // the mode.
    temp()->setShuffle(true);
    p.playTracks(library.secondAlbumRecords, 0);
    EXPECT_EQ(currentTrackID(), library.secondAlbum[0]);
    std::vector<int> now = tempIDs();
    // Shuffling leaves the order open, so the IDs are sorted first. The comparison relies on the
    // library listing the album's IDs in ascending order.
    std::sort(now.begin(), now.end());
    EXPECT_EQ(now, library.secondAlbum); // the old playing track is gone
    EXPECT_TRUE(temp()->shuffle());
    EXPECT_EQ(temp()->trackAtIndex(0)->id(), library.secondAlbum[0]); // reshuffled around it
}

TEST_F(Selections, PlayingWithinAPlaylistDeletesTheTemporaryList)
{
    VLPlayer& p = bridge();
    p.queueTracks(library.firstAlbumRecords, 0);
    // Makes sure that there is a list to delete; otherwise the last check would pass without
    // proving anything.
    ASSERT_TRUE(temp());
    p.playPlaylist(library.mixList, library.secondAlbumRecords[1].persistentID);
    EXPECT_EQ(currentTrackID(), library.secondAlbum[1]);
    EXPECT_EQ(p.currentPlaylistID(), library.mixList);
    EXPECT_FALSE(temp());
}

TEST_F(Selections, ShuffleLibraryAndShuffleSelection)
{
    VLPlayer& p = bridge();
    p.shuffleLibrary();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_TRUE(p.shuffle());
    // The library is shuffled within its own playlist, so a real ID is reported here; the
    // selection below goes through the temporary list and reports -1.
    EXPECT_EQ(p.currentPlaylistID(), library.musicList);

    p.shuffleSelection({library.firstAlbumRecords, library.secondAlbumRecords});
    std::vector<int> now = tempIDs();
    std::sort(now.begin(), now.end());
    // Needs ascending IDs across both albums, the first before the second.
    EXPECT_EQ(now, ids(library.firstAlbum, library.secondAlbum));
    EXPECT_EQ(p.currentPlaylistID(), -1);
    EXPECT_TRUE(p.shuffle());
}

TEST_F(Selections, QueueingWhileStoppedStartsTheQueue)
{
    VLPlayer& p = bridge();
    // The flag picks the place: false adds at the end, true puts the track right after the playing
    // one.
    p.addTrackToJukebox(library.firstAlbumRecords[2], false);
    EXPECT_EQ(tempIDs(), std::vector<int>{library.firstAlbum[2]});
    EXPECT_EQ(currentTrackID(), library.firstAlbum[2]);
    p.addTrackToJukebox(library.firstAlbumRecords[0], false);
    EXPECT_EQ(currentTrackID(), library.firstAlbum[2]); // the queue plays on
    // The playing track is not listed among the upcoming ones.
    EXPECT_EQ(p.upcomingTracksOfPlaylist(0), QStringList{"The Lanterns - Song 1"});
}

TEST_F(Selections, PlayNextPutsTheTrackRightAfterThePlayingOne)
{
    VLPlayer& p = bridge();
    p.playTracks(library.secondAlbumRecords, 0); // 3 in the queue
    p.queueTracks(library.firstAlbumRecords, 3); // and one more: 3 follow the playing track
    p.addTrackToJukebox(library.firstAlbumRecords[0], true);
    // The queue was second album 1, 2, 3 and first album 4, with the first of these playing. The
    // new track goes to position 1 and pushes the other three back by one.
    EXPECT_EQ(tempIDs(), (std::vector<int>{library.secondAlbum[0], library.firstAlbum[0],
                                           library.secondAlbum[1], library.secondAlbum[2],
                                           library.firstAlbum[3]}));
    EXPECT_EQ(currentTrackID(), library.secondAlbum[0]);

    // Play next while another list plays: appended, nothing played.
    play(library.mixList, library.firstAlbum[1]);
    p.addTrackToJukebox(library.secondAlbumRecords[2], true);
    // With another list playing, the queue has no playing track to follow, so even a pick marked
    // as next goes to the end.
    EXPECT_EQ(tempIDs().back(), library.secondAlbum[2]);
    EXPECT_EQ(currentTrackID(), library.firstAlbum[1]);
}

TEST_F(Selections, QueueAllAppendsFromThePosition)
{
    VLPlayer& p = bridge();
    p.queueTracks(library.firstAlbumRecords, 0);
    EXPECT_EQ(tempIDs(), library.firstAlbum);
    // Queueing a list does not start it, unlike a single pick in a stopped player.
    EXPECT_TRUE(p.isStopped());
}

TEST_F(Selections, ClearQueueKeepsOnlyThePlayingTrackOrDeletesThePausedQueue)
{
    VLPlayer& p = bridge();
    // Four tracks of the first album and two of the second. Starting at position 2 leaves tracks
    // on both sides of the playing one for Clear Queue to remove.
    std::vector<VLPlayerTrackRecord> six = library.firstAlbumRecords;
    six.insert(six.end(), library.secondAlbumRecords.begin(),
               library.secondAlbumRecords.begin() + 2);
    p.playTracks(six, 2);
    p.clearQueue();
    EXPECT_EQ(tempIDs(), std::vector<int>{library.firstAlbum[2]});
    EXPECT_TRUE(p.isPlaying());

    p.queueTracks(library.secondAlbumRecords, 0);
    // A paused queue does not count as playing, so clearing deletes the list instead of keeping
    // its current track.
    p.pause();
    p.clearQueue();
    EXPECT_FALSE(temp());
}

// Clear Queue at each place of the queue: only the playing track is left, and it plays on.
TEST_F(Selections, ClearQueueLeavesThePlayingTrackWhereverItStands)
{
    struct Case {
        size_t length;
        int playing; // 0-based position in the queue
    };
    // Covers a queue of one, the first and last places, their neighbours and the middle. The
    // longest queue, 7, is both albums together, 4 + 3 tracks.
    const Case cases[] = {{1, 0}, {2, 0}, {2, 1}, {7, 0}, {7, 1}, {7, 3}, {7, 5}, {7, 6}};
    std::vector<VLPlayerTrackRecord> all = library.firstAlbumRecords;
    all.insert(all.end(), library.secondAlbumRecords.begin(), library.secondAlbumRecords.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " queued, playing " << c.playing);
        VLPlayer& p = bridge();
        const std::vector<VLPlayerTrackRecord> queue(all.begin(), all.begin() + long(c.length));
        p.playTracks(queue, c.playing);
        // Noted before clearing, so the checks compare with the track that really played.
        const int playing = currentTrackID();
        p.clearQueue();
        EXPECT_EQ(tempIDs(), std::vector<int>{playing});
        EXPECT_EQ(currentTrackID(), playing);
        EXPECT_TRUE(p.isPlaying());
        EXPECT_TRUE(p.upcomingTracksOfPlaylist(0).isEmpty());
        // Ends playback so that the next round starts from a stopped player.
        p.stop();
    }
}

// A queue that no longer plays holds only tracks that played: a pick plays, not what is left.
TEST_F(Selections, APickPlaysWhenTheQueueHasStopped)
{
    VLPlayer& p = bridge();
    p.playTracks(library.firstAlbumRecords, 1);
    p.clearQueue();
    // The list still holds the one track that had been playing. The pick below must play itself,
    // not that leftover.
    p.stop();
    p.addTrackToJukebox(library.secondAlbumRecords[0], false);
    EXPECT_EQ(currentTrackID(), library.secondAlbum[0]);
    EXPECT_TRUE(p.upcomingTracksOfPlaylist(0).isEmpty());

    // The queue played to its end: the next pick plays too.
    test.clock.advance(61);
    // Confirms that the clock passed the end of the queue; without it the next pick would merely
    // be queued.
    ASSERT_TRUE(p.isStopped());
    p.addTrackToJukebox(library.secondAlbumRecords[2], false);
    EXPECT_EQ(currentTrackID(), library.secondAlbum[2]);
    // Picks while it plays wait their turn.
    p.addTrackToJukebox(library.firstAlbumRecords[3], false);
    EXPECT_EQ(currentTrackID(), library.secondAlbum[2]);
    EXPECT_EQ(p.upcomingTracksOfPlaylist(0), QStringList{"The Lanterns - Song 4"});
}

TEST_F(Selections, UpcomingTracksAndPlayingOne)
{
    VLPlayer& p = bridge();
    p.playTracks(library.firstAlbumRecords, 1);
    EXPECT_EQ(p.upcomingTracksOfPlaylist(0),
              (QStringList{"The Lanterns - Song 3", "The Lanterns - Song 4"}));
    // The index counts from 0 within the upcoming tracks, not the whole queue. With song 2
    // playing, 0 means song 3; once that plays, 0 means song 4.
    p.playUpcoming(0);
    EXPECT_EQ(currentTrackID(), library.firstAlbum[2]);
    p.playUpcoming(0);
    EXPECT_EQ(currentTrackID(), library.firstAlbum[3]);
    EXPECT_TRUE(p.upcomingTracksOfPlaylist(0).isEmpty()); // the last track plays
}

TEST_F(Selections, ARecordWithoutLocationChangesNothingAndIsLogged)
{
    VLPlayer& p = bridge();
    p.playTracks(library.firstAlbumRecords, 0);
    logLines.clear();
    // The null QString is the missing location. The queue is compared afterwards to show that the
    // failed pick neither added nor removed a track.
    p.addTrackToJukebox({"0123456789ABCDEF", QString()}, false);
    EXPECT_EQ(tempIDs(), library.firstAlbum);
    ASSERT_EQ(logLines.size(), 1);
    EXPECT_TRUE(logLines[0].startsWith("Error: Add Track To Jukebox: "))
        << logLines[0].toStdString();
}

} // namespace
