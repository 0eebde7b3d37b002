#pragma once

#include "VLPlayerTestLibrary.h"
#include "VLTestPlatform.h"
#include "player/VLPlayer.h"
#include "player/VLPlayerDelegate.h"
#include "player/VLPlayerPlaylist.h"
#include "player/VLPlayerSource.h"
#include "player/VLPlayerTrack.h"
#include "player/embedded/VLEmbeddedPlayer.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The embedded player on the test library in a fresh home, on the manual clock, with the
// distributed notifications and log lines it causes recorded.
class VLPlayerFixture : public ::testing::Test
{
public:
    struct Delegate : VLPlayerDelegate {
        int invalidations = 0;
        int terminations = 0;
        void invalidateNowPlayingTimer() override { ++invalidations; }
        void terminateApplication() override { ++terminations; }
    };

    VLPlayerFixture();
    ~VLPlayerFixture() override;

    // A bridge over the embedded player (which runs unless `launch` is false).
    VLPlayer& bridge(bool launch = true);
    std::shared_ptr<VLPlayerPlaylist> playlist(int id);
    // Plays the track with id `trackId` within playlist `playlistId`.
    void play(int playlistId, int trackId);
    // The notifications posted under `name`, oldest first.
    std::vector<VLNotification> posted(const QString& name) const;
    QVariantMap lastPlayerInfo() const;
    int currentTrackID() { return bridge().currentTrackID(); }

    VLTestPlatform test;
    VLPlayerTestLibrary library{test.home.dataHome()};
    std::shared_ptr<VLEmbeddedPlayer> player;
    Delegate delegate;
    std::unique_ptr<VLPlayer> bridgePlayer;
    std::vector<VLNotification> notifications;
    QStringList logLines;
};
