#pragma once

#include "VLPlatform.h"
#include "VLPlayerTrackRecord.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

class VLPlayerApplication;
class VLPlayerDelegate;
class VLPlayerPlaylist;
class VLPlayerSource;
class VLPlayerTrack;
class VLPositionScript;
struct VLNotification;

// The one object through which the program reads and drives the media player. Every operation is
// a short synchronous exchange with the player. Operations guard themselves (player not running,
// stopped, playing the party-shuffle list) and answer a fixed neutral value instead of asking;
// a VLScriptingError raised by the player is caught, logged and turned into the same neutral
// value. Callers never see a failure.
//
// Main thread only, except artworkForSelectionWithTracks(), which the cover-flow worker may call.
class VLPlayer
{
public:
    // The temporary playlist: the jukebox queue and the carrier for playing a list of tracks.
    static inline const QString kTempPlaylistName = QStringLiteral("Vellicor");
    static constexpr int kReplyTimeoutTicks = 300;

    // Sets the reply timeout when the player runs, raises the log type to 3 and observes the
    // workspace's notifications. The delegate and the platform services outlive the player.
    VLPlayer(VLPlayerDelegate* delegate, const VLPlatform& platform,
             std::shared_ptr<VLPlayerApplication> iTunes);
    // Deletes the temporary playlist when the player runs and is not playing.
    ~VLPlayer();
    VLPlayer(const VLPlayer&) = delete;
    VLPlayer& operator=(const VLPlayer&) = delete;

    void workspaceNotification(const VLNotification& notification);
    VLPlayerApplication& iTunes() { return *mITunes; }

    // State queries.
    bool isRunning();
    bool isFrontmost();
    bool isPlaying();
    bool isStopped();
    bool currentPlaylistIsPartyShuffle();
    int indexOfCurrentTrack();
    QString currentTrackPersistentID();
    int currentPlaylistID();
    int currentTrackID();
    int trackCount();

    // Modes and rating. Repeat modes: 0 off, 1 all, 2 one. Ratings 0 to 100.
    bool shuffle();
    void toggleShuffle();
    int repeatMode();
    void setRepeatMode(int mode);
    int increaseRating();
    int decreaseRating();
    void setRating(int rating);

    // Transport.
    void pause();
    void stop();
    void backTrack();
    void nextTrack();
    void fastForward();
    void rewind();
    void resumePlaying();
    void playPause();

    // Volume, 0 to 100.
    bool muted();
    void toggleMute();
    int volume();
    void setVolume(float volume);
    float increaseVolume();
    float decreaseVolume();

    // Current track information. trackInfo(): keys as in the player info; none on error.
    std::optional<QVariantMap> trackInfo();
    // A null image when there is none.
    QImage artwork();
    // Any thread. The first artwork of the given tracks, searched in the library's main list.
    QImage artworkForSelectionWithTracks(const std::vector<VLPlayerTrackRecord>& tracks);
    QString lyrics();
    QStringList playlists();

    // Position, whole seconds.
    int currentTime();
    int duration();
    int remainingTime();
    void setCurrentTime(int seconds);

    // Makes the library file at `file` the player's library (VLPlayerApplication::openLibrary).
    // Empty on success; otherwise the player's reason, which is also logged.
    QString openLibrary(const QString& file);

    // Playing selections and the jukebox queue (the temporary playlist).
    void playTracks(const std::vector<VLPlayerTrackRecord>& tracks, int selectedIndex);
    void playPlaylist(int playlistID, const QString& trackID);
    void shuffleLibrary();
    void shuffleSelection(const std::vector<std::vector<VLPlayerTrackRecord>>& lists);
    void deleteTempPlaylist();
    void queueTracks(const std::vector<VLPlayerTrackRecord>& tracks, int selectedIndex);
    void addTrackToJukebox(const VLPlayerTrackRecord& track, bool playNext);
    void clearQueue();
    // "Artist - Name" of each queued track after the playing one; empty when there is none.
    QStringList upcomingTracksOfPlaylist(int playlist);
    void playUpcoming(int offset);

private:
    bool isPartyShuffleUnguarded();
    bool currentPlaylistIsTemp();
    std::shared_ptr<VLPlayerPlaylist> tempPlaylist();
    std::shared_ptr<VLPlayerPlaylist> makeTempPlaylist();
    // The player's library source; throws VLScriptingError for a player that has none (one
    // followed over the media bus lists no library).
    std::shared_ptr<VLPlayerSource> librarySource();
    std::shared_ptr<VLPlayerPlaylist> mainLibraryPlaylist();
    // The track with that persistent identifier in the main list, else in any other playlist
    // of the library; throws the main list's VLScriptingError when no playlist holds it.
    std::shared_ptr<VLPlayerTrack> libraryTrackWithPersistentID(VLPlayerPlaylist& mainList,
                                                                const QString& persistentID);
    void removeTempPlaylist();
    int runPositionScript(std::unique_ptr<VLPositionScript>& script, int which);

    VLPlayerDelegate* mDelegate;
    VLPlatform mPlatform;
    std::shared_ptr<VLPlayerApplication> mITunes;
    std::unique_ptr<VLPositionScript> mDurationScript;
    std::unique_ptr<VLPositionScript> mCurrentTimeScript;
    std::unique_ptr<VLPositionScript> mRemainingTimeScript;
};
