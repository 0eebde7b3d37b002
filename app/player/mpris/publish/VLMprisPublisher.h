#pragma once

#include "VLPlatform.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class VLMprisPlayerAdaptor;
class VLMprisPlaylistsAdaptor;
class VLMprisRootAdaptor;
class VLPlayerApplication;
class VLTimer;

// The embedded player on the session bus as an MPRIS 2 player ("org.mpris.MediaPlayer2.vellicor"):
// the root, Player and Playlists interfaces at /org/mpris/MediaPlayer2. Every property is read from
// the player when asked; PropertiesChanged and Seeked are sent when the player's state, track,
// position, volume, modes or playlists change (seen on its "com.apple.iTunes.playerInfo"
// notifications and on a one-second look at the player on the platform clock). Failed player
// requests answer the neutral value and write a log line.
//
// The covers handed out as mpris:artUrl are PNG files of the art folder, named by the track's
// persistent id. The folder keeps the current cover and a few recently used ones: the rest goes
// when the player is published and whenever the cover changes.
//
// Main thread only; the D-Bus calls arrive on the main thread's event loop.
class VLMprisPublisher : public QObject
{
    Q_OBJECT

public:
    static inline const QString kBusName = QStringLiteral("org.mpris.MediaPlayer2.vellicor");
    static inline const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
    // The track id of "no track".
    static inline const QString kNoTrack =
        QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
    // How many covers the art folder keeps, the current one included.
    static constexpr int kKeptCovers = 8;

    // What the program offers beyond the player; an empty slot is answered as "cannot".
    struct Hooks {
        std::function<void()> raise;                       // brings the browser window forward
        std::function<void()> quit;                        // ends the program
        std::function<bool(const QString& path)> openFile; // adds a media file and plays it
    };

    // `artFolder` receives the covers of playing tracks as PNG files (mpris:artUrl).
    // The player and the platform services outlive the publisher.
    VLMprisPublisher(std::shared_ptr<VLPlayerApplication> player, const VLPlatform& platform,
                     QString artFolder, Hooks hooks = {});
    ~VLMprisPublisher() override;

    // Registers the object and asks for the bus name on `connection`. False, with a log line,
    // when the bus is not there or the name is taken.
    bool publish(QDBusConnection connection, const QString& busName = kBusName);
    void unpublish();

    // Compares the player with what the bus was last told and sends what changed.
    void refresh();

    // Read by the adaptors.
    VLPlayerApplication& player() { return *mPlayer; }
    const Hooks& hooks() const { return mHooks; }
    QVariantMap metadata();
    QString trackId();
    // Seconds into the current track; 0 when stopped or on error.
    double position();
    double duration();
    bool hasCurrentTrack();
    // The current track is a file of known length.
    bool canSeek();
    // Told by the adaptor after it moved the position.
    void didSeek();

private:
    // The Player interface's properties that PropertiesChanged carries (all but Position).
    QVariantMap playerProperties();
    void sendPropertiesChanged(const QString& interface, const QVariantMap& changed);
    void sendSeeked(double seconds);
    QString coverFile();
    // Removes the covers of the art folder but `current` and the most recently used others.
    void pruneCovers(const QString& current);

    std::shared_ptr<VLPlayerApplication> mPlayer;
    VLPlatform mPlatform;
    QString mArtFolder;
    Hooks mHooks;
    VLMprisRootAdaptor* mRoot;           // owned through Qt parenting
    VLMprisPlayerAdaptor* mAdaptor;      // owned through Qt parenting
    VLMprisPlaylistsAdaptor* mPlaylists; // owned through Qt parenting
    std::shared_ptr<VLTimer> mTimer;
    std::unique_ptr<QDBusConnection> mConnection;
    QString mBusName;
    QVariantMap mLastProperties;
    QString mLastTrackId;
    double mLastPosition = 0;
    double mLastStamp = 0;
    bool mLastPlaying = false;
    QString mLastCover;
};
