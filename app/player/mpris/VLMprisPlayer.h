#pragma once

#include "VLMprisMetadata.h"
#include "VLPlatform.h"
#include "player/VLPlayerApplication.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <map>
#include <memory>

class VLMprisArtworkCache;
class VLMprisPeer;

// The media player's scripting model over an MPRIS 2 player on the session bus: the one named by
// "PlayerBusName", or with "auto" the player that is playing, else the one most recently active.
// Its state, track, volume and modes are read from the followed player; its PropertiesChanged
// signals become "com.apple.iTunes.playerInfo" notifications on the distributed centre, and its
// coming and going the workspace's launch and quit notifications (bundle identifier
// "com.apple.iTunes"), so the program follows it as it follows the embedded player.
//
// MPRIS has no library, no playlists a program can change and (on most players) no ratings: the
// one source lists no playlists, the current playlist holds the playing track alone, and making
// playlists, adding files and setting ratings throw VLScriptingError. A player that vanishes,
// answers late or sends malformed values leaves neutral values and a log line.
//
// Main thread only; D-Bus signals arrive on the main thread's event loop.
class VLMprisPlayer : public QObject,
                      public VLPlayerApplication,
                      public std::enable_shared_from_this<VLMprisPlayer>
{
    Q_OBJECT

public:
    static inline const QString kAuto = QStringLiteral("auto");
    static inline const QString kNamePrefix = QStringLiteral("org.mpris.MediaPlayer2.");

    // Follows `choice` (a bus name or "auto") on `connection`; players under `ignored` (the
    // program's own published player) are never followed. `artwork` fetches mpris:artUrl pictures;
    // none: file URLs only. The platform services outlive the player.
    VLMprisPlayer(const VLPlatform& platform, QDBusConnection connection, QString choice,
                  QStringList ignored = {}, std::shared_ptr<VLMprisArtworkCache> artwork = {});
    ~VLMprisPlayer() override;

    // The bus name followed now; empty when no player is there.
    QString followedBusName() const;
    // The followed player's name for people (its Identity), or its bus name.
    QString identity() const { return mIdentity; }
    const VLMprisMetadata& currentMetadata() const { return mTrack; }
    // The picture of mpris:artUrl; a null image when there is none or it cannot be had.
    QImage artwork(const VLMprisMetadata& track);
    // Asks the followed player to play (from a pause or a stop).
    void play();

    // VLPlayerApplication
    bool isRunning() override;
    bool frontmost() override { return false; }
    VLPlayerState playerState() override;
    std::shared_ptr<VLPlayerTrack> currentTrack() override;
    std::shared_ptr<VLPlayerPlaylist> currentPlaylist() override;
    QString currentStreamTitle() override;
    int soundVolume() override;
    void setSoundVolume(int volume) override;
    bool mute() override;
    void setMute(bool mute) override;
    std::vector<std::shared_ptr<VLPlayerSource>> sources() override;
    void setTimeout(int ticks) override;
    int timeout() override { return mTimeoutTicks; }
    void pause() override;
    void stop() override;
    void backTrack() override;
    void nextTrack() override;
    void previousTrack() override;
    void fastForward() override;
    void rewind() override;
    void resume() override;
    double playerPosition() override;
    void setPlayerPosition(double seconds) override;
    void add(const QList<QUrl>& files, VLPlayerPlaylist& playlist) override;
    std::shared_ptr<VLPlayerPlaylist> makePlaylist(const QString& name,
                                                   VLPlayerSource& source) override;
    void activate() override;
    void hide() override {}

    // The followed player's modes (through the now playing list).
    bool shuffle();
    void setShuffle(bool shuffle);
    VLSongRepeat songRepeat();
    void setSongRepeat(VLSongRepeat mode);

private slots:
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);
    void propertiesChanged(const QDBusMessage& message);

private:
    struct Known {
        QString owner;       // unique name
        double activeAt = 0; // platform clock time of its last change of state
        bool playing = false;
    };

    void findPlayers();
    // With "auto": the player that is playing (the latest to start), else the latest active.
    void choose();
    void follow(const QString& busName);
    // Takes changed Player properties of the followed player; posts the player info when the
    // state or the track changed.
    void apply(const QVariantMap& changed);
    static VLPlayerState stateOf(const QVariantMap& properties);
    QVariantMap playerInfo() const;
    void postPlayerInfo();
    // Throws when no player is followed.
    VLMprisPeer& peer();
    void command(const QString& method, const QVariantList& arguments = {});

    VLPlatform mPlatform;
    QDBusConnection mConnection;
    QString mChoice;
    QStringList mIgnored;
    std::shared_ptr<VLMprisArtworkCache> mArtwork;
    std::map<QString, Known> mPlayers; // by bus name
    std::unique_ptr<VLMprisPeer> mPeer;
    QString mIdentity;
    QVariantMap mProperties;
    VLMprisMetadata mTrack;
    int mTimeoutTicks = -1;
    int mVolumeBeforeMute = -1; // the volume to go back to; -1 while not muted
};
