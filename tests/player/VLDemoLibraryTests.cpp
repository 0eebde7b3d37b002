// The demo library that scripts/run creates loads in the embedded player and plays.
#include "DemoLibraryWriter.h"
#include "VLTestPlatform.h"
#include "player/VLPlayer.h"
#include "player/VLPlayerDelegate.h"
#include "player/VLPlayerPlaylist.h"
#include "player/VLPlayerSource.h"
#include "player/VLPlayerTrack.h"
#include "player/embedded/VLEmbeddedPlayer.h"
#include "player/embedded/VLRecentLibraries.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace
{

// The bridge needs a delegate, but nothing here depends on its calls, so both do nothing.
struct NoDelegate : VLPlayerDelegate {
    void invalidateNowPlayingTimer() override {}
    void terminateApplication() override {}
};

TEST(VLDemoLibrary, LoadsInTheEmbeddedPlayerWithCoversStreamAndPodcast)
{
    VLTestPlatform test;
    DemoLibraryWriter writer(test.home.dataHome());
    // The library has to be on disk before the player launches. The writer also enters it first in
    // the list of recent libraries, as the next check shows.
    writer.write();
    EXPECT_EQ(QUrl(VLRecentLibraries::read().value(0)).toLocalFile(), writer.libraryPath());
    EXPECT_EQ(writer.libraryPath(), VLEmbeddedPlayer::defaultLibraryPath());

    // Shared with the bridge below, so the test can look into the player's sources while the
    // bridge drives the same player.
    auto player = std::make_shared<VLEmbeddedPlayer>(test.platform());
    player->launch();
    NoDelegate delegate;
    VLPlayer bridge(&delegate, test.platform(), player);
    EXPECT_EQ(bridge.playlists(),
              (QStringList{"Vellicor", "Podcasts", "Party Shuffle", "Favourites", "Road Trip",
                           "Quiet Evening", "Top Rated"}));
    auto sources = player->sources();
    auto music = sources[0]->userPlaylists()[0];
    EXPECT_EQ(music->trackCount(), writer.trackCount() - 2); // the podcast episodes are apart
    int covers = 0, streams = 0, podcasts = 0;
    for (const auto& track : sources[0]->playlists().front()->tracks()) { // the master list
        // Each bool adds 0 or 1, so one pass over the master list gives all three counts.
        covers += track->hasArtwork();
        streams += track->isStream();
        podcasts += track->isPodcast();
    }
    EXPECT_EQ(covers, writer.trackCount() - 1); // all but the stream
    EXPECT_EQ(streams, 1);
    EXPECT_EQ(podcasts, 2);

    // Shuffling the library also starts playback; no separate play call is needed.
    bridge.shuffleLibrary();
    EXPECT_TRUE(bridge.isPlaying());
    EXPECT_FALSE(bridge.artwork().isNull());
}

} // namespace
